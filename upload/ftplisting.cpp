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

// "type=file;size=1234;modify=...; name": the facts end at the first "; ".
bool readMachineLine(const QByteArray& line, QString& name, ListedFile& file) {
    const qsizetype end = line.indexOf("; ");
    if (end < 0 || !line.contains('='))
        return false;
    bool isFile = false;
    bool hasSize = false;
    for (const QByteArray& fact : line.first(end).split(';')) {
        // Every fact is "name=value": a Unix line whose file name holds "; " has none of that
        // form before it.
        if (fact.isEmpty())
            continue;
        const qsizetype eq = fact.indexOf('=');
        if (eq <= 0 || fact.first(eq).contains(' '))
            return false;
        const QByteArray key = fact.first(eq).toLower();
        const QByteArray value = fact.mid(eq + 1);
        if (key == "type")
            isFile = value.toLower() == "file";
        else if (key == "size")
            file.size = value.toLongLong(&hasSize);
        else if (key == "modify")
            file.stamp = QString::fromLatin1(value);
    }
    name = QString::fromUtf8(line.mid(end + 2));
    return isFile && hasSize && !name.isEmpty();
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

// "-rw-r--r--   1 owner group   1234 Dec 16 09:51 name": eight fields, a blank, then the name.
bool readUnixLine(const QByteArray& line, QString& name, ListedFile& file) {
    if (!line.startsWith('-'))
        return false;
    qsizetype end = 0;
    const std::optional<QList<QByteArray>> fields = leadingFields(line, 8, end);
    if (!fields || end + 1 >= line.size())
        return false;
    bool isNumber = false;
    file.size = fields->at(4).toLongLong(&isNumber);
    file.stamp = QString::fromLatin1(fields->at(5) + ' ' + fields->at(6) + ' ' + fields->at(7));
    name = QString::fromUtf8(line.mid(end + 1));
    return isNumber && file.size >= 0;
}

// "12-16-26  09:51AM                 1234 name" (or "<DIR>" for a folder): three fields, blanks,
// then the name.
bool readWindowsLine(const QByteArray& line, QString& name, ListedFile& file) {
    static const QRegularExpression date(QStringLiteral("^\\d{2}-\\d{2}-\\d{2}(\\d{2})?$"));
    static const QRegularExpression time(QStringLiteral("^\\d{1,2}:\\d{2}([AP]M)?$"));
    qsizetype end = 0;
    const std::optional<QList<QByteArray>> fields = leadingFields(line, 3, end);
    if (!fields || !date.match(QString::fromLatin1(fields->at(0))).hasMatch() ||
        !time.match(QString::fromLatin1(fields->at(1))).hasMatch())
        return false;
    while (end < line.size() && line[end] == ' ')
        ++end;
    bool isNumber = false;
    file.size = fields->at(2).toLongLong(&isNumber);
    file.stamp = QString::fromLatin1(fields->at(0) + ' ' + fields->at(1));
    name = QString::fromUtf8(line.mid(end));
    return isNumber && file.size >= 0 && !name.isEmpty();
}

bool isNameInFolder(const QString& name) {
    return name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/') &&
           !name.contains(u'\\');
}

} // namespace

QHash<QString, ListedFile> FilesOfListing(const QByteArray& listing) {
    QHash<QString, ListedFile> files;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        QString name;
        ListedFile file;
        // Each reader sets both the size and the stamp when it reads the line.
        if ((readMachineLine(line, name, file) || readUnixLine(line, name, file) ||
             readWindowsLine(line, name, file)) &&
            isNameInFolder(name))
            files.insert(name, file);
    }
    return files;
}

} // namespace kestrova
