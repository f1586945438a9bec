/*
 * Finds the addresses a stylesheet refers to, each tagged with the form that names it: url(), a
 * string after @import, or a string inside image-set(). CssReferences runs one CssScanner over the
 * text once, left to right. scan dispatches on each character to readers that all advance the
 * shared offset m_at, while m_depth, m_imageSets and m_importing carry the context that a later
 * token needs. Text inside comments yields nothing.
 */
#include "generation/cssreferences.h"

#include <optional>

namespace kestrova {

namespace {

bool isNameCharacter(QChar c) {
    // A digit also counts, so "12px" is read as one name and then dropped because no "(" follows
    // it.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

int hexValue(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Reads CSS text token by token, as far as addresses need: comments, strings, names, url().
class CssScanner final {
public:
    explicit CssScanner(QStringView css) : m_css(css) {}

    QList<CssReference> scan() {
        while (m_at < m_css.size()) {
            const QChar c = m_css[m_at];
            // An unclosed comment runs to the end of the text and ends the scan.
            if (c == u'/' && next() == u'*') {
                const qsizetype end = m_css.indexOf(u"*/", m_at + 2);
                m_at = end < 0 ? m_css.size() : end + 2;
            } else if (c == u'"' || c == u'\'') {
                // A bare string counts only right after @import or directly inside image-set().
                // Any string clears the @import state, so a second string in the same rule is not
                // taken.
                const std::optional<QString> text = readString();
                if (text && m_importing)
                    add(*text, QStringLiteral("@import"));
                else if (text && inImageSet())
                    add(*text, QStringLiteral("image-set"));
                m_importing = false;
            } else if (c == u'@') {
                ++m_at;
                // The at-rule's name decides whether the next string or url() is an @import
                // address; "@media", for example, clears the state.
                m_importing = readName().compare(u"import", Qt::CaseInsensitive) == 0;
            } else if (isNameCharacter(c)) {
                readFunctionOrName();
            } else {
                if (c == u'(') {
                    // Bare parentheses are counted as well, so the ")" that closes an image-set()
                    // is found by its depth and not by the first ")" seen.
                    ++m_depth;
                } else if (c == u')') {
                    if (inImageSet())
                        m_imageSets.removeLast();
                    m_depth = std::max<qsizetype>(0, m_depth - 1);
                } else if (c == u';' || c == u'{' || c == u'}') {
                    m_importing = false;
                }
                ++m_at;
            }
        }
        return m_found;
    }

private:
    QChar next() const { return m_at + 1 < m_css.size() ? m_css[m_at + 1] : QChar(); }
    // This is true only at the depth where the innermost image-set() opened. A string inside
    // another function nested within it is therefore not taken.
    bool inImageSet() const { return !m_imageSets.isEmpty() && m_imageSets.last() == m_depth; }
    void add(const QString& address, const QString& form) {
        m_found.append({address.trimmed(), form});
    }

    QString readName() {
        const qsizetype start = m_at;
        while (m_at < m_css.size() && isNameCharacter(m_css[m_at]))
            ++m_at;
        return m_css.sliced(start, m_at - start).toString();
    }

    // A name not followed directly by "(" is skipped, so "url (" with a blank is not read as a
    // function.
    void readFunctionOrName() {
        const QString name = readName();
        if (m_at >= m_css.size() || m_css[m_at] != u'(')
            return;
        ++m_at;
        // url() opens no depth, because readUrl consumes everything up to its own ")".
        if (name.compare(u"url", Qt::CaseInsensitive) == 0) {
            readUrl(m_importing ? QStringLiteral("@import") : QStringLiteral("url"));
            m_importing = false;
        } else {
            ++m_depth;
            if (name.endsWith(u"image-set", Qt::CaseInsensitive))
                m_imageSets.append(m_depth);
        }
    }

    // A backslash and what follows it: a code point in hexadecimal, or the character itself.
    QString readEscape() {
        // Up to six hex digits make a code point, and one blank after them is swallowed; "\41 x"
        // gives "Ax". A backslash at the very end of the text gives nothing.
        ++m_at;
        if (m_at >= m_css.size())
            return {};
        char32_t code = 0;
        int digits = 0;
        while (digits < 6 && m_at < m_css.size() && hexValue(m_css[m_at]) >= 0) {
            code = code * 16 + char32_t(hexValue(m_css[m_at++]));
            ++digits;
        }
        if (digits == 0)
            return QString(m_css[m_at++]);
        if (m_at < m_css.size() && isBlank(m_css[m_at]))
            ++m_at;
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        return QString::fromUcs4(&code, 1);
    }

    // A quoted string from its opening quote; nothing for one cut off by a line end.
    std::optional<QString> readString() {
        // A string cut off by the end of the text still counts, with whatever was read. Only a raw
        // line end inside it voids the string.
        const QChar quote = m_css[m_at++];
        QString text;
        while (m_at < m_css.size()) {
            const QChar c = m_css[m_at];
            if (c == quote) {
                ++m_at;
                return text;
            }
            if (c == u'\n' || c == u'\r' || c == u'\f')
                return std::nullopt;
            if (c == u'\\') {
                if (next() == u'\n') {
                    m_at += 2;
                    continue;
                }
                text += readEscape();
                continue;
            }
            text += c;
            ++m_at;
        }
        return text;
    }

    // After "url(": a quoted address, or the text up to ")". A malformed one names nothing, and
    // the reading goes on after its ")".
    void readUrl(const QString& form) {
        // Blanks around a quoted address are allowed, but anything else before ")" voids it:
        // url("a.png" x) names nothing.
        skipBlanks();
        if (m_at < m_css.size() && (m_css[m_at] == u'"' || m_css[m_at] == u'\'')) {
            const std::optional<QString> text = readString();
            skipBlanks();
            if (text && m_at < m_css.size() && m_css[m_at] == u')') {
                ++m_at;
                add(*text, form);
                return;
            }
            if (text && m_at >= m_css.size()) {
                add(*text, form);
                return;
            }
            return skipPastClose();
        }
        QString text;
        while (m_at < m_css.size()) {
            const QChar c = m_css[m_at];
            if (c == u')') {
                ++m_at;
                break;
            }
            // An unquoted address may hold blanks only before ")": url(a ) names "a", while url(a
            // b) names nothing.
            if (isBlank(c)) {
                skipBlanks();
                if (m_at < m_css.size() && m_css[m_at] != u')')
                    return skipPastClose();
                continue;
            }
            if (c == u'"' || c == u'\'' || c == u'(')
                return skipPastClose();
            if (c == u'\\') {
                text += readEscape();
                continue;
            }
            text += c;
            ++m_at;
        }
        // Reaching the end without a ")" still adds the text, and url() adds an empty address.
        add(text, form);
    }

    void skipBlanks() {
        while (m_at < m_css.size() && isBlank(m_css[m_at]))
            ++m_at;
    }

    // When no ")" is left, the rest of the text is skipped and the scan ends.
    void skipPastClose() {
        const qsizetype end = m_css.indexOf(u')', m_at);
        m_at = end < 0 ? m_css.size() : end + 1;
    }

    QStringView m_css;
    qsizetype m_at = 0;
    qsizetype m_depth = 0;        // open parentheses
    QList<qsizetype> m_imageSets; // the depths at which image-set() calls opened
    bool m_importing = false;     // after @import, until its address or the rule's end
    QList<CssReference> m_found;
};

} // namespace

QList<CssReference> CssReferences(QStringView css) {
    return CssScanner(css).scan();
}

} // namespace kestrova
