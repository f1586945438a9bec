#pragma once

#include "tests/support/ftpserver.h"

#include <memory>
#include <QString>
#include <QTemporaryDir>

namespace kestrova::test {

class ScriptServer;
struct SystemTestUser;

// One of the FTP servers that web hosts run, as a plain process on 127.0.0.1 with a config of its
// own (see realftpserver.py), serving `root` to the system's test login; the root is given to
// that login. The servers come from the folder scripts/install-deps unpacks them into.
class RealFtpServer final {
public:
    enum class Kind { Vsftpd, ProFtpd, PureFtpd };
    struct Options {
        Kind kind = Kind::Vsftpd;
        FtpTestServer::Security security = FtpTestServer::Security::Plain;
        // Sessions at once from one address (0: the server's own limit); beyond it vsftpd and
        // Pure-FTPd answer 421 and ProFTPD closes the connection unanswered.
        int sessionLimit = 0;
        // Every rename refused, as some hosts configure their servers.
        bool refuseRenames = false;
    };

    RealFtpServer(const QString& root, const SystemTestUser& login, Options options);
    ~RealFtpServer();
    RealFtpServer(const RealFtpServer&) = delete;
    RealFtpServer& operator=(const RealFtpServer&) = delete;

    bool isRunning() const;
    int port() const;
    QString certificateAuthorityFile() const;

    static QString name(Kind kind);
    // Whether the server's program is where the tests look for it.
    static bool isInstalled(Kind kind);

private:
    QTemporaryDir m_folder; // config, certificates, logs
    std::unique_ptr<ScriptServer> m_server;
};

} // namespace kestrova::test
