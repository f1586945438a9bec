#pragma once

#include "tests/support/systemuser.h"

#include <memory>
#include <optional>
#include <QString>
#include <QTemporaryDir>

namespace kestrova::test {

class ScriptServer;

// One of the WebDAV servers hosts run, as a plain process on 127.0.0.1 with a config of its own
// (see davserver.py), serving `root` with a login of its own ("tester"). Run as root, the server
// runs as the system's test login, which is given `root`; otherwise as the user running the test.
class DavTestServer final {
public:
    enum class Kind { Apache, Nginx, Rclone };
    struct Options {
        Kind kind = Kind::Apache;
        bool https = true;
        // MOVE (and COPY) refused, as some hosts configure their servers (Apache, nginx).
        bool refuseMoves = false;
        bool digest = false; // the login by digest rather than basic authentication (Apache)
    };

    DavTestServer(const QString& root, Options options);
    ~DavTestServer();
    DavTestServer(const DavTestServer&) = delete;
    DavTestServer& operator=(const DavTestServer&) = delete;

    bool isRunning() const;
    int port() const;
    QString certificateAuthorityFile() const;
    static QString user() { return QStringLiteral("tester"); }
    static QString password() { return QStringLiteral("dav-secret"); }
    // "davs://127.0.0.1:PORT/folder" ("dav://" over plain HTTP).
    QString address(const QString& folder = {}) const;
    // As root: the files the test wrote since the start go to the login the server runs as.
    void giveToServer() const;

    static QString name(Kind kind);
    // Whether the server's program is where the tests look for it.
    static bool isInstalled(Kind kind);

private:
    QString m_root;
    Options m_options;
    std::optional<SystemTestUser> m_login;
    QTemporaryDir m_folder; // config, certificates, logs
    std::unique_ptr<ScriptServer> m_server;
};

} // namespace kestrova::test
