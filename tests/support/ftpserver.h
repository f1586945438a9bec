#pragma once

#include <memory>
#include <QString>

class QTemporaryDir;

namespace kestrova::test {

class ScriptServer;

// A real FTP server (Debian's python3-pyftpdlib) on 127.0.0.1 and a free port from 40000 to 59999
// (above the old 16-bit limit of the port box), serving `root`, started by the constructor (which
// waits until it accepts connections) and stopped by its process id in the destructor. Passive mode
// only; the user has every right in `root`.
//
// A refused folder: a folder named "refused" directly under `root` (make it in the test) accepts
// no writes, neither files nor new folders; listing, changing into it and reading still work.
//
// The TLS modes require TLS on both the control and the data connection, with a certificate for
// 127.0.0.1 signed by a throwaway certificate authority made at start.
class FtpTestServer final {
public:
    enum class Security { Plain, ExplicitTls, ImplicitTls };
    // How the server misbehaves, as some real servers do (see ftpserver.py).
    enum class Mode {
        Normal,
        Silent,
        ShortStore,
        MixedCwd,
        NoSize,
        SlowStore,
        ListOnly,
        HiddenFiles,
        ShortStoreNoSize,
        NoRename,
        NoRenameOver,
        CaseInsensitive,
        HiddenDotFiles,
        NoListing,
        EndlessListing,
        EndlessStat,
        PassingRefusal
    };
    struct Options {
        QString user = QStringLiteral("tester");
        QString password = QStringLiteral("secret");
        Security security = Security::Plain;
        Mode mode = Mode::Normal;
        // Every reply on the control connection (the greeting too) is held this long, as a
        // distant host's replies arrive; data connections are not held. Plain FTP only.
        int replyDelayMs = 0;
        // A control connection beyond this many from one address is answered "421 Too many
        // connections", as on shared hosts; 0 for no limit.
        int maxConnectionsPerAddress = 0;
    };

    // Two constructors rather than a default argument: a nested struct's member initializers
    // cannot serve as a default argument inside its own class.
    explicit FtpTestServer(const QString& root);
    FtpTestServer(const QString& root, Options options);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    bool isRunning() const;
    int port() const;
    // The PEM certificate of the server's own certificate authority (TLS modes), for
    // FTP::setCertificateAuthorityFile.
    QString certificateAuthorityFile() const;
    // Ends the server at once (for tests of a server that goes away).
    void stop();

private:
    std::unique_ptr<QTemporaryDir> m_certificates;
    std::unique_ptr<ScriptServer> m_server;
};

// How a test server script is told the security: "plain", "explicit" or "implicit".
QString ScriptArgument(FtpTestServer::Security security);

} // namespace kestrova::test
