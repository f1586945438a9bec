#pragma once

#include "storage/result.h"

#include <memory>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

class QTemporaryFile;

namespace kestrova {

// A file written beside its target and renamed over it only once every byte is on the disk, so
// a full disk, a refused write or a crash leaves the old file whole. The rename replaces whatever
// stands under the target's name (a symbolic link included) and never writes through a link.
// A replaced regular file keeps its permissions; a new file gets the usual ones for this user.
class AtomicFile final {
public:
    static constexpr QFileDevice::Permissions kAnyPermissions =
        QFileDevice::Permissions::fromInt(0x7777);

    explicit AtomicFile(QString path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open();
    bool write(QByteArrayView bytes);
    // The file gets at most these permissions (a private key stays private, a copy never becomes
    // more readable than its source).
    void limitPermissions(QFileDevice::Permissions most);
    // Flushes and syncs the written bytes and sets the permissions, without touching the target:
    // several files can be made ready first and put in place together only when all are.
    bool finish();
    // Finishes when that is still to do and renames into place. False with the reason when any
    // byte did not reach the disk; the temporary file is removed and the target left as it was.
    bool commit();
    // The system's reason for the last failure, e.g. "No space left on device".
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& reason);

    QString m_path;
    std::unique_ptr<QTemporaryFile> m_temporary;
    bool m_finished = false;
    QFileDevice::Permissions m_most = kAnyPermissions;
    QString m_error;
};

// Writes a whole file through AtomicFile; the failure's message is the system's reason.
Result<void> WriteFileAtomically(const QString& path, QByteArrayView bytes,
                                 QFileDevice::Permissions most = AtomicFile::kAnyPermissions);

} // namespace kestrova
