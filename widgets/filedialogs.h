#pragma once

#include "widgets/usersettings.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kestrova {

// The file dialogs of every window. Each starts in the folder last used for its kind of file and
// remembers the folder of what the user picks; each returns empty when the user cancels.

// "Web Page (*.htm *.html)", then all files.
QStringList WebPageFilters();
// Every picture format this system reads, then all files.
QStringList PictureFilters();

QString ChooseFileToOpen(QWidget* parent, UserSettings::FileKind kind, const QString& caption,
                         const QStringList& filters);
QStringList ChooseFilesToOpen(QWidget* parent, UserSettings::FileKind kind, const QString& caption,
                              const QStringList& filters);
// A name typed without an ending gets `defaultSuffix`, when one is given.
QString ChooseFileToSave(QWidget* parent, UserSettings::FileKind kind, const QString& caption,
                         const QStringList& filters, const QString& defaultSuffix = QString());
QString ChooseFolder(QWidget* parent, UserSettings::FileKind kind, const QString& caption);

} // namespace kestrova
