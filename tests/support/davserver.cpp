/*
 * Starts one of three WebDAV servers by running davserver.py through a ScriptServer. The server
 * kind, served root, login and a private temporary folder for config, certificates and logs are
 * passed as command-line flags. When the test runs as root, the constructor first gets a system
 * test login, hands the root to it and passes its uid and gid. If no login can be had, it records
 * a test failure and leaves m_server null. isRunning, port and certificateAuthorityFile then
 * answer false, 0 and an empty string.
 */
#include "tests/support/davserver.h"

#include "tests/support/scriptserver.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace kestrova::test {

// Apache breaks out to the final return, so any value, even one outside the enum, gets a name.
QString DavTestServer::name(Kind kind) {
    switch (kind) {
    case Kind::Nginx:
        return QStringLiteral("nginx");
    case Kind::Rclone:
        return QStringLiteral("rclone");
    case Kind::Apache:
        break;
    }
    return QStringLiteral("apache");
}

// Each kind is looked for in its own way: nginx as an executable at a fixed prefix, rclone on
// PATH, and Apache by the presence of its DAV file-system module.
bool DavTestServer::isInstalled(Kind kind) {
    switch (kind) {
    case Kind::Nginx:
        return QFileInfo(QStringLiteral("/opt/kestrova-test-servers/webdav/usr/sbin/nginx"))
            .isExecutable();
    case Kind::Rclone:
        return !QStandardPaths::findExecutable(QStringLiteral("rclone")).isEmpty();
    case Kind::Apache:
        break;
    }
    return QFileInfo(QStringLiteral("/usr/lib/apache2/modules/mod_dav_fs.so")).exists();
}

DavTestServer::DavTestServer(const QString& root, Options options)
    : m_root(root), m_options(options) {
    QStringList arguments{QStringLiteral("--server"),   name(options.kind),
                          QStringLiteral("--root"),     root,
                          QStringLiteral("--user"),     user(),
                          QStringLiteral("--password"), password(),
                          QStringLiteral("--folder"),   m_folder.path()};
    // An effective user id of 0 means the test runs as root.
    if (::geteuid() == 0) {
        QString whyNot;
        m_login = PrepareSystemTestUser(&whyNot);
        if (!m_login) {
            ADD_FAILURE() << "no login to run the server as: " << whyNot.toStdString();
            return;
        }
        // The root is handed over before the server starts, so the login it runs as can serve and
        // write the files from the first request.
        giveToServer();
        arguments << QStringLiteral("--uid") << QString::number(m_login->uid)
                  << QStringLiteral("--gid") << QString::number(m_login->gid);
    }
    if (!options.https)
        arguments << QStringLiteral("--plain");
    if (options.refuseMoves)
        arguments << QStringLiteral("--no-move");
    if (options.digest)
        arguments << QStringLiteral("--digest");
    m_server = std::make_unique<ScriptServer>(QStringLiteral("davserver.py"), arguments);
}

DavTestServer::~DavTestServer() = default;

bool DavTestServer::isRunning() const {
    return m_server && m_server->isRunning();
}

int DavTestServer::port() const {
    return m_server ? m_server->port() : 0;
}

QString DavTestServer::certificateAuthorityFile() const {
    return m_server ? m_server->certificateAuthorityFile() : QString();
}

QString DavTestServer::address(const QString& folder) const {
    return QStringLiteral("%1://127.0.0.1:%2/%3")
        .arg(m_options.https ? QStringLiteral("davs") : QStringLiteral("dav"))
        .arg(port())
        .arg(folder);
}

// Does nothing when not run as root, since m_login is only set in the root branch of the
// constructor.
void DavTestServer::giveToServer() const {
    if (m_login)
        GiveToLogin(m_root, *m_login);
}

} // namespace kestrova::test
