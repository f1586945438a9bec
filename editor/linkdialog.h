#pragma once

#include <QDialog>

class QLineEdit;

namespace kestrova {

// Asks for the address of a link on the selected text: typed, or a file on this computer chosen
// with Browse.
class LinkDialog final : public QDialog {
    Q_OBJECT
public:
    explicit LinkDialog(const QString& address, QWidget* parent = nullptr);
    QString address() const;

private:
    void chooseFile();

    QLineEdit* m_address;
};

} // namespace kestrova
