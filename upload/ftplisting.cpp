#include "upload/ftplisting.h"

#include <algorithm>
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

// One entry of a folder listing that is a plain file, a folder or a link.
struct Entry {
    enum class Kind { File, Folder, Link };
    QString name;
    Kind kind = Kind::File;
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
        else if (key == "x.md5")
            entry.file.md5 = QByteArray::fromHex(value);
    }
    entry.name = QString::fromUtf8(line.mid(end + 2));
    // "OS.unix=symlink" (ProFTPD), "OS.unix=slink:target" (Pure-FTPd).
    if (type.startsWith("os.unix=slink") || type.startsWith("os.unix=symlink"))
        entry.kind = Entry::Kind::Link;
    else if (type == "dir" || type == "cdir" || type == "pdir")
        entry.kind = Entry::Kind::Folder;
    else if (type != "file" || !hasSize)
        return std::nullopt;
    if (entry.name.isEmpty())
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

// "-rw-r--r--   1 owner group   1234 Dec 16 09:51 name" ("d" first for a folder, "l" for a link
// shown as "name -> target"): eight fields, a blank, then the name.
std::optional<Entry> readUnixLine(const QByteArray& line) {
    if (!line.startsWith('-') && !line.startsWith('d') && !line.startsWith('l'))
        return std::nullopt;
    qsizetype end = 0;
    const std::optional<QList<QByteArray>> fields = leadingFields(line, 8, end);
    if (!fields || end + 1 >= line.size())
        return std::nullopt;
    bool isNumber = false;
    Entry entry{QString::fromUtf8(line.mid(end + 1)),
                line.startsWith('d')   ? Entry::Kind::Folder
                : line.startsWith('l') ? Entry::Kind::Link
                                       : Entry::Kind::File,
                {fields->at(4).toLongLong(&isNumber),
                 QString::fromLatin1(fields->at(5) + ' ' + fields->at(6) + ' ' + fields->at(7)),
                 true}};
    if (entry.kind == Entry::Kind::Link)
        entry.name = entry.name.section(QStringLiteral(" -> "), 0, 0);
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
                fields->at(2) == "<DIR>" ? Entry::Kind::Folder : Entry::Kind::File,
                {fields->at(2).toLongLong(&isNumber),
                 QString::fromLatin1(fields->at(0) + ' ' + fields->at(1)), true}};
    if (entry.name.isEmpty() ||
        !(entry.kind == Entry::Kind::Folder || (isNumber && entry.file.size >= 0)))
        return std::nullopt;
    return entry;
}

bool isNameInFolder(const QString& name) {
    return name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/') &&
           !name.contains(u'\\');
}

} // namespace

bool FolderListing::holdsAnyCase(const QString& name) const {
    const auto same = [&name](const QString& listed) {
        return listed.compare(name, Qt::CaseInsensitive) == 0;
    };
    return std::any_of(files.keyBegin(), files.keyEnd(), same) ||
           std::any_of(folders.cbegin(), folders.cend(), same) ||
           std::any_of(links.cbegin(), links.cend(), same);
}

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
        if (!entry)
            continue;
        if (!isNameInFolder(entry->name))
            continue;
        if (entry->kind == Entry::Kind::Folder)
            read.folders.insert(entry->name);
        else if (entry->kind == Entry::Kind::Link)
            read.links.insert(entry->name);
        else
            read.files.insert(entry->name, entry->file);
    }
    // A name that one line of the listing shows as a link is one, whatever another line says.
    for (const QString& link : std::as_const(read.links)) {
        read.folders.remove(link);
        read.files.remove(link);
    }
    return read;
}

} // namespace kestrova
