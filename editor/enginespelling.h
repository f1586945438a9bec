#pragma once

#include <QString>
#include <QStringList>

class QObject;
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
// The profile the visual view's page runs in. It keeps its files in the user's configuration
// folder because the engine's spelling checker reads the user's own words from there as it
// starts: they are written there first. Nothing else is kept (no cookies, no cache on disk).
// Delete it only after the pages that use it.
QWebEngineProfile* MakeEditingProfile(QObject* parent);
// Sets the engine's spelling checker as the user chose: on or off, in the language of the
// page (its lang, which may be empty) or else the program's.
void ApplyEngineSpelling(QWebEngineProfile& profile, const QString& pageLanguage);

} // namespace kestrova
