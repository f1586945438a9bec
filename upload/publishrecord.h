#pragma once

#include "storage/result.h"
#include "upload/ftplisting.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace kestrova {

// Where an upload publishes: one remote folder (an absolute server path) of one server as one
// user.
struct PublishTarget {
    QString address; // as the user gave it, e.g. "ftpes://example.com"
    int port = 0;
    QString user;
    QString folder;
};

// What this computer last published to one target, kept in the data folder: for each file (its
// path below the remote folder, "/"-separated) the SHA-256 of the content that arrived, and the
// size and time stamp that the server's listing showed for it just after. While the server still
// lists that size and stamp, its copy holds that content, and a local file with the same hash
// need not go again.
class PublishRecord final {
public:
    struct Entry {
        QByteArray sha256; // raw bytes
        qint64 size = 0;
        QString stamp;
    };

    // The record of `target` among the records in `recordFolder`. One that is missing, damaged
    // (cut short, edited, holding a name that leads out of the folder) or written for another
    // target reads as empty: it can only cost files sent again, never a file left out.
    static PublishRecord load(const QString& recordFolder, const PublishTarget& target);
    // Written atomically; the failure says why it could not be.
    Result<void> save() const;
    QString filePath() const { return m_file; }

    const Entry* find(const QString& path) const;
    void set(const QString& path, const Entry& entry) { m_entries.insert(path, entry); }
    void forget(const QString& path) { m_entries.remove(path); }

private:
    PublishRecord(QString file, PublishTarget target);

    QString m_file;
    PublishTarget m_target;
    QHash<QString, Entry> m_entries;
};

// Whether the server's copy, as `listed` (null: not on the server), provably holds the content of
// the local file of `localSize` bytes and hash `localSha256`: the record says that content
// arrived, and the server has not changed the file since.
bool ProvesUnchanged(const PublishRecord::Entry* recorded, const ListedFile* listed,
                     qint64 localSize, const QByteArray& localSha256);

// The SHA-256 of a local file's content; empty when it cannot be read.
QByteArray Sha256OfFile(const QString& path);

} // namespace kestrova
