#pragma once

#include <QDialog>

class QLineEdit;

namespace kestrova {

// Asks for the address of a link on the selected text.
class LinkDialog final : public QDialog {
    Q_OBJECT
public:
    explicit LinkDialog(const QString& address, QWidget* parent = nullptr);
    QString address() const;

private:
    QLineEdit* m_address;
};

} // namespace kestrova
