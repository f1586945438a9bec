/*
 * POSIX forms of the file helpers: fsync for flushing to disk and the process's umask for the
 * permissions of new files.
 */
#include "storage/filesystem.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {

Result<void> SyncToDisk(int handle) {
    // On failure the message comes from errno, decoded with the local 8-bit encoding.
    if (fsync(handle) != 0)
        return Failure{QString::fromLocal8Bit(std::strerror(errno))};
    return {};
}

QFileDevice::Permissions NewFilePermissions() {
    // umask can only be read by setting it, so the old mask is taken and put straight back.
    const mode_t mask = umask(0);
    umask(mask);
    // Example: mask 022 gives 0644, which maps to read and write for the owner and read for group
    // and others; owner bits set both the Owner and User flags.
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions permissions;
    const struct {
        mode_t bit;
        QFileDevice::Permissions flags;
    } bits[] = {{S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
                {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
                {S_IRGRP, QFileDevice::ReadGroup},
                {S_IWGRP, QFileDevice::WriteGroup},
                {S_IROTH, QFileDevice::ReadOther},
                {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto& bit : bits)
        if (mode & bit.bit)
            permissions |= bit.flags;
    return permissions;
}

} // namespace kestrova
