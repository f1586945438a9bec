#pragma once

#include <memory>
#include <QString>
#include <QStringList>

class QProcess;
class QTemporaryDir;

namespace kestrova::test {

// A key pair made with OpenSSH's ssh-keygen in `folder`: the private key file and, beside it,
// the public one (".pub"). An empty passphrase leaves the key unlocked; `bits` 0 takes the
// type's usual size.
QString MakeKeyPair(const QString& folder, const QString& name, const QString& type = "ed25519",
                    const QString& passphrase = {}, int bits = 0);
// The "SHA256:..." fingerprint of a public key file, as ssh-keygen -l prints it.
QString FingerprintOf(const QString& publicKeyFile);
// A public key file's key as a known-hosts line holds it: "ssh-ed25519 AAAA...".
QString PublicKeyOf(const QString& publicKeyFile);
// Known-hosts lines with their names hashed, as `ssh-keygen -H` writes them.
QByteArray HashedKnownHosts(const QByteArray& lines);

// A real OpenSSH server (Debian's openssh-server) on 127.0.0.1 and a free port, run as a plain
// process with a config, host key and authorized-keys file of its own, started by the
// constructor (which waits until it listens) and stopped by its process id in the destructor.
// It serves SFTP (internal-sftp) over the real file system; the login is the user running the
// test. Each connection is a process of its own, which stop() ends too.
class SshTestServer final {
public:
    // `authorizedKeys`: public key files whose keys may log in. With `passwords` the system's
    // users log in with their passwords as well (sshd checks them against the shadow file).
    // `hostKeyTypes`: the server's host keys by ssh-keygen's type names ("ed25519", "ecdsa",
    // "rsa"); the first is the one the key functions name when given no type. `refusedRequests`
    // are SFTP requests the server refuses, as internal-sftp's -P takes them
    // ("rename,posix-rename").
    explicit SshTestServer(const QStringList& authorizedKeys, bool passwords = false,
                           const QStringList& hostKeyTypes = {QStringLiteral("ed25519")},
                           const QString& refusedRequests = {});
    ~SshTestServer();
    SshTestServer(const SshTestServer&) = delete;
    SshTestServer& operator=(const SshTestServer&) = delete;

    bool isRunning() const;
    int port() const { return m_port; }
    // A host key of the server, as a known-hosts line names it and by its fingerprint.
    QString hostKeyFile(const QString& type = {}) const;
    QString hostKeyFingerprint(const QString& type = {}) const {
        return FingerprintOf(hostKeyFile(type) + ".pub");
    }
    // "[127.0.0.1]:port ssh-ed25519 AAAA...", with a line end.
    QString knownHostsLine(const QString& type = {}) const;
    // Ends the server and every connection at once, as a server that goes away.
    void stop();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_process;
    QStringList m_hostKeyTypes;
    int m_port = 0;
};

} // namespace kestrova::test
