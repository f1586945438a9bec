/*
 * Implements the dialogs the wizard shows to a person, each parented to the stored window. Message
 * boxes run modally through exec, file choices go to shared helpers with a file kind, title and
 * filters, and addresses go to the desktop.
 */
#include "wizard/wizarddialogs.h"

#include "widgets/filedialogs.h"
#include "widgets/restorequestion.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace kestrova {

void WidgetWizardDialogs::showNotice(const QString& text) {
    // Only an OK button, so nothing is returned; the call waits until the box closes.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kestrova"), text, QMessageBox::Ok,
                    m_parent);
    box.exec();
}

QString WidgetWizardDialogs::chooseProductImage() {
    return ChooseFileToOpen(m_parent, UserSettings::FileKind::Picture, tr("Product Picture"),
                            PictureFilters());
}

QString WidgetWizardDialogs::choosePagePath() {
    return ChooseFileToSave(m_parent, UserSettings::FileKind::WebPage, tr("Generate the Page"),
                            WebPageFilters());
}

bool WidgetWizardDialogs::askReplace(const QString& text) {
    // NoButton keeps standard buttons out, so only the added Replace and Cancel appear.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kestrova"), text, QMessageBox::NoButton,
                    m_parent);
    QPushButton* replace = box.addButton(tr("Replace"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    // With Cancel as default, pressing Enter keeps the file rather than replacing it.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // Only a click on the Replace button itself gives true; any other way of closing gives false.
    return box.clickedButton() == replace;
}

void WidgetWizardDialogs::openExternally(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

bool WidgetWizardDialogs::askRestore(const QString& text) {
    return AskToRestore(m_parent, QStringLiteral("Kestrova"), text);
}

} // namespace kestrova
