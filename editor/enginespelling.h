#pragma once

#include <QString>
#include <QStringList>

class QWebEngineProfile;

namespace kestrova {

// The folder the browser engine reads its spelling dictionaries (.bdic) from: the one the user
// named in QTWEBENGINE_DICTIONARIES_PATH, else qtwebengine_dictionaries beside the program.
QString EngineDictionaryFolder();
// Points the engine at the dictionaries installed with the program's data when none lie beside
// the program and the user named no folder. Called before the first browser view.
void UseShippedDictionaries();
// The languages the engine has dictionaries for ("en-US", "de-DE").
QStringList EngineSpellLanguages();
// Sets the engine's spelling checker as the user chose: on or off, in the language of the
// page (its lang, which may be empty) or else the program's.
void ApplyEngineSpelling(QWebEngineProfile& profile, const QString& pageLanguage);

} // namespace kestrova
