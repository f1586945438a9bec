#include "storage/inidocument.h"

#include "storage/inistore.h"

#include <optional>

namespace kestrova {

namespace {

QString fold(const QString& name) {
    return name.trimmed().toLower();
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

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
    return trimBlanks(close < 0 ? trimmed.sliced(1) : trimmed.sliced(1, close - 1));
}

} // namespace

QString IniDocument::keyOf(const QString& line, bool* isKey) {
    const qsizetype eq = line.indexOf(u'=');
    *isKey = eq >= 0;
    return *isKey ? fold(line.first(eq)) : QString();
}

IniDocument IniDocument::fromBytes(const QByteArray& bytes) {
    IniDocument doc;
    const QString text = QString::fromUtf8(bytes);
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (const auto sectionName = sectionNameOf(line)) {
            if (!doc.m_sectionIndex.contains(fold(*sectionName)))
                doc.m_sectionIndex.insert(fold(*sectionName), int(doc.m_sections.size()));
            doc.m_sections.push_back(Section{line, {}, {}});
            continue;
        }
        if (doc.m_sections.empty()) {
            doc.m_preamble.append(line);
            continue;
        }
        Section& section = doc.m_sections.back();
        bool isKey = false;
        const QString key = keyOf(line, &isKey);
        if (isKey && !section.keyLines.contains(key))
            section.keyLines.insert(key, int(section.lines.size()));
        section.lines.append(line);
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
    return const_cast<IniDocument*>(this)->findSection(name);
}

QString IniDocument::value(const QString& section, const QString& key) const {
    const Section* found = findSection(section);
    if (!found)
        return {};
    const auto line = found->keyLines.constFind(fold(key));
    if (line == found->keyLines.cend())
        return {};
    const QString& text = found->lines[*line];
    QString result = trimBlanks(QStringView(text).sliced(text.indexOf(u'=') + 1));
    if (result.size() >= 2 && (result.front() == u'"' || result.front() == u'\'') &&
        result.back() == result.front())
        result = result.sliced(1, result.size() - 2);
    return cutToCharacters(result, kReadLimit);
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const QString line = key + u'=' + value;
    Section* found = findSection(section);
    if (!found) {
        m_sectionIndex.insert(fold(section), int(m_sections.size()));
        m_sections.push_back(Section{u'[' + section + u']', {}, {}});
        found = &m_sections.back();
    }
    const QString folded = fold(key);
    const auto existing = found->keyLines.constFind(folded);
    if (existing != found->keyLines.cend()) {
        found->lines[*existing] = line;
        return;
    }
    // A new key follows the last entry of its section, ahead of any blank lines that end it.
    qsizetype at = found->lines.size();
    while (at > 0 && trimBlanks(found->lines[at - 1]).isEmpty())
        --at;
    found->lines.insert(at, line);
    found->keyLines.insert(folded, int(at));
}

QByteArray IniDocument::toBytes() const {
    QString text;
    const auto append = [&text](const QString& line) {
        text += line;
        text += u"\r\n";
    };
    for (const QString& line : m_preamble)
        append(line);
    for (const Section& section : m_sections) {
        append(section.headerLine);
        for (const QString& line : section.lines)
            append(line);
    }
    return text.toUtf8();
}

bool IniDocument::save(const QString& path, QString* error) const {
    return WriteTextFile(toBytes(), path, error);
}

} // namespace kestrova
