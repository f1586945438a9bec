/*
 * Gives tests two ways to meet a full disk: a 512 KiB tmpfs mounted over a temporary folder and
 * then filled, or a lowered per-process limit on file size. Each undoes itself in its destructor.
 */
#include "tests/support/smallfilesystem.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <QFile>
#include <sys/mount.h>
#include <sys/resource.h>

namespace kestrova::test {

SmallFileSystem::SmallFileSystem() {
    const QByteArray where = QFile::encodeName(m_dir.path());
    // The folder must exist first; if the mount then fails, errno still holds its error for the
    // reason text.
    m_mounted = m_dir.isValid() && ::mount("kestrova-test", where.constData(), "tmpfs",
                                           MS_NOSUID | MS_NODEV, "size=512k,mode=0700") == 0;
    if (!m_mounted)
        m_reason = QStringLiteral("cannot mount a small file system here (%1); run the tests as "
                                  "root to include the full-disk cases")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallFileSystem::~SmallFileSystem() {
    // A lazy detach unmounts even while files inside are still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallFileSystem::fill() const {
    QFile filler(file(QStringLiteral("filler")));
    // Unbuffered, each write reaches tmpfs at once and comes back short when space runs out.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    // The last partial block: byte by byte until not one more fits.
    while (filler.write("f", 1) == 1) {
    }
}

FileSizeLimit::FileSizeLimit(long long bytes) {
    // Past the limit the system sends SIGXFSZ, which would end the test; ignored, the write fails.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes; the destructor puts back the saved value and leaves the hard
    // limit as it found it.
    m_saved = static_cast<long long>(limit.rlim_cur);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_saved);
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace kestrova::test
