/*
 * Finds and reads the per-language words tables kept as INI files in the words folder under the
 * templates folder. PageLanguageCode lets only tag-shaped codes become file names and reads
 * anything else as English. PageLanguages lists the tables, adds English and sorts them.
 * PageWords::load reads the English table and, for any other code, that language's table too, and
 * word() looks in the language's table before English.
 */
#include "generation/pagewords.h"

#include <algorithm>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

namespace kestrova {

namespace {

const QString kEnglish = QStringLiteral("en");

QString wordsFolder(const QString& templatesFolder) {
    return templatesFolder + QStringLiteral("/words");
}

QString tablePath(const QString& templatesFolder, const QString& language) {
    return wordsFolder(templatesFolder) + u'/' + language + QStringLiteral(".ini");
}

QString wordIn(const IniDocument& table, const QString& key) {
    return table.value(QStringLiteral("words"), key);
}

} // namespace

QString PageLanguageCode(const QString& stored) {
    // A language, then perhaps its script, region or variant: "de", "pt-BR", "zh-Hant".
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$"));
    // "pt-BR" passes as it is, while "../x" or an empty text reads as "en".
    return tag.match(stored).hasMatch() ? stored : kEnglish;
}

QList<PageLanguage> PageLanguages(const QString& templatesFolder, const QString& first) {
    QList<PageLanguage> languages;
    const QDir folder(wordsFolder(templatesFolder));
    for (const QFileInfo& table : folder.entryInfoList({QStringLiteral("*.ini")}, QDir::Files)) {
        const QString code = table.completeBaseName();
        // Skips tables whose base name is no tag, such as "readme.ini".
        if (PageLanguageCode(code) != code)
            continue;
        QString name = IniDocument::load(table.filePath())
                           .value(QStringLiteral("language"), QStringLiteral("name"));
        if (name.isEmpty())
            name = QLocale(code).nativeLanguageName();
        languages.append({code, name.isEmpty() ? code : name});
    }
    const auto isCode = [](const QString& code) {
        return [code](const PageLanguage& language) {
            return language.code.compare(code, Qt::CaseInsensitive) == 0;
        };
    };
    // English is listed even when there is no en.ini.
    if (std::none_of(languages.cbegin(), languages.cend(), isCode(kEnglish)))
        languages.append({kEnglish, QStringLiteral("English")});
    const QString lead =
        std::any_of(languages.cbegin(), languages.cend(), isCode(first)) ? first : kEnglish;
    // The comparator puts the lead language first and orders the rest by name in the user's
    // locale.
    std::sort(languages.begin(), languages.end(),
              [&](const PageLanguage& a, const PageLanguage& b) {
                  const bool aLeads = isCode(lead)(a);
                  const bool bLeads = isCode(lead)(b);
                  if (aLeads != bLeads)
                      return aLeads;
                  return a.name.localeAwareCompare(b.name) < 0;
              });
    return languages;
}

PageWords PageWords::load(const QString& templatesFolder, const QString& language) {
    PageWords words;
    words.m_english = IniDocument::load(tablePath(templatesFolder, kEnglish));
    const QString code = PageLanguageCode(language);
    // Keeps the English table from being read twice.
    if (code != kEnglish)
        words.m_language = IniDocument::load(tablePath(templatesFolder, code));
    return words;
}

QString PageWords::word(const QString& key) const {
    const QString own = wordIn(m_language, key);
    // An empty entry counts as missing, so English stands in for it.
    if (!own.isEmpty())
        return own;
    const QString english = wordIn(m_english, key);
    // An empty English entry also comes back as the null text.
    return english.isEmpty() ? QString() : english;
}

} // namespace kestrova
