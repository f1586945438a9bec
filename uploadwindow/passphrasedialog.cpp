/*
 * Builds the dialog that asks for a key file's passphrase: a label naming the file, a password
 * line edit, a Remember check box and OK and Cancel buttons, stacked in one vertical layout. The
 * caller reads passphrase() and remember() after the dialog closes. Both only read the widgets, so
 * they return what was typed or ticked even after Cancel.
 */
#include "uploadwindow/passphrasedialog.h"

#include "widgets/widgetformwindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrova {

PassphraseDialog::PassphraseDialog(const QString& keyFile, QWidget* parent)
    : QDialog(parent), m_passphrase(new QLineEdit(this)),
      m_remember(new QCheckBox(tr("&Remember"), this)) {
    setObjectName(QStringLiteral("PassphraseDialog"));
    setWindowTitle(tr("Kestrova : Key Passphrase"));
    m_passphrase->setObjectName(QStringLiteral("txtPassphrase"));
    // Password echo hides the characters on screen, but text() still returns them in full.
    m_passphrase->setEchoMode(QLineEdit::Password);
    m_passphrase->setAccessibleName(tr("Passphrase"));
    // A box of this dialog, not a setting of the window it belongs to.
    WidgetFormWindow::leaveOut(m_passphrase);
    m_remember->setObjectName(QStringLiteral("chkRemember"));
    m_remember->setToolTip(tr("Keep the passphrase, protected as the password, for "
                              "the uploads after this one"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK and Cancel end the dialog through accept and reject, so the caller tells the outcome from
    // the dialog's result.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // toNativeSeparators shows the path with the platform's separators, so on Windows it shows
    // backslashes.
    layout->addWidget(new QLabel(tr("The key file %1 is locked with a passphrase. "
                                    "Enter it to upload:")
                                     .arg(QDir::toNativeSeparators(keyFile)),
                                 this));
    layout->addWidget(m_passphrase);
    layout->addWidget(m_remember);
    layout->addWidget(buttons);
}

QString PassphraseDialog::passphrase() const {
    return m_passphrase->text();
}

bool PassphraseDialog::remember() const {
    return m_remember->isChecked();
}

} // namespace kestrova
