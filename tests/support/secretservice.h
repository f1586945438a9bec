#pragma once

#include <memory>
#include <optional>
#include <QProcessEnvironment>
#include <QString>

class QProcess;
class QTemporaryDir;

namespace kestrova::test {

// A private session bus (dbus-daemon) with GNOME Keyring's Secret Service on it, started by the
// constructor for this test process and the programs it starts, and stopped by their process ids
// in the destructor. The keyring's HOME and XDG folders lie in a temporary folder; no prompt can
// reach a display. A Locked keyring has its collection made, then the daemon started again
// without unlocking it, as after a login that did not unlock it.
class SecretServiceSession final {
public:
    enum class Collection { Unlocked, Locked };
    explicit SecretServiceSession(Collection collection = Collection::Unlocked);
    ~SecretServiceSession();
    SecretServiceSession(const SecretServiceSession&) = delete;
    SecretServiceSession& operator=(const SecretServiceSession&) = delete;

    // Why the session could not be started (the test is skipped with it); empty when it runs.
    const QString& problem() const { return m_problem; }
    // What Kestrova's entry under `key` holds, as secret-tool finds it; nothing without one.
    std::optional<QString> lookup(const QString& key) const;
    // Stores a secret under Kestrova's `key` with secret-tool, as the upload window would.
    bool store(const QString& key, const QString& secret) const;

private:
    bool startBus();
    bool startKeyring(bool unlock);
    void stopKeyring();
    int secretTool(const QStringList& arguments, const QByteArray& input, QByteArray* out) const;

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_keyring;
    QProcessEnvironment m_environment;
    QString m_problem;
};

// A session bus address where no bus is, as on a computer without one: the desktop's keyring
// cannot be reached there, and the user's real one is never touched.
QString NoSessionBusAddress();
// Points this process, and the programs it starts, at that address.
void WithoutSessionBus();

} // namespace kestrova::test
