/*
 * Finds Hunspell dictionaries in the system's generic data folders, chooses one for a text by
 * language, and wraps it in a SpellChecker that converts words to and from the dictionary's
 * encoding. SpellChecker::open builds a checker only when both the .aff and .dic files exist, then
 * feeds it every word from the user's own list so those read as correct. SpellingSettings is one
 * shared object. Its checking switch is read lazily from the user's INI settings and cached.
 * Adding an own word rewrites words.txt whole and then emits ownWordAdded, so listeners can pass
 * the word on to checkers already open.
 */
#include "widgets/spellchecker.h"

#include "storage/atomicfile.h"
#include "storage/inistore.h"

#include <hunspell.hxx>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kestrova {

namespace {

const QString kCheckingKey = QStringLiteral("Spelling/CheckAsYouType");

// "de-de" and "de_DE" name the same language and region.
QString normalised(const QString& language) {
    // Example: " de-DE " becomes "de_de".
    return language.trimmed().replace(u'-', u'_').toLower();
}

QString primary(const QString& language) {
    // The part before the first underscore ("pt_BR" gives "pt"); a name with no underscore is
    // returned whole.
    return normalised(language).section(u'_', 0, 0);
}

// Three passes from closest to loosest, returning the name as `available` spells it. An empty
// `wanted` gives empty, so the caller moves on to its next candidate.
QString pick(const QString& wanted, const QStringList& available) {
    if (wanted.isEmpty())
        return {};
    for (const QString& name : available)
        if (normalised(name) == normalised(wanted))
            return name;
    // A language without a region, or with one no dictionary has, takes its usual region's
    // ("de" reads as de_DE, not de_BE), else any of its language.
    const QString usual = normalised(QLocale(primary(wanted)).name());
    // `usual` is normalised too, so this compares normalised forms on both sides.
    for (const QString& name : available)
        if (normalised(name) == usual)
            return name;
    // The first match in the order of `available` wins when several regions of the language exist.
    for (const QString& name : available)
        if (primary(name) == primary(wanted))
            return name;
    return {};
}

// Both subfolders of each data location, in QStandardPaths' order, so a dictionary in an earlier
// location shadows one of the same name later on.
QStringList hunspellFolders() {
    QStringList folders;
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/hunspell") << data + QStringLiteral("/myspell");
    return folders;
}

// Returns the path without its extension, ready for ".aff" or ".dic"; empty when no folder holds
// both files.
QString dictionaryBase(const QString& language) {
    for (const QString& folder : hunspellFolders()) {
        const QString base = folder + u'/' + language;
        if (QFileInfo(base + QStringLiteral(".aff")).isFile() &&
            QFileInfo(base + QStringLiteral(".dic")).isFile())
            return base;
    }
    return {};
}

QString configFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kestrova");
}

// The file the user's other settings live in.
std::unique_ptr<QSettings> userSettings() {
    // Same scope, organisation and application names as UserSettings uses, so both read and write
    // one INI file. A fresh object is made for each call.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("kestrova"), QStringLiteral("kestrova"));
}

} // namespace

QString ChooseSpellLanguage(const QString& pageLanguage, const QString& programLanguage,
                            const QStringList& available) {
    // Example: page "fr", program "de", available {"de_DE", "en_GB"}. "fr" fails all three passes,
    // and "de" matches de_DE. With no German dictionary, "en_US" would fall to its third pass and
    // take en_GB.
    for (const QString& wanted : {pageLanguage, programLanguage, QStringLiteral("en_US")})
        if (const QString chosen = pick(wanted, available); !chosen.isEmpty())
            return chosen;
    // value(0) gives an empty string on an empty list.
    return available.value(0);
}

// A name found in several folders is listed once, from the first folder, in folder order.
QStringList HunspellLanguages() {
    QStringList languages;
    for (const QString& folder : hunspellFolders())
        for (const QFileInfo& dic :
             QDir(folder).entryInfoList({QStringLiteral("*.dic")}, QDir::Files))
            if (QFileInfo::exists(dic.absolutePath() + u'/' + dic.completeBaseName() +
                                  QStringLiteral(".aff")) &&
                !languages.contains(dic.completeBaseName()))
                languages << dic.completeBaseName();
    return languages;
}

std::unique_ptr<SpellChecker> SpellChecker::open(const QString& language) {
    const QString base = dictionaryBase(language);
    if (base.isEmpty())
        return nullptr;
    auto hunspell =
        std::make_unique<Hunspell>(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                   QFile::encodeName(base + QStringLiteral(".dic")).constData());
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<SpellChecker> checker(new SpellChecker(language, std::move(hunspell)));
    // words.txt is read afresh for each checker opened.
    for (const QString& word : SpellingSettings::instance().ownWords())
        checker->accept(word);
    return checker;
}

SpellChecker::SpellChecker(QString language, std::unique_ptr<Hunspell> hunspell)
    : m_language(std::move(language)), m_hunspell(std::move(hunspell)),
      m_utf8(QString::fromStdString(m_hunspell->get_dict_encoding())
                 .compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0) {}

SpellChecker::~SpellChecker() = default;

// The dictionary's own encoding; older dictionaries use an 8-bit one.
std::string SpellChecker::encoded(const QString& word) const {
    if (m_utf8)
        return word.toStdString();
    QStringEncoder encoder(m_hunspell->get_dict_encoding().c_str());
    // When Qt does not know the encoding's name, Latin-1 is used, and characters it cannot hold
    // become '?'.
    return encoder.isValid() ? QByteArray(encoder(word)).toStdString()
                             : word.toLatin1().toStdString();
}

bool SpellChecker::isCorrect(const QString& word) const {
    return m_hunspell->spell(encoded(word));
}

QStringList SpellChecker::suggestions(const QString& word) const {
    // Picks the same encoding that encoded() writes with, so suggestions come back as readable
    // text.
    QStringDecoder decoder(m_utf8 ? "UTF-8" : m_hunspell->get_dict_encoding().c_str());
    QStringList found;
    for (const std::string& suggestion : m_hunspell->suggest(encoded(word)))
        found << (decoder.isValid() ? QString(decoder(QByteArray::fromStdString(suggestion)))
                                    : QString::fromLatin1(suggestion));
    return found;
}

void SpellChecker::accept(const QString& word) {
    // Only Hunspell's in-memory word list changes; words.txt stays as it is.
    m_hunspell->add(encoded(word));
}

SpellingSettings& SpellingSettings::instance() {
    static SpellingSettings settings;
    return settings;
}

bool SpellingSettings::checking() const {
    // A missing key reads as true, so checking starts switched on.
    if (!m_checking)
        m_checking = userSettings()->value(kCheckingKey, true).toBool();
    return *m_checking;
}

void SpellingSettings::setChecking(bool on) {
    // checking() loads the cached value first. An unchanged value writes nothing and emits
    // nothing.
    if (on == checking())
        return;
    userSettings()->setValue(kCheckingKey, on);
    m_checking = on;
    emit checkingChanged(on);
}

QString SpellingSettings::ownWordsFile() const {
    return configFolder() + QStringLiteral("/words.txt");
}

QStringList SpellingSettings::ownWords() const {
    QStringList words;
    // Each line is trimmed and blank lines are skipped, so stray spaces or a trailing newline add
    // no words.
    for (const QString& line : QString::fromUtf8(ReadTextFile(ownWordsFile())).split(u'\n'))
        if (const QString word = line.trimmed(); !word.isEmpty())
            words << word;
    return words;
}

bool SpellingSettings::addOwnWord(const QString& word) {
    QStringList words = ownWords();
    // A word already listed is not written again, but the signal below still fires and the result
    // is true. A failed write returns before the signal.
    if (!words.contains(word)) {
        words << word;
        // Creates the configuration folder first, since the write cannot make it.
        QDir().mkpath(configFolder());
        if (!WriteFileAtomically(ownWordsFile(), (words.join(u'\n') + u'\n').toUtf8()))
            return false;
    }
    emit ownWordAdded(word);
    return true;
}

} // namespace kestrova
