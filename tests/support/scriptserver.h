#pragma once

#include <memory>
#include <QString>
#include <QStringList>

class QProcess;

namespace kestrova::test {

// A test server run by one of the Python scripts in this folder. The script prints "PORT <n>",
// "CA <file>" where the server speaks TLS, then "READY" once it accepts connections; it ends when
// its standard input closes, so a test that crashes leaves no server behind. The constructor waits
// for READY; the destructor kills the script.
class ScriptServer final {
public:
    ScriptServer(const QString& script, const QStringList& arguments);
    ~ScriptServer();
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    bool isRunning() const;
    int port() const { return m_port; }
    QString certificateAuthorityFile() const { return m_caFile; }
    // Ends the server at once, mid-transfer, as a crashed one would.
    void stop();

private:
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_caFile;
};

} // namespace kestrova::test
