/*
 * Writes a file through a QTemporaryFile beside the target (its name plus a random suffix), then
 * renames it over the target. Calls go open, write any number of times, then commit, with finish
 * optionally before it. Any failure records its reason, closes and drops the temporary file so it
 * is removed, and clears the finished flag, so every later call fails until open succeeds again.
 * WriteFileAtomically runs the whole sequence for one buffer.
 */
#include "storage/atomicfile.h"

#include "storage/filesystem.h"

#include <filesystem>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryFile>
#include <system_error>

namespace kestrova {

AtomicFile::AtomicFile(QString path) : m_path(std::move(path)) {}

AtomicFile::~AtomicFile() = default; // an uncommitted temporary file removes itself

bool AtomicFile::open() {
    const QFileInfo target(m_path);
    // A link to a folder passes this check, since the rename replaces the link itself.
    if (target.isDir() && !target.isSymLink())
        return fail(QCoreApplication::translate("kestrova::Storage",
                                                "a folder of that name is in the way"));
    m_temporary = std::make_unique<QTemporaryFile>(m_path + QStringLiteral(".XXXXXX"));
    if (!m_temporary->open())
        return fail(m_temporary->errorString());
    return true;
}

bool AtomicFile::write(QByteArrayView bytes) {
    if (!m_temporary || !m_temporary->isOpen())
        return fail(QCoreApplication::translate("kestrova::Storage", "the file is not open"));
    if (m_temporary->write(bytes.data(), bytes.size()) != bytes.size())
        return fail(m_temporary->errorString());
    return true;
}

void AtomicFile::limitPermissions(QFileDevice::Permissions most) {
    // Limits only narrow: each call intersects, so with 0x7777 and then 0x6600 the file gets at
    // most 0x6600.
    m_most &= most;
}

bool AtomicFile::finish() {
    if (!m_temporary || !m_temporary->isOpen())
        return fail(QCoreApplication::translate("kestrova::Storage", "the file is not open"));
    // The buffered tail is written only now: a full disk shows here, not in write().
    if (!m_temporary->flush())
        return fail(m_temporary->errorString());
    if (const Result<void> synced = SyncToDisk(int(m_temporary->handle())); !synced)
        return fail(synced.error());
    m_temporary->close();
    if (m_temporary->error() != QFileDevice::NoError)
        return fail(m_temporary->errorString());

    // A link under the target's name is replaced, so its target's permissions are no guide.
    const QFileInfo target(m_path);
    const QFileDevice::Permissions permissions =
        (target.exists() && !target.isSymLink() ? target.permissions() : NewFilePermissions()) &
        m_most;
    if (!m_temporary->setPermissions(permissions))
        return fail(m_temporary->errorString());
    m_finished = true;
    return true;
}

bool AtomicFile::commit() {
    if (!m_finished && !finish())
        return false;

    std::error_code error;
    // The temporary file lies in the target's folder, so this rename stays on one file system and
    // replaces whatever holds the name.
    std::filesystem::rename(QFile::encodeName(m_temporary->fileName()).toStdString(),
                            QFile::encodeName(m_path).toStdString(), error);
    if (error)
        return fail(QString::fromLocal8Bit(error.message()));
    // Auto-removal is turned off first, so dropping the object does not try to remove the renamed
    // file.
    m_temporary->setAutoRemove(false);
    m_temporary.reset();
    // A second commit without open goes through finish, which fails for lack of a temporary file.
    m_finished = false;
    return true;
}

bool AtomicFile::fail(const QString& reason) {
    m_error = reason;
    if (m_temporary)
        m_temporary->close(); // the temporary file is removed with its object
    m_temporary.reset();
    m_finished = false;
    return false;
}

Result<void> WriteFileAtomically(const QString& path, QByteArrayView bytes,
                                 QFileDevice::Permissions most) {
    AtomicFile file(path);
    file.limitPermissions(most);
    if (!(file.open() && file.write(bytes) && file.commit()))
        return Failure{file.errorString()};
    return {};
}

} // namespace kestrova
