/*
 * Starts a real FTP server for a test by handing its kind, root, login, security, session limit
 * and work folder to realftpserver.py through ScriptServer, which waits until the script reports
 * READY. The accessors only forward to that ScriptServer, so the port and certificate file are the
 * ones the script printed. They stay 0 and empty when it never came up.
 */
#include "tests/support/realftpserver.h"

#include "tests/support/scriptserver.h"
#include "tests/support/systemuser.h"

#include <gtest/gtest.h>
#include <QFileInfo>

namespace kestrova::test {

namespace {

// Prefix for every program path below, e.g. ProFtpd gives
// "/opt/kestrova-test-servers/usr/sbin/proftpd".
const QString kServers = QStringLiteral("/opt/kestrova-test-servers");

QString programOf(RealFtpServer::Kind kind) {
    switch (kind) {
    case RealFtpServer::Kind::ProFtpd:
        return kServers + QStringLiteral("/usr/sbin/proftpd");
    case RealFtpServer::Kind::PureFtpd:
        return kServers + QStringLiteral("/usr/sbin/pure-ftpd");
    case RealFtpServer::Kind::Vsftpd:
        // Vsftpd leaves the switch, so the one return after it covers that kind and any value
        // outside the enum.
        break;
    }
    return kServers + QStringLiteral("/usr/sbin/vsftpd");
}

} // namespace

QString RealFtpServer::name(Kind kind) {
    switch (kind) {
    case Kind::ProFtpd:
        return QStringLiteral("proftpd");
    case Kind::PureFtpd:
        return QStringLiteral("pure-ftpd");
    case Kind::Vsftpd:
        // Same pattern as programOf: Vsftpd and any other value end at the "vsftpd" return after
        // the switch.
        break;
    }
    return QStringLiteral("vsftpd");
}

bool RealFtpServer::isInstalled(Kind kind) {
    return QFileInfo(programOf(kind)).isExecutable();
}

RealFtpServer::RealFtpServer(const QString& root, const SystemTestUser& login, Options options) {
    // The root is handed to the login before the script starts, because the server is told to run
    // with that login's uid and gid.
    GiveToLogin(root, login);
    QStringList arguments{QStringLiteral("--server"),        name(options.kind),
                          QStringLiteral("--root"),          root,
                          QStringLiteral("--user"),          login.name,
                          QStringLiteral("--password"),      login.password,
                          QStringLiteral("--uid"),           QString::number(login.uid),
                          QStringLiteral("--gid"),           QString::number(login.gid),
                          QStringLiteral("--security"),      ScriptArgument(options.security),
                          QStringLiteral("--session-limit"), QString::number(options.sessionLimit),
                          QStringLiteral("--folder"),        m_folder.path()};
    // The flag is passed only when renames must be refused; without it the script gets no rename
    // argument at all.
    if (options.refuseRenames)
        arguments << QStringLiteral("--no-rename");
    m_server = std::make_unique<ScriptServer>(QStringLiteral("realftpserver.py"), arguments);
}

RealFtpServer::~RealFtpServer() = default;

bool RealFtpServer::isRunning() const {
    return m_server->isRunning();
}

int RealFtpServer::port() const {
    return m_server->port();
}

QString RealFtpServer::certificateAuthorityFile() const {
    return m_server->certificateAuthorityFile();
}

} // namespace kestrova::test
