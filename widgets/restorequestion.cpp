/*
 * Builds and asks the question offered when unsaved edits can be restored.
 */
#include "widgets/restorequestion.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace kestrova {

QString RestoreQuestion(const QString& what, const QDateTime& taken) {
    // The time is shown in the user's locale in its short format.
    return QCoreApplication::translate("kestrova::RestoreQuestion",
                                       "Restore the unsaved edits of %1 from %2?")
        .arg(what, QLocale().toString(taken, QLocale::ShortFormat));
}

bool AskToRestore(QWidget* parent, const QString& title, const QString& question) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    QPushButton* restore =
        box.addButton(QCoreApplication::translate("kestrova::RestoreQuestion", "&Restore"),
                      QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("kestrova::RestoreQuestion", "&Discard"),
                  QMessageBox::DestructiveRole);
    // Restore is the default button, and only a click on it gives true; Discard or any other way
    // of closing gives false.
    box.setDefaultButton(restore);
    box.exec();
    return box.clickedButton() == restore;
}

} // namespace kestrova
