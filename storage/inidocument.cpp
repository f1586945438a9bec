/*
 * Parses INI bytes into a preamble and sections of lines, each line keeping the bytes it was read
 * with beside its decoded text, and writes them back in the same order. Two hash tables map folded
 * section names and keys to their first occurrence, so lookups ignore case and surrounding blanks
 * while later duplicates stay in the file untouched. value and setValue both go through
 * findSection. setValue replaces a line only when its text changes, so toBytes reproduces
 * unchanged lines byte for byte.
 */
#include "storage/inidocument.h"

#include "storage/inistore.h"

#include <optional>
#include <QCoreApplication>
#include <QStringDecoder>

namespace kestrova {

namespace {

// Example: " Size " folds to "size"; every section and key lookup goes through this.
QString fold(const QString& name) {
    return name.trimmed().toLower();
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Only spaces and tabs count as blanks here.
QString trimBlanks(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.sliced(first, last - first).toString();
}

// Cuts to at most `limit` characters, never splitting a surrogate pair.
QString cutToCharacters(const QString& text, int limit) {
    int characters = 0;
    qsizetype i = 0;
    while (i < text.size() && characters < limit) {
        // A surrogate pair counts as one character; a high surrogate at the very end counts alone.
        i += (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        ++characters;
    }
    return text.first(i);
}

// The name between the brackets of a section line; nothing when the line is no section.
std::optional<QString> sectionNameOf(const QString& line) {
    const QString trimmed = trimBlanks(line);
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    // Examples: "[ Text ]" gives "Text", "[Text" with no closing bracket gives "Text", and "[a]b"
    // gives "a".
    return trimBlanks(close < 0 ? trimmed.sliced(1) : trimmed.sliced(1, close - 1));
}

// Windows-1252 as Windows reads it: Latin-1 but for 0x80-0x9F, whose five unassigned bytes keep
// their C1 control characters.
QString fromWindows1252(QByteArrayView bytes) {
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Bytes outside 0x80-0x9F map to the code point of the same number; the others are looked
        // up at byte - 0x80.
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QString decodeLine(QByteArrayView bytes) {
    // Stateless so each line is judged alone: one invalid sequence makes only that line
    // Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

} // namespace

Result<void> IniDocument::checkReadable(const QByteArray& bytes) {
    // UTF-16 text of ASCII characters holds zero bytes, so it fails here along with binary files.
    if (bytes.contains('\0'))
        return Failure{QCoreApplication::translate(
            "kestrova::Storage", "it is not a text file, or its text is in UTF-16")};
    // A file with any LF passes, even if some of its lines end with CR alone.
    if (bytes.contains('\r') && !bytes.contains('\n'))
        return Failure{QCoreApplication::translate("kestrova::Storage",
                                                   "its lines end with a carriage return alone")};
    return {};
}

IniDocument::Line IniDocument::written(const QString& text) {
    // New and changed lines are always stored as UTF-8.
    return {text.toUtf8(), text};
}

QString IniDocument::keyOf(const QString& line, bool* isKey) {
    // The key is what stands before the first '='; " Name = x" gives "name", and a line without
    // '=' is no key.
    const qsizetype eq = line.indexOf(u'=');
    *isKey = eq >= 0;
    return *isKey ? fold(line.first(eq)) : QString();
}

IniDocument IniDocument::fromBytes(const QByteArray& bytes) {
    IniDocument doc;
    QList<QByteArray> rawLines = bytes.split('\n');
    // Without this, a file ending in a line break would gain an empty line on each save.
    if (!rawLines.isEmpty() && rawLines.last().isEmpty())
        rawLines.removeLast(); // the line end of the last line
    for (QByteArray& raw : rawLines) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        Line line{raw, decodeLine(raw)};
        if (const auto sectionName = sectionNameOf(line.text)) {
            // A repeated section keeps its own entry and lines for output, but lookups reach only
            // the first.
            if (!doc.m_sectionIndex.contains(fold(*sectionName)))
                doc.m_sectionIndex.insert(fold(*sectionName), int(doc.m_sections.size()));
            doc.m_sections.push_back(Section{std::move(line), {}, {}});
            continue;
        }
        if (doc.m_sections.empty()) {
            doc.m_preamble.append(std::move(line));
            continue;
        }
        Section& section = doc.m_sections.back();
        bool isKey = false;
        const QString key = keyOf(line.text, &isKey);
        // Only a key's first line is indexed; later duplicates are written back unchanged.
        if (isKey && !section.keyLines.contains(key))
            section.keyLines.insert(key, int(section.lines.size()));
        section.lines.append(std::move(line));
    }
    return doc;
}

IniDocument IniDocument::load(const QString& path) {
    return fromBytes(ReadTextFile(path));
}

IniDocument::Section* IniDocument::findSection(const QString& name) {
    const auto it = m_sectionIndex.constFind(fold(name));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

const IniDocument::Section* IniDocument::findSection(const QString& name) const {
    // Shares the non-const lookup, which changes nothing.
    return const_cast<IniDocument*>(this)->findSection(name);
}

QString IniDocument::value(const QString& section, const QString& key) const {
    const Section* found = findSection(section);
    if (!found)
        return {};
    const auto line = found->keyLines.constFind(fold(key));
    if (line == found->keyLines.cend())
        return {};
    const QString& text = found->lines[*line].text;
    // The value is everything after the first '='; example: k = "a b" gives a b, while 'x" keeps
    // both quotes because they differ.
    QString result = trimBlanks(QStringView(text).sliced(text.indexOf(u'=') + 1));
    if (result.size() >= 2 && (result.front() == u'"' || result.front() == u'\'') &&
        result.back() == result.front())
        result = result.sliced(1, result.size() - 2);
    return cutToCharacters(result, kReadLimit);
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const Line line = written(key + u'=' + value);
    Section* found = findSection(section);
    if (!found) {
        m_sectionIndex.insert(fold(section), int(m_sections.size()));
        // A new section goes to the end of the file, its header spelled as the caller gave it.
        m_sections.push_back(Section{written(u'[' + section + u']'), {}, {}});
        found = &m_sections.back();
    }
    const QString folded = fold(key);
    const auto existing = found->keyLines.constFind(folded);
    if (existing != found->keyLines.cend()) {
        // A line that says the same keeps its bytes (an older file's encoding included).
        if (found->lines[*existing].text != line.text)
            found->lines[*existing] = line;
        return;
    }
    // A new key follows the last entry of its section, ahead of any blank lines that end it.
    qsizetype at = found->lines.size();
    // Example: lines a=1, b=2, blank, blank put the new key at index 2; only blank lines follow it
    // and none is a key, so no stored index shifts.
    while (at > 0 && trimBlanks(found->lines[at - 1].text).isEmpty())
        --at;
    found->lines.insert(at, line);
    found->keyLines.insert(folded, int(at));
}

QByteArray IniDocument::toBytes() const {
    QByteArray bytes;
    const auto append = [&bytes](const Line& line) {
        bytes += line.bytes;
        // Every line, the last included, ends with CR LF; an empty document gives no bytes.
        bytes += "\r\n";
    };
    for (const Line& line : m_preamble)
        append(line);
    for (const Section& section : m_sections) {
        append(section.header);
        for (const Line& line : section.lines)
            append(line);
    }
    return bytes;
}

Result<void> IniDocument::save(const QString& path) const {
    // Hands the bytes to WriteTextFile and returns its result.
    return WriteTextFile(toBytes(), path);
}

} // namespace kestrova
