#pragma once

#include <memory>
#include <QString>
#include <QStringList>

class QProcess;
class QTemporaryDir;

namespace kestrova::test {

// A key pair made with OpenSSH's ssh-keygen in `folder`: the private key file and, beside it,
// the public one (".pub"). An empty passphrase leaves the key unlocked.
QString MakeKeyPair(const QString& folder, const QString& name, const QString& type = "ed25519",
                    const QString& passphrase = {});
// The "SHA256:..." fingerprint of a public key file, as ssh-keygen -l prints it.
QString FingerprintOf(const QString& publicKeyFile);

// A real OpenSSH server (Debian's openssh-server) on 127.0.0.1 and a free port, run as a plain
// process with a config, host key and authorized-keys file of its own, started by the
// constructor (which waits until it listens) and stopped by its process id in the destructor.
// It serves SFTP (internal-sftp) over the real file system; the login is the user running the
// test. Each connection is a process of its own, which stop() ends too.
class SshTestServer final {
public:
    // `authorizedKeys`: public key files whose keys may log in. With `passwords` the system's
    // users log in with their passwords as well (sshd checks them against the shadow file).
    // `refusedRequests` are SFTP requests the server refuses, as internal-sftp's -P takes them
    // ("rename,posix-rename").
    explicit SshTestServer(const QStringList& authorizedKeys, bool passwords = false,
                           const QString& refusedRequests = {});
    ~SshTestServer();
    SshTestServer(const SshTestServer&) = delete;
    SshTestServer& operator=(const SshTestServer&) = delete;

    bool isRunning() const;
    int port() const { return m_port; }
    // The server's host key, as a known-hosts line names it and by its fingerprint.
    QString hostKeyFile() const;
    QString hostKeyFingerprint() const { return FingerprintOf(hostKeyFile() + ".pub"); }
    QString knownHostsLine() const;
    // Ends the server and every connection at once, as a server that goes away.
    void stop();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

} // namespace kestrova::test
