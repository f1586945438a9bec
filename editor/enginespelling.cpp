#include "editor/enginespelling.h"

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
    return named.isEmpty() ? QCoreApplication::applicationDirPath() + u'/' + kFolderName : named;
}

void UseShippedDictionaries() {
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

void ApplyEngineSpelling(QWebEngineProfile& profile, const QString& pageLanguage) {
    const QString language =
        ChooseSpellLanguage(pageLanguage, QLocale().name(), EngineSpellLanguages());
    const bool on = SpellingSettings::instance().checking() && !language.isEmpty();
    if (on && profile.spellCheckLanguages() != QStringList{language})
        profile.setSpellCheckLanguages({language});
    if (profile.isSpellCheckEnabled() != on)
        profile.setSpellCheckEnabled(on);
}

} // namespace kestrova
