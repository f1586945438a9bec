#pragma once

#include <memory>
#include <optional>
#include <QObject>
#include <QString>
#include <QStringList>

class Hunspell;

namespace kestrova {

// The language to check a text in, as one of the `available` dictionary names ("en_US",
// "de-DE"): the page's own language where a dictionary has it, else the program's, else
// English, else the first. A language without a region takes any dictionary of that language.
// Empty when no dictionary is available.
QString ChooseSpellLanguage(const QString& pageLanguage, const QString& programLanguage,
                            const QStringList& available);

// The Hunspell dictionaries (name.aff with name.dic) in the folders where the system keeps
// them, by name ("en_US").
QStringList HunspellLanguages();

// Words checked against one language's Hunspell dictionary, and the user's own words.
class SpellChecker final {
public:
    // The dictionary of this name (as HunspellLanguages lists it); null when there is none.
    static std::unique_ptr<SpellChecker> open(const QString& language);
    ~SpellChecker();

    const QString& language() const { return m_language; }
    bool isCorrect(const QString& word) const;
    // Corrections for a misspelt word, the likeliest first.
    QStringList suggestions(const QString& word) const;
    // Takes the word as correct from now on (for this checker only).
    void accept(const QString& word);

private:
    SpellChecker(QString language, std::unique_ptr<Hunspell> hunspell);
    std::string encoded(const QString& word) const;

    QString m_language;
    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
};

// Spelling for the whole program: whether it is checked as the user types, and the user's own
// words, which every checker takes as correct. Both are kept in the user's configuration
// folder (~/.config/kestrova), the words one a line in words.txt.
class SpellingSettings final : public QObject {
    Q_OBJECT
public:
    static SpellingSettings& instance();

    bool checking() const;
    void setChecking(bool on);
    QStringList ownWords() const;
    // Adds the word to the user's own words; false with nothing kept when the file cannot be
    // written.
    bool addOwnWord(const QString& word);
    QString ownWordsFile() const;

signals:
    void checkingChanged(bool on);
    void ownWordAdded(const QString& word);

private:
    SpellingSettings() = default;

    // Read once: every word checked asks.
    mutable std::optional<bool> m_checking;
};

} // namespace kestrova
