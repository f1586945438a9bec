#include "editing/textsearch.h"

#include <QRegularExpression>

namespace kestrova {

namespace {

// Stands for markup in the masked copy of a page: no query holds it and it is no word character.
constexpr QChar kMasked = QChar(0xFFFF);
// Silent reading of web copy.
constexpr int kWordsPerMinute = 200;

QRegularExpression patternFor(const SearchQuery& query) {
    QString pattern = QRegularExpression::escape(query.text);
    if (query.wholeWord)
        pattern = QStringLiteral(R"((?<![\p{L}\p{N}_])%1(?![\p{L}\p{N}_]))").arg(pattern);
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!query.matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}

// The length of a character reference starting at `at` ("&amp;", "&#233;"), or 0 where the
// ampersand starts none.
qsizetype referenceLength(const QString& html, qsizetype at) {
    static const QRegularExpression reference(
        QStringLiteral(R"(&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);)"));
    const QRegularExpressionMatch match = reference.match(
        html, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() ? match.capturedLength() : 0;
}

// Where the markup starting at `at` ends (one past it).
qsizetype markupEnd(const QString& html, qsizetype at) {
    const auto past = [&](const QString& close) {
        const qsizetype found = html.indexOf(close, at, Qt::CaseInsensitive);
        return found < 0 ? html.size() : found + close.size();
    };
    if (html.mid(at, 4) == QLatin1String("<!--"))
        return past(QStringLiteral("-->"));
    // The contents of script and style are no page text either.
    for (const QLatin1String element : {QLatin1String("script"), QLatin1String("style")}) {
        const QString open = QLatin1Char('<') + element;
        if (html.mid(at, open.size()).compare(open, Qt::CaseInsensitive) == 0 &&
            (at + open.size() >= html.size() || !html.at(at + open.size()).isLetterOrNumber()))
            return past(QStringLiteral("</") + element + QLatin1Char('>'));
    }
    // A tag ends at the first ">" outside its quoted attribute values.
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return html.size();
}

// The HTML text with every character of markup replaced by kMasked, so that matches in it lie
// in the page's text and keep their places.
QString maskMarkup(const QString& html) {
    QString masked = html;
    qsizetype i = 0;
    while (i < html.size()) {
        qsizetype end = i;
        if (html.at(i) == u'<' && i + 1 < html.size() &&
            (html.at(i + 1).isLetter() || html.at(i + 1) == u'/' || html.at(i + 1) == u'!' ||
             html.at(i + 1) == u'?'))
            end = markupEnd(html, i);
        else if (html.at(i) == u'&')
            end = i + referenceLength(html, i);
        if (end == i) {
            ++i;
            continue;
        }
        for (qsizetype j = i; j < end; ++j)
            masked[j] = kMasked;
        i = end;
    }
    return masked;
}

} // namespace

QList<TextRange> FindAll(const QString& text, const SearchQuery& query) {
    QList<TextRange> found;
    if (query.text.isEmpty())
        return found;
    QRegularExpressionMatchIterator matches = patternFor(query).globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        found.append(
            {static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength())});
    }
    return found;
}

QList<TextRange> FindInPageText(const QString& html, const SearchQuery& query) {
    return FindAll(maskMarkup(html), query);
}

QString ReplaceRanges(QString text, const QList<TextRange>& ranges, const QString& replacement) {
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range)
        text.replace(range->start, range->length, replacement);
    return text;
}

int MatchNumberFrom(const QList<TextRange>& matches, int position, bool backward) {
    if (matches.isEmpty())
        return 0;
    if (backward) {
        for (qsizetype i = matches.size() - 1; i >= 0; --i)
            if (matches.at(i).start < position)
                return static_cast<int>(i) + 1;
        return static_cast<int>(matches.size());
    }
    for (qsizetype i = 0; i < matches.size(); ++i)
        if (matches.at(i).start >= position)
            return static_cast<int>(i) + 1;
    return 1;
}

int WordCount(const QString& text) {
    static const QRegularExpression word(
        QStringLiteral(R"([\p{L}\p{N}]+(?:['\x{2019}\-][\p{L}\p{N}]+)*)"),
        QRegularExpression::UseUnicodePropertiesOption);
    int count = 0;
    for (QRegularExpressionMatchIterator words = word.globalMatch(text); words.hasNext();
         words.next())
        ++count;
    return count;
}

int ReadingMinutes(int words) {
    return (words + kWordsPerMinute - 1) / kWordsPerMinute;
}

} // namespace kestrova
