#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

namespace kestrova {

// "Restore the unsaved edits of <what> from <time>?", asked with Restore and Discard buttons;
// true for Restore.
QString RestoreQuestion(const QString& what, const QDateTime& taken);
bool AskToRestore(QWidget* parent, const QString& title, const QString& question);

} // namespace kestrova
