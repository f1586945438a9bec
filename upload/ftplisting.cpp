#include "upload/ftplisting.h"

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
bool readMachineLine(const QByteArray& line, QString& name, qint64& size) {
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
            size = value.toLongLong(&hasSize);
    }
    name = QString::fromUtf8(line.mid(end + 2));
    return isFile && hasSize && !name.isEmpty();
}

// "-rw-r--r--   1 owner group   1234 Dec 16 09:51 name": eight fields, then the name.
bool readUnixLine(const QByteArray& line, QString& name, qint64& size) {
    if (!line.startsWith('-'))
        return false;
    qsizetype at = 0;
    QList<QByteArray> fields;
    while (fields.size() < 8) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        const qsizetype start = at;
        while (at < line.size() && line[at] != ' ')
            ++at;
        if (start == at)
            return false;
        fields.append(line.sliced(start, at - start));
    }
    if (at + 1 >= line.size())
        return false;
    bool isNumber = false;
    size = fields[4].toLongLong(&isNumber);
    name = QString::fromUtf8(line.mid(at + 1));
    return isNumber && size >= 0;
}

} // namespace

QHash<QString, qint64> FileSizesOfListing(const QByteArray& listing) {
    QHash<QString, qint64> files;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        QString name;
        qint64 size = 0;
        if (readMachineLine(line, name, size) || readUnixLine(line, name, size))
            files.insert(name, size);
    }
    return files;
}

} // namespace kestrova
