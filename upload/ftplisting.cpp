#include "upload/ftplisting.h"

#include <optional>
#include <QRegularExpression>

namespace kestrova {

QStringList FileNamesOfListing(const QByteArray& listing) {
    QStringList names;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            names.append(QString::fromUtf8(line));
    }
    return names;
}

namespace {

// One entry of a folder listing that is a plain file or a folder.
struct Entry {
    QString name;
    bool isFolder = false;
    ListedFile file; // a plain file's
};

// "type=file;size=1234;modify=...; name": the facts end at the first "; ".
std::optional<Entry> readMachineLine(const QByteArray& line) {
    const qsizetype end = line.indexOf("; ");
    if (end < 0 || !line.contains('='))
        return std::nullopt;
    QByteArray type;
    bool hasSize = false;
    Entry entry;
    for (const QByteArray& fact : line.first(end).split(';')) {
        // Every fact is "name=value": a Unix line whose file name holds "; " has none of that
        // form before it.
        if (fact.isEmpty())
            continue;
        const qsizetype eq = fact.indexOf('=');
        if (eq <= 0 || fact.first(eq).contains(' '))
            return std::nullopt;
        const QByteArray key = fact.first(eq).toLower();
        const QByteArray value = fact.mid(eq + 1);
        if (key == "type")
            type = value.toLower();
        else if (key == "size")
            entry.file.size = value.toLongLong(&hasSize);
        else if (key == "modify")
            entry.file.stamp = QString::fromLatin1(value);
    }
    entry.name = QString::fromUtf8(line.mid(end + 2));
    entry.isFolder = type == "dir";
    if (entry.name.isEmpty() || !(entry.isFolder || (type == "file" && hasSize)))
        return std::nullopt;
    return entry;
}

// The first `count` blank-separated fields of `line`; `end` is where the last one ends.
std::optional<QList<QByteArray>> leadingFields(const QByteArray& line, int count, qsizetype& end) {
    qsizetype at = 0;
    QList<QByteArray> fields;
    while (fields.size() < count) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        const qsizetype start = at;
        while (at < line.size() && line[at] != ' ')
            ++at;
        if (start == at)
            return std::nullopt;
        fields.append(line.sliced(start, at - start));
    }
    end = at;
    return fields;
}

// "-rw-r--r--   1 owner group   1234 Dec 16 09:51 name" ("d" first for a folder): eight fields,
// a blank, then the name.
std::optional<Entry> readUnixLine(const QByteArray& line) {
    if (!line.startsWith('-') && !line.startsWith('d'))
        return std::nullopt;
    qsizetype end = 0;
    const std::optional<QList<QByteArray>> fields = leadingFields(line, 8, end);
    if (!fields || end + 1 >= line.size())
        return std::nullopt;
    bool isNumber = false;
    Entry entry{QString::fromUtf8(line.mid(end + 1)),
                line.startsWith('d'),
                {fields->at(4).toLongLong(&isNumber),
                 QString::fromLatin1(fields->at(5) + ' ' + fields->at(6) + ' ' + fields->at(7))}};
    if (!isNumber || entry.file.size < 0)
        return std::nullopt;
    return entry;
}

// "12-16-26  09:51AM                 1234 name" (or "<DIR>" for a folder): three fields, blanks,
// then the name.
std::optional<Entry> readWindowsLine(const QByteArray& line) {
    static const QRegularExpression date(QStringLiteral("^\\d{2}-\\d{2}-\\d{2}(\\d{2})?$"));
    static const QRegularExpression time(QStringLiteral("^\\d{1,2}:\\d{2}([AP]M)?$"));
    qsizetype end = 0;
    const std::optional<QList<QByteArray>> fields = leadingFields(line, 3, end);
    if (!fields || !date.match(QString::fromLatin1(fields->at(0))).hasMatch() ||
        !time.match(QString::fromLatin1(fields->at(1))).hasMatch())
        return std::nullopt;
    while (end < line.size() && line[end] == ' ')
        ++end;
    bool isNumber = false;
    Entry entry{QString::fromUtf8(line.mid(end)),
                fields->at(2) == "<DIR>",
                {fields->at(2).toLongLong(&isNumber),
                 QString::fromLatin1(fields->at(0) + ' ' + fields->at(1))}};
    if (entry.name.isEmpty() || !(entry.isFolder || (isNumber && entry.file.size >= 0)))
        return std::nullopt;
    return entry;
}

bool isNameInFolder(const QString& name) {
    return name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/') &&
           !name.contains(u'\\');
}

} // namespace

FolderListing ReadFolderListing(const QByteArray& listing) {
    FolderListing read;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        std::optional<Entry> entry = readMachineLine(line);
        if (!entry)
            entry = readUnixLine(line);
        if (!entry)
            entry = readWindowsLine(line);
        if (!entry || !isNameInFolder(entry->name))
            continue;
        if (entry->isFolder)
            read.folders.insert(entry->name);
        else
            read.files.insert(entry->name, entry->file);
    }
    return read;
}

} // namespace kestrova
