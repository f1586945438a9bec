#include "wizard/wizarddialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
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

bool WidgetWizardDialogs::askReplace(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kestrova"), text, QMessageBox::NoButton,
                    m_parent);
    QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == replace;
}

void WidgetWizardDialogs::openExternally(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

} // namespace kestrova
