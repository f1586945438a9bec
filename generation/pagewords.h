#pragma once

#include "storage/inidocument.h"

#include <QList>
#include <QString>

namespace kestrova {

// The language a page is written in, as the project keeps it: a code such as "de", which is also
// the page's lang and the name of its words table. A project from before pages had a language
// keeps none, and one whose code is no language tag could name a file anywhere: both read as
// English.
QString PageLanguageCode(const QString& stored);

// A language pages can be written in: one words table among the templates.
struct PageLanguage {
    QString code;
    QString name; // as the language names itself: "Deutsch"
};

// The languages with a words table in the templates folder, and English, which every template
// speaks: that of `first` (a code) leading, or English when `first` has no table, and the others
// in the order of their names.
QList<PageLanguage> PageLanguages(const QString& templatesFolder, const QString& first);

// The words a template writes itself (buttons, headings, labels, navigation), from the table of
// one language in the templates' words folder (words/<code>.ini, section [words], the key in any
// letter case), English standing in for any word that table lacks or leaves empty. Translators
// add words and languages there without touching a template.
class PageWords final {
public:
    // No tables: no word is known.
    PageWords() = default;
    static PageWords load(const QString& templatesFolder, const QString& language);

    // The word, or the null text when no table has it.
    QString word(const QString& key) const;

private:
    IniDocument m_language, m_english;
};

} // namespace kestrova
