#pragma once

#include <memory>
#include <QString>

class QProcess;

namespace kestrova::test {

// An SFTP server with password login (sftppasswordserver.py, Debian's python3-asyncssh) on
// 127.0.0.1 and a free port, serving `root` as its "/", started by the constructor (which waits
// until it accepts connections) and stopped by its process id in the destructor. OpenSSH's sshd
// checks passwords against the system's users only; this one takes a user of its own.
class PasswordSftpServer final {
public:
    PasswordSftpServer(const QString& root, const QString& user, const QString& password);
    ~PasswordSftpServer();
    PasswordSftpServer(const PasswordSftpServer&) = delete;
    PasswordSftpServer& operator=(const PasswordSftpServer&) = delete;

    bool isRunning() const;
    int port() const { return m_port; }
    QString hostKeyFingerprint() const { return m_fingerprint; }

private:
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_fingerprint;
};

} // namespace kestrova::test
