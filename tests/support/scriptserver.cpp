#include "tests/support/scriptserver.h"

#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

namespace kestrova::test {

namespace {

// Debian's own interpreter carries the packages the scripts use (python3-pyftpdlib); a python3
// earlier on PATH (a virtual environment, pyenv) may not.
QString pythonProgram() {
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFileInfo(system).isExecutable() ? system : QStringLiteral("python3");
}

} // namespace

ScriptServer::ScriptServer(const QString& script, const QStringList& arguments)
    : m_process(std::make_unique<QProcess>()) {
    m_process->setProgram(pythonProgram());
    m_process->setArguments(
        QStringList{sourceFolder() + QStringLiteral("/tests/support/") + script} + arguments);
    // The server's log goes to the test's own error output, so a failing test shows it.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start();
    if (!m_process->waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start " << script.toStdString() << ": "
                      << m_process->errorString().toStdString();
        return;
    }
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (!m_process->canReadLine() && !m_process->waitForReadyRead(500)) {
            if (m_process->state() != QProcess::Running)
                break;
            continue;
        }
        while (m_process->canReadLine()) {
            const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
            if (line.startsWith(QLatin1String("PORT ")))
                m_port = line.mid(5).toInt();
            else if (line.startsWith(QLatin1String("CA ")))
                m_caFile = line.mid(3);
            else if (line == QLatin1String("READY"))
                return;
        }
    }
    ADD_FAILURE() << "the test server of " << script.toStdString() << " did not come up";
    stop();
}

ScriptServer::~ScriptServer() {
    stop();
}

bool ScriptServer::isRunning() const {
    return m_process->state() == QProcess::Running && m_port != 0;
}

void ScriptServer::stop() {
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Asked first, so that a script can take down the processes its server forked; then forced.
    m_process->terminate();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
}

} // namespace kestrova::test
