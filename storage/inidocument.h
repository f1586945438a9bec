#pragma once

#include "storage/result.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace kestrova {

// An INI file held in memory with the behaviour of the classic profile functions: sections and keys
// match without regard to case, a new key goes to the end of its section, a new section to the end
// of the file, and a read trims blanks, drops one pair of enclosing quotes and is cut to
// IniDocument::kReadLimit characters. Reading and writing a whole window's values through one
// document gives exactly the file that value-by-value calls would give.
//
// A line is read as UTF-8, or as Windows-1252 where it is not valid UTF-8 (files written by older
// versions on Windows). Every line that is not written keeps its bytes, so setting one key never
// re-encodes the rest of the file.
class IniDocument final {
public:
    static constexpr int kReadLimit = 4999;

    static IniDocument fromBytes(const QByteArray& bytes);
    // Whether the bytes are INI text at all; a failure says why not (binary, UTF-16, lines ended
    // by CR alone).
    static Result<void> checkReadable(const QByteArray& bytes);
    // A missing or unreadable file gives an empty document.
    static IniDocument load(const QString& path);

    QString value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    // CR LF line ends; written lines in UTF-8 without a byte-order mark, the others as read.
    QByteArray toBytes() const;
    // Replaces the file atomically; a missing folder or a refused write leaves the old file as it
    // was; the failure's message is the reason.
    Result<void> save(const QString& path) const;

private:
    struct Line {
        QByteArray bytes; // as read or written, without the line end
        QString text;
    };
    struct Section {
        Line header;
        QList<Line> lines;
        QHash<QString, int> keyLines; // folded key -> index in lines, first occurrence
    };

    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    static QString keyOf(const QString& line, bool* isKey);
    static Line written(const QString& text);

    QList<Line> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
    QHash<QString, int> m_sectionIndex; // folded name -> index, first occurrence
};

} // namespace kestrova
