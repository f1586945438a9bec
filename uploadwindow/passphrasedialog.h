#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace kestrova {

// Asks for the passphrase of a key file for one upload; "Remember" keeps it, where the password
// is kept, for the uploads after it.
class PassphraseDialog final : public QDialog {
    Q_OBJECT

public:
    PassphraseDialog(const QString& keyFile, QWidget* parent);

    QString passphrase() const;
    bool remember() const;

private:
    QLineEdit* m_passphrase;
    QCheckBox* m_remember;
};

} // namespace kestrova
