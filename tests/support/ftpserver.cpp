/*
 * Runs ftpserver.py through a ScriptServer and forwards questions about it. The constructor turns
 * Options into the script's command-line flags, mapping Mode and Security to the words the script
 * takes and numbers to decimal text. It also passes a temporary folder for the certificates.
 * m_certificates is built before m_server in the initializer list, so its path exists when the
 * argument list is made. The server object is created unconditionally, so the accessors and stop
 * call it without a null check.
 */
#include "tests/support/ftpserver.h"

#include "tests/support/scriptserver.h"

#include <QTemporaryDir>

namespace kestrova::test {

namespace {

// The returned word follows --mode on the script's command line. Normal breaks out to the final
// return, which also covers any value outside the enum.
QString modeArgument(FtpTestServer::Mode mode) {
    switch (mode) {
    case FtpTestServer::Mode::Silent:
        return QStringLiteral("silent");
    case FtpTestServer::Mode::ShortStore:
        return QStringLiteral("short-store");
    case FtpTestServer::Mode::MixedCwd:
        return QStringLiteral("mixed-cwd");
    case FtpTestServer::Mode::NoSize:
        return QStringLiteral("no-size");
    case FtpTestServer::Mode::SlowStore:
        return QStringLiteral("slow-store");
    case FtpTestServer::Mode::HiddenFiles:
        return QStringLiteral("hidden-files");
    case FtpTestServer::Mode::ListOnly:
        return QStringLiteral("list-only");
    case FtpTestServer::Mode::ShortStoreNoSize:
        return QStringLiteral("short-store-no-size");
    case FtpTestServer::Mode::NoRename:
        return QStringLiteral("no-rename");
    case FtpTestServer::Mode::NoRenameOver:
        return QStringLiteral("no-rename-over");
    case FtpTestServer::Mode::CaseInsensitive:
        return QStringLiteral("case-insensitive");
    case FtpTestServer::Mode::HiddenDotFiles:
        return QStringLiteral("hidden-dot-files");
    case FtpTestServer::Mode::NoListing:
        return QStringLiteral("no-listing");
    case FtpTestServer::Mode::EndlessListing:
        return QStringLiteral("endless-listing");
    case FtpTestServer::Mode::EndlessStat:
        return QStringLiteral("endless-stat");
    case FtpTestServer::Mode::PassingRefusal:
        return QStringLiteral("passing-refusal");
    case FtpTestServer::Mode::Normal:
        break;
    }
    return QStringLiteral("normal");
}

} // namespace

// Kept outside the unnamed namespace and declared in the header so other test servers can tell
// their scripts the security in the same words. Plain falls through to the final return.
QString ScriptArgument(FtpTestServer::Security security) {
    switch (security) {
    case FtpTestServer::Security::ExplicitTls:
        return QStringLiteral("explicit");
    case FtpTestServer::Security::ImplicitTls:
        return QStringLiteral("implicit");
    case FtpTestServer::Security::Plain:
        break;
    }
    return QStringLiteral("plain");
}

// Delegates to the full constructor with default Options, since a default argument cannot be used
// here.
FtpTestServer::FtpTestServer(const QString& root) : FtpTestServer(root, Options{}) {}

// Zero for the reply delay or the connection limit goes to the script as "0", meaning no delay and
// no limit.
FtpTestServer::FtpTestServer(const QString& root, Options options)
    : m_certificates(std::make_unique<QTemporaryDir>()),
      m_server(std::make_unique<ScriptServer>(
          QStringLiteral("ftpserver.py"),
          QStringList{QStringLiteral("--root"), root, QStringLiteral("--user"), options.user,
                      QStringLiteral("--password"), options.password, QStringLiteral("--security"),
                      ScriptArgument(options.security), QStringLiteral("--mode"),
                      modeArgument(options.mode), QStringLiteral("--delay-ms"),
                      QString::number(options.replyDelayMs),
                      QStringLiteral("--max-connections-per-ip"),
                      QString::number(options.maxConnectionsPerAddress),
                      QStringLiteral("--certificates"), m_certificates->path()})) {}

FtpTestServer::~FtpTestServer() = default;

bool FtpTestServer::isRunning() const {
    return m_server->isRunning();
}

int FtpTestServer::port() const {
    return m_server->port();
}

QString FtpTestServer::certificateAuthorityFile() const {
    return m_server->certificateAuthorityFile();
}

// Forwards to ScriptServer::stop.
void FtpTestServer::stop() {
    m_server->stop();
}

} // namespace kestrova::test
