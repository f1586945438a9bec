/*
 * Sets up one shared system login for password tests, and only when running as root. An exclusive
 * file lock keeps test processes from doing this at the same time. The user is created with
 * useradd when missing, and its random password is set with chpasswd and stored in a file so later
 * runs reuse it. GiveToLogin then hands a folder tree to that user by id.
 */
#include "tests/support/systemuser.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <sys/file.h>
#include <unistd.h>

namespace kestrova::test {

namespace {

const QString kName = QStringLiteral("kestrova-test");
const QString kFolder = QStringLiteral("/var/lib/kestrova-test-login");

QString RandomPassword() {
    // The alphabet leaves out l, I, O, 0 and 1. Each of the 24 characters is drawn from the
    // system's random source.
    const QString letters =
        QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    for (int i = 0; i < 24; ++i)
        password += letters.at(QRandomGenerator::system()->bounded(int(letters.size())));
    return password;
}

bool Run(const QString& program, const QStringList& arguments, const QByteArray& input,
         QString* whyNot) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        *whyNot = program + QStringLiteral(" cannot be started");
        return false;
    }
    // Closing the write channel after the input gives the program end of input, which chpasswd
    // needs before it finishes.
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    *whyNot = program + QStringLiteral(" failed: ") +
              QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return false;
}

// Holds an exclusive lock on a file while it lives: tests running side by side must agree on one
// password.
class FolderLock final {
public:
    explicit FolderLock(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        // flock blocks until no other process holds the lock, and closing the descriptor releases
        // it; when the file cannot be opened, no lock is taken.
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~FolderLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

} // namespace

std::optional<SystemTestUser> PrepareSystemTestUser(QString* whyNot) {
    if (::geteuid() != 0) {
        *whyNot = QStringLiteral("making a login on this machine needs root");
        return std::nullopt;
    }
    // Owner-only access plus search for others (0711) lets the user reach its home below without
    // listing the folder.
    if (!QDir().mkpath(kFolder) ||
        !QFile::setPermissions(kFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ExeOther)) {
        *whyNot = QStringLiteral("cannot make ") + kFolder;
        return std::nullopt;
    }
    // The lock is held to the end of the function, so reading, making and storing the password
    // happen in one process at a time.
    FolderLock lock(kFolder + QStringLiteral("/lock"));

    const QString home = kFolder + QStringLiteral("/home");
    const QString passwordFile = kFolder + QStringLiteral("/password");
    QFile stored(passwordFile);
    QString password;
    // A stored password counts only if the user exists; otherwise a new one is made and set.
    if (::getpwnam(kName.toLocal8Bit().constData()) && stored.open(QIODevice::ReadOnly))
        password = QString::fromLatin1(stored.readAll()).trimmed();
    if (password.isEmpty()) {
        // An existing user without a stored password keeps its account and only gets a new
        // password.
        if (!::getpwnam(kName.toLocal8Bit().constData()) &&
            !Run(QStringLiteral("useradd"),
                 {QStringLiteral("--system"), QStringLiteral("--home-dir"), home,
                  QStringLiteral("--create-home"), QStringLiteral("--shell"),
                  QStringLiteral("/usr/sbin/nologin"), kName},
                 {}, whyNot))
            return std::nullopt;
        password = RandomPassword();
        if (!Run(QStringLiteral("chpasswd"), {}, (kName + u':' + password + u'\n').toLatin1(),
                 whyNot))
            return std::nullopt;
        stored.close();
        // Latin-1 has one byte per character, so the written byte count is compared with the
        // character count.
        if (!stored.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            stored.write(password.toLatin1()) != password.size()) {
            *whyNot = QStringLiteral("cannot keep the test password in ") + passwordFile;
            return std::nullopt;
        }
        stored.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    const passwd* entry = ::getpwnam(kName.toLocal8Bit().constData());
    if (!entry) {
        *whyNot = kName + QStringLiteral(" is missing after it was made");
        return std::nullopt;
    }
    // The home is made and given to the user again on every call, in case it was removed or its
    // owner changed.
    QDir().mkpath(home);
    if (::chown(QFile::encodeName(home).constData(), entry->pw_uid, entry->pw_gid) != 0) {
        *whyNot = QStringLiteral("cannot give ") + home + QStringLiteral(" to ") + kName;
        return std::nullopt;
    }
    return SystemTestUser{kName, password, home, entry->pw_uid, entry->pw_gid};
}

void GiveToLogin(const QString& root, const SystemTestUser& login) {
    const auto give = [&](const QString& path) {
        // A path that cannot be changed marks the test failed, and the walk goes on with the rest,
        // hidden entries included.
        if (::chown(QFile::encodeName(path).constData(), login.uid, login.gid) != 0)
            ADD_FAILURE() << "cannot give " << path.toStdString() << " to the test login";
    };
    give(root);
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        give(it.next());
}

} // namespace kestrova::test
