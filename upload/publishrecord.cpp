/*
 * Keeps, for one upload target, a JSON file that maps remote paths to the hash, size and stamp
 * recorded after an upload, and uses it to decide whether a local file need not go again. load
 * derives the file's name from a hash of the normalized target, reads the file, and drops every
 * entry when the stored target differs or any entry is malformed. set and forget change the map in
 * memory, and save writes the whole map back atomically together with its target. ProvesUnchanged
 * weighs a record entry, a listing entry and the local file's size and hash, which Sha256OfFile
 * computes by streaming the file.
 */
#include "upload/publishrecord.h"

#include "storage/atomicfile.h"
#include "upload/sha256.h"

#include <optional>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace kestrova {

namespace {

// Length of a raw SHA-256 digest; a stored hex string that decodes to any other length marks its
// entry as damaged.
constexpr int kSha256Bytes = 32;
// Sha256OfFile reads 1 MiB at a time, so a 2.5 MiB file takes three reads and then a final read of
// zero bytes.
constexpr qsizetype kHashReadBytes = 1024 * 1024;

// The target as stored in the file and as hashed into its name: the address is trimmed and
// lower-cased, so " Example.com" and "example.com" share one record, while port, user and folder
// are kept exactly as given.
QJsonObject targetObject(const PublishTarget& target) {
    return {{QStringLiteral("server"), target.address.trimmed().toLower()},
            {QStringLiteral("port"), target.port},
            {QStringLiteral("user"), target.user},
            {QStringLiteral("folder"), target.folder}};
}

// A path below the remote folder: names joined by "/", none of them empty, "." or "..".
bool isPathBelowFolder(const QString& path) {
    // With a backslash refused, only "/" ever separates names.
    if (path.contains(u'\\'))
        return false;
    // split keeps empty pieces, so "/a", "a/" and "a//b" each yield an empty name and fail; an
    // empty path fails too, since it splits into one empty name.
    const QStringList names = path.split(u'/');
    for (const QString& name : names)
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            return false;
    return true;
}

std::optional<PublishRecord::Entry> entryOf(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    PublishRecord::Entry entry;
    // fromHex skips characters that are not hex digits, so a damaged string decodes to some other
    // length and fails the size check below.
    entry.sha256 =
        QByteArray::fromHex(object.value(QStringLiteral("sha256")).toString().toLatin1());
    const QJsonValue size = object.value(QStringLiteral("size"));
    // A missing or non-numeric size gives -1, and the isDouble check also rejects a size stored as
    // a string, since JSON numbers are held as doubles.
    entry.size = size.toInteger(-1);
    entry.stamp = object.value(QStringLiteral("stamp")).toString();
    if (entry.sha256.size() != kSha256Bytes || !size.isDouble() || entry.size < 0 ||
        entry.stamp.isEmpty())
        return std::nullopt;
    return entry;
}

} // namespace

PublishRecord::PublishRecord(QString file, PublishTarget target)
    : m_file(std::move(file)), m_target(std::move(target)) {}

// The record returned is bound to the target's file in every case, so a later save() writes there
// even when nothing could be read.
PublishRecord PublishRecord::load(const QString& recordFolder, const PublishTarget& target) {
    // The file is named after the target, so no name the user typed becomes part of a path.
    const QByteArray identity = QJsonDocument(targetObject(target)).toJson(QJsonDocument::Compact);
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex());
    PublishRecord record(QDir(recordFolder).filePath(name + QStringLiteral(".json")), target);

    QFile file(record.m_file);
    // A missing or unreadable file gives an empty record.
    if (!file.open(QIODevice::ReadOnly))
        return record;
    // Text that does not parse gives an empty object, whose absent "target" reads as an empty
    // object and so fails the comparison below.
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    if (stored.value(QStringLiteral("target")).toObject() != targetObject(target))
        return record;
    QHash<QString, Entry> entries;
    const QJsonObject files = stored.value(QStringLiteral("files")).toObject();
    // A single bad entry or path returns the still-empty record, because entries is moved into the
    // record only after the whole loop.
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const std::optional<Entry> entry = entryOf(it.value());
        if (!entry || !isPathBelowFolder(it.key()))
            return record;
        entries.insert(it.key(), *entry);
    }
    record.m_entries = std::move(entries);
    return record;
}

Result<void> PublishRecord::save() const {
    QJsonObject files;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        files.insert(it.key(), QJsonObject{{QStringLiteral("sha256"),
                                            QString::fromLatin1(it->sha256.toHex())},
                                           {QStringLiteral("size"), it->size},
                                           {QStringLiteral("stamp"), it->stamp}});
    const QJsonObject stored{{QStringLiteral("target"), targetObject(m_target)},
                             {QStringLiteral("files"), files}};
    // The record folder is made on the first save; mkpath also succeeds when it already exists.
    if (!QDir().mkpath(QFileInfo(m_file).absolutePath()))
        return Failure{
            QCoreApplication::translate("kestrova::Upload", "the folder %1 cannot be made")
                .arg(QDir::toNativeSeparators(QFileInfo(m_file).absolutePath()))};
    return WriteFileAtomically(m_file, QJsonDocument(stored).toJson(QJsonDocument::Compact));
}

// The pointer points into m_entries, so a later set or forget may invalidate it.
const PublishRecord::Entry* PublishRecord::find(const QString& path) const {
    const auto it = m_entries.constFind(path);
    return it == m_entries.cend() ? nullptr : &*it;
}

// Every condition must hold. For example, a record of 120 bytes with stamp S and hash H, a listing
// of 120 bytes with stamp S, and a local file of 120 bytes hashing to H give true. A listing of
// 121 bytes, or an empty local hash from an unreadable file, gives false.
bool ProvesUnchanged(const PublishRecord::Entry* recorded, const ListedFile* listed,
                     qint64 localSize, const QByteArray& localSha256) {
    // A server that shows no time stamps cannot say whether someone changed the file since.
    return recorded && listed && !listed->stamp.isEmpty() && listed->size == localSize &&
           recorded->size == listed->size && recorded->stamp == listed->stamp &&
           !localSha256.isEmpty() && recorded->sha256 == localSha256;
}

QByteArray Sha256OfFile(const QString& path) {
    QFile file(path);
    // Large reads straight into one buffer: QFile's own buffer would only copy them once more.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    Sha256 hash;
    QByteArray buffer(kHashReadBytes, Qt::Uninitialized);
    qint64 got = 0;
    while ((got = file.read(buffer.data(), buffer.size())) > 0)
        hash.add(buffer.constData(), got);
    // The loop ends with got at 0 at the end of the file or -1 on a read error; an error partway
    // through returns an empty hash, never the hash of the bytes read so far.
    return got < 0 ? QByteArray() : hash.digest();
}

} // namespace kestrova
