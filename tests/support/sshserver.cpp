/*
 * Runs real OpenSSH tools for tests. ssh-keygen makes and hashes keys through a helper that marks
 * the current test failed when a tool fails. SshTestServer writes its own config, host keys and
 * authorized keys into a temporary folder, then starts sshd in the foreground and polls its log
 * file until it listens. stop() kills the per-connection processes found under /proc and then
 * sshd; the destructor calls it too.
 */
#include "tests/support/sshserver.h"

#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <netinet/in.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/socket.h>
#include <unistd.h>

namespace kestrova::test {

namespace {

// A port nobody listens on now: the system picks it for a socket bound to port 0.
int freePort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // Binding to port 0 on loopback lets the system choose a port; getsockname reads the choice
    // back, and any failure leaves 0.
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(socket);
    return port;
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    // A failing tool marks the test failed, but its output is still returned, so callers go on
    // with whatever it printed.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The processes that `parent` started, and theirs, from /proc.
QList<pid_t> descendantsOf(pid_t parent) {
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isNumber || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after its ")".
        const QByteArray line = stat.readAll();
        // Skipping ") " leaves the state as field 0 and the parent id as field 1: "812 (sshd: a b)
        // S 790 ..." gives "S" and "790".
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // Each child is followed by its own descendants, so the list holds the whole tree below
        // `parent`.
        if (fields.size() > 1 && fields[1].toInt() == parent)
            found << pid << descendantsOf(pid);
    }
    return found;
}

} // namespace

QString MakeKeyPair(const QString& folder, const QString& name, const QString& type,
                    const QString& passphrase, int bits) {
    const QString path = folder + u'/' + name;
    // ssh-keygen writes the private key to `path` and the public key to `path`.pub, with `name` as
    // the key's comment.
    QStringList arguments{"-q", "-t", type, "-N", passphrase, "-C", name, "-f", path};
    if (bits > 0)
        arguments << QStringLiteral("-b") << QString::number(bits);
    run(QStringLiteral("ssh-keygen"), arguments);
    return path;
}

QString FingerprintOf(const QString& publicKeyFile) {
    // "256 SHA256:... comment (ED25519)"
    return run(QStringLiteral("ssh-keygen"), {"-l", "-E", "sha256", "-f", publicKeyFile})
        .section(u' ', 1, 1);
}

QString PublicKeyOf(const QString& publicKeyFile) {
    QFile key(publicKeyFile);
    if (!key.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << publicKeyFile.toStdString();
    // Keeps the first two blank-separated fields and drops the comment: "ssh-ed25519 AAAA...
    // host_key_ed25519" becomes "ssh-ed25519 AAAA...".
    return QString::fromUtf8(key.readAll()).section(u' ', 0, 1);
}

QByteArray HashedKnownHosts(const QByteArray& lines) {
    const QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("known_hosts")));
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size())
        ADD_FAILURE() << "cannot write the lines to hash";
    file.close();
    // ssh-keygen -H rewrites the file in place, so it is read back afterwards; the temporary
    // folder and its files go when the function returns.
    run(QStringLiteral("ssh-keygen"), {"-H", "-f", file.fileName()});
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

SshTestServer::SshTestServer(const QStringList& authorizedKeys, bool passwords,
                             const QStringList& hostKeyTypes, const QString& refusedRequests)
    : m_folder(std::make_unique<QTemporaryDir>()), m_process(std::make_unique<QProcess>()),
      m_hostKeyTypes(hostKeyTypes) {
    const QString folder = m_folder->path();
    QString hostKeys;
    // Each type gets its own pair named host_key_<type> and one HostKey line, which is appended
    // after the main settings.
    for (const QString& type : hostKeyTypes)
        hostKeys += QStringLiteral("HostKey %1\n")
                        .arg(MakeKeyPair(folder, QStringLiteral("host_key_") + type, type));
    QFile authorized(folder + QStringLiteral("/authorized_keys"));
    if (!authorized.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write the authorized keys";
    for (const QString& key : authorizedKeys) {
        QFile publicKey(key);
        // A key file that cannot be read is skipped without marking a failure.
        if (publicKey.open(QIODevice::ReadOnly))
            authorized.write(publicKey.readAll());
    }
    authorized.close();
    // sshd as root wants the folder of its privilege separation.
    QDir().mkpath(QStringLiteral("/run/sshd"));

    m_port = freePort();
    QFile config(folder + QStringLiteral("/sshd_config"));
    if (!config.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write the sshd config";
    // After .arg(m_port) fills %1, the three-argument .arg fills %2, %3 and %4 in order. With
    // refusedRequests "rename" the line becomes "Subsystem sftp internal-sftp -P rename"; an empty
    // value adds no option.
    config.write(QStringLiteral("ListenAddress 127.0.0.1\n"
                                "Port %1\n"
                                "AuthorizedKeysFile %2/authorized_keys\n"
                                "PidFile none\n"
                                "UsePAM no\n"
                                "StrictModes no\n"
                                "PermitRootLogin yes\n"
                                "PasswordAuthentication %3\n"
                                "KbdInteractiveAuthentication no\n"
                                // libssh2 as Debian builds it signs RSA keys with SHA-1 only.
                                "PubkeyAcceptedAlgorithms +ssh-rsa\n"
                                "Subsystem sftp internal-sftp%4\n")
                     .arg(m_port)
                     .arg(folder, passwords ? QStringLiteral("yes") : QStringLiteral("no"),
                          refusedRequests.isEmpty() ? QString() : " -P " + refusedRequests)
                     .toUtf8());
    config.write(hostKeys.toUtf8());
    config.close();

    // Its log goes to a file: a pipe nobody reads would stall it once full.
    const QString log = folder + QStringLiteral("/sshd.log");
    m_process->setProgram(QStringLiteral("/usr/sbin/sshd"));
    // -D keeps sshd in the foreground so this QProcess tracks the server itself, and -E sends its
    // log to the file read below.
    m_process->setArguments({"-D", "-E", log, "-f", config.fileName()});
    m_process->start();
    if (!m_process->waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start sshd: " << m_process->errorString().toStdString();
        return;
    }
    // sshd says so in its log once it listens.
    const QDeadlineTimer deadline(30000);
    // waitForFinished(20) both paces the polling and ends the loop early if sshd exits; an exit
    // falls through to the failure report.
    while (!deadline.hasExpired() && !m_process->waitForFinished(20)) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("Server listening on"))
            return;
    }
    QFile file(log);
    file.open(QIODevice::ReadOnly);
    ADD_FAILURE() << "sshd did not come up: " << file.readAll().toStdString();
    stop();
}

SshTestServer::~SshTestServer() {
    stop();
}

bool SshTestServer::isRunning() const {
    return m_process->state() == QProcess::Running;
}

QString SshTestServer::hostKeyFile(const QString& type) const {
    // An empty type picks the first configured type; with no types at all the name ends in
    // "host_key_".
    return m_folder->path() + QStringLiteral("/host_key_") +
           (type.isEmpty() ? m_hostKeyTypes.value(0) : type);
}

QString SshTestServer::knownHostsLine(const QString& type) const {
    // known_hosts names a host on a port other than 22 as "[host]:port".
    return QStringLiteral("[127.0.0.1]:%1 %2\n")
        .arg(m_port)
        .arg(PublicKeyOf(hostKeyFile(type) + QStringLiteral(".pub")));
}

void SshTestServer::stop() {
    // Returning early on a stopped process lets stop() run again safely, as the destructor does
    // after an explicit stop.
    if (m_process->state() == QProcess::NotRunning)
        return;
    // What the server saw, for a test that failed.
    if (testing::Test::HasFailure()) {
        QFile log(m_folder->path() + QStringLiteral("/sshd.log"));
        if (log.open(QIODevice::ReadOnly))
            std::cerr << "sshd's log:\n" << log.readAll().toStdString();
    }
    // Its connections first: each runs in a process of its own that outlives the listener.
    for (const pid_t pid : descendantsOf(pid_t(m_process->processId())))
        ::kill(pid, SIGKILL);
    // sshd is killed only after its children were listed and killed, because once it dies they
    // pass to another parent and no longer show up under its id.
    m_process->kill();
    m_process->waitForFinished(10000);
}

} // namespace kestrova::test
