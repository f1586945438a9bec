#pragma once

#include <QList>
#include <QString>

namespace kestrova {

// What the find bar looks for.
struct SearchQuery {
    QString text;
    bool matchCase = false;
    // Only where the text stands as a word of its own: no letter, digit or underscore on
    // either side.
    bool wholeWord = false;
};

// A match: where it starts and how long it is, in characters of the text searched.
struct TextRange {
    int start = 0;
    int length = 0;
    bool operator==(const TextRange&) const = default;
};

// Every match of the query in the text, in order, none overlapping; none for an empty query.
QList<TextRange> FindAll(const QString& text, const SearchQuery& query);

// The matches in an HTML text that lie in the page's text: never inside a tag (its name or
// attributes), a comment, a character reference, or a script or style element.
QList<TextRange> FindInPageText(const QString& html, const SearchQuery& query);

// The text with every range replaced; the ranges are in order and do not overlap.
QString ReplaceRanges(QString text, const QList<TextRange>& ranges, const QString& replacement);

// The number (from 1) of the first match starting at or after `position`, or going backward of
// the last one starting before it; the search wraps round at the ends. 0 when there is none.
int MatchNumberFrom(const QList<TextRange>& matches, int position, bool backward);

// The words of a text as a reader counts them: runs of letters and digits, held together by
// an apostrophe or a hyphen inside them.
int WordCount(const QString& text);
// Minutes a reader takes for that many words, rounded up; 0 for none.
int ReadingMinutes(int words);

} // namespace kestrova
