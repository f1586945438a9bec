/*
 * Finds the browser engine's spelling dictionaries and builds the profile the visual editing view
 * runs in. The dictionary folder comes from QTWEBENGINE_DICTIONARIES_PATH when that is non-empty,
 * else from beside the program; UseShippedDictionaries sets that variable only when neither holds
 * a folder, so it has to run before the engine reads it. MakeEditingProfile writes the user's own
 * words into the profile's folder before it creates the profile. ApplyEngineSpelling picks one
 * language from the installed .bdic files and then switches checking on or off.
 */
#include "editor/enginespelling.h"

#include "storage/atomicfile.h"
#include "storage/datafolders.h"
#include "widgets/spellchecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QWebEngineProfile>

namespace kestrova {

namespace {

const char* const kDictionariesVariable = "QTWEBENGINE_DICTIONARIES_PATH";
const QString kFolderName = QStringLiteral("qtwebengine_dictionaries");

} // namespace

QString EngineDictionaryFolder() {
    const QString named = qEnvironmentVariable(kDictionariesVariable);
    // An empty variable counts as unset.
    return named.isEmpty() ? QCoreApplication::applicationDirPath() + u'/' + kFolderName : named;
}

void UseShippedDictionaries() {
    // A variable the user set, even to an empty value, is never overwritten.
    if (qEnvironmentVariableIsSet(kDictionariesVariable) ||
        QFileInfo(EngineDictionaryFolder()).isDir())
        return;
    const QString shipped = ShippedDataFolder() + u'/' + kFolderName;
    if (QFileInfo(shipped).isDir())
        qputenv(kDictionariesVariable, QFile::encodeName(shipped));
}

QStringList EngineSpellLanguages() {
    QStringList languages;
    for (const QFileInfo& file :
         QDir(EngineDictionaryFolder()).entryInfoList({QStringLiteral("*.bdic")}, QDir::Files))
        languages << file.completeBaseName();
    return languages;
}

QWebEngineProfile* MakeEditingProfile(QObject* parent) {
    // The profile's folder sits beside the own-words file, under "editing-engine".
    const QString folder = QFileInfo(SpellingSettings::instance().ownWordsFile()).absolutePath() +
                           QStringLiteral("/editing-engine");
    QDir().mkpath(folder);
    // The engine's own name for its list of the user's words, one a line. A list that cannot be
    // written only leaves the user's words marked in this view.
    const QStringList words = SpellingSettings::instance().ownWords();
    // An empty list still writes an empty file, so words removed since the last run are not read
    // back.
    static_cast<void>(
        WriteFileAtomically(folder + QStringLiteral("/Custom Dictionary.txt"),
                            words.isEmpty() ? QByteArray() : (words.join(u'\n') + u'\n').toUtf8()));
    auto* profile = new QWebEngineProfile(QStringLiteral("kestrova-editing"), parent);
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(folder + QStringLiteral("/cache"));
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    return profile;
}

void ApplyEngineSpelling(QWebEngineProfile& profile, const QString& pageLanguage) {
    const QString language =
        ChooseSpellLanguage(pageLanguage, QLocale().name(), EngineSpellLanguages());
    const bool on = SpellingSettings::instance().checking() && !language.isEmpty();
    // The languages and the switch are written only when they differ from what the profile holds.
    // With no language found, checking goes off and the language list is left as it was.
    if (on && profile.spellCheckLanguages() != QStringList{language})
        profile.setSpellCheckLanguages({language});
    if (profile.isSpellCheckEnabled() != on)
        profile.setSpellCheckEnabled(on);
}

} // namespace kestrova
