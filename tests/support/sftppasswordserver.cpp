/*
 * Starts the password-login SFTP script from the checkout as a child process, takes the port and
 * host key fingerprint from the lines it prints while starting, and kills that process when the
 * object goes away.
 */
#include "tests/support/sftppasswordserver.h"

#include "tests/support/ftpserver.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QProcess>

namespace kestrova::test {

PasswordSftpServer::PasswordSftpServer(const QString& root, const QString& user,
                                       const QString& password)
    : m_process(std::make_unique<QProcess>()) {
    const bool ready =
        StartScriptServer(*m_process,
                          {sourceFolder() + QStringLiteral("/tests/support/sftppasswordserver.py"),
                           "--root", root, "--user", user, "--password", password},
                          [this](const QString& line) {
                              // A line such as "PORT 40123" sets the port to 40123, and
                              // "FINGERPRINT x" keeps everything after its 12-character prefix.
                              if (line.startsWith(QLatin1String("PORT ")))
                                  m_port = line.mid(5).toInt();
                              else if (line.startsWith(QLatin1String("FINGERPRINT ")))
                                  m_fingerprint = line.mid(12);
                          });
    if (!ready)
        ADD_FAILURE() << "the SFTP password server did not come up";
}

PasswordSftpServer::~PasswordSftpServer() {
    m_process->kill();
    m_process->waitForFinished(10000);
}

bool PasswordSftpServer::isRunning() const {
    // A port of 0 means the script never reported one, so a live process alone does not count.
    return m_process->state() == QProcess::Running && m_port != 0;
}

} // namespace kestrova::test
