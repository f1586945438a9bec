#include "tests/support/ftpserver.h"

#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace kestrova::test {

namespace {

// Debian's own interpreter carries python3-pyftpdlib; a python3 earlier on PATH (a virtual
// environment, pyenv) may not.
QString pythonProgram() {
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFileInfo(system).isExecutable() ? system : QStringLiteral("python3");
}

QString securityArgument(FtpTestServer::Security security) {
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
    case FtpTestServer::Mode::ListOnly:
        return QStringLiteral("list-only");
    case FtpTestServer::Mode::Normal:
        break;
    }
    return QStringLiteral("normal");
}

} // namespace

bool StartScriptServer(QProcess& process, const QStringList& arguments,
                       const std::function<void(const QString& line)>& onLine) {
    process.setProgram(pythonProgram());
    process.setArguments(arguments);
    // The server's log goes to the test's own error output, so a failing test shows it.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start the test server: " << process.errorString().toStdString();
        return false;
    }
    // The script prints what the test needs to know and then READY once it listens.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (!process.canReadLine() && !process.waitForReadyRead(500)) {
            if (process.state() != QProcess::Running)
                break;
            continue;
        }
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (line == QLatin1String("READY"))
                return true;
            onLine(line);
        }
    }
    return false;
}

FtpTestServer::FtpTestServer(const QString& root) : FtpTestServer(root, Options{}) {}

FtpTestServer::FtpTestServer(const QString& root, Options options)
    : m_certificates(std::make_unique<QTemporaryDir>()), m_process(std::make_unique<QProcess>()) {
    const bool ready = StartScriptServer(
        *m_process,
        {sourceFolder() + QStringLiteral("/tests/support/ftpserver.py"), QStringLiteral("--root"),
         root, QStringLiteral("--user"), options.user, QStringLiteral("--password"),
         options.password, QStringLiteral("--security"), securityArgument(options.security),
         QStringLiteral("--mode"), modeArgument(options.mode), QStringLiteral("--delay-ms"),
         QString::number(options.replyDelayMs), QStringLiteral("--max-connections-per-ip"),
         QString::number(options.maxConnectionsPerAddress), QStringLiteral("--certificates"),
         m_certificates->path()},
        [this](const QString& line) {
            if (line.startsWith(QLatin1String("PORT ")))
                m_port = line.mid(5).toInt();
            else if (line.startsWith(QLatin1String("CA ")))
                m_caFile = line.mid(3);
        });
    if (ready)
        return;
    ADD_FAILURE() << "the FTP test server did not come up";
    stop();
}

FtpTestServer::~FtpTestServer() {
    stop();
}

bool FtpTestServer::isRunning() const {
    return m_process->state() == QProcess::Running && m_port != 0;
}

void FtpTestServer::stop() {
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Killed outright: the server goes away at once, mid-transfer, as a crashed one would.
    m_process->kill();
    m_process->waitForFinished(10000);
}

} // namespace kestrova::test
