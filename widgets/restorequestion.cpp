#include "widgets/restorequestion.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace kestrova {

QString RestoreQuestion(const QString& what, const QDateTime& taken) {
    return QStringLiteral("Restore the unsaved edits of %1 from %2?")
        .arg(what, QLocale().toString(taken, QLocale::ShortFormat));
}

bool AskToRestore(QWidget* parent, const QString& title, const QString& question) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    QPushButton* restore = box.addButton(QStringLiteral("&Restore"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    return box.clickedButton() == restore;
}

} // namespace kestrova
