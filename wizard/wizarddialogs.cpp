#include "wizard/wizarddialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace kestrova {

void WidgetWizardDialogs::showNotice(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kestrova"), text, QMessageBox::Ok,
                    m_parent);
    box.exec();
}

QString WidgetWizardDialogs::chooseProductImage() {
    return QFileDialog::getOpenFileName(
        m_parent, QString(), QString(),
        QStringLiteral("GIF Files (*.gif);; JPG Files (*.jpg);;All files (*)"));
}

QString WidgetWizardDialogs::choosePagePath() {
    return QFileDialog::getSaveFileName(m_parent, QString(), QString(),
                                        QStringLiteral("Web Page (*.htm);;All files (*)"));
}

void WidgetWizardDialogs::openExternally(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

} // namespace kestrova
