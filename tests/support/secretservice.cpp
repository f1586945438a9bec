/*
 * Builds a private Secret Service for a test from a dbus-daemon and a gnome-keyring-daemon. Both
 * run with an environment whose HOME and XDG folders lie in a temporary folder, and secret-tool
 * runs in that same environment to read and write entries. The constructor checks the programs,
 * starts the bus, publishes its address both in this process and in m_environment, then starts the
 * keyring. Any failure stops the steps and leaves its reason in m_problem. The free functions at
 * the end instead point the process at an address with no bus.
 */
#include "tests/support/secretservice.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#undef signals // a member of GIO's structures bears Qt's keyword
#include <gio/gio.h>

namespace kestrova::test {

namespace {

const QByteArray kBusVariable = "DBUS_SESSION_BUS_ADDRESS";
const QString kService = QStringLiteral("Kestrova");
const QByteArray kCollectionPassword = "kestrova-test";

// Whether the keyring's name is on the bus; `bus` is this process's own connection.
bool secretServiceOnBus(GDBusConnection* bus) {
    // NameHasOwner asks the bus itself whether the name is taken. The call waits at most 2
    // seconds, and a null reply, as when the bus is gone, counts as not there.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (!reply)
        return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

} // namespace

SecretServiceSession::SecretServiceSession(Collection collection)
    : m_home(std::make_unique<QTemporaryDir>()) {
    // The first missing program sets the problem and returns before any process starts, so m_bus
    // and m_keyring stay empty.
    for (const char* program : {"dbus-daemon", "gnome-keyring-daemon", "secret-tool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            m_problem = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program));
            return;
        }
    m_environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder :
         {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = m_home->filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        // Owner-only access, as the XDG base directory rules require of XDG_RUNTIME_DIR.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment.insert(QString::fromLatin1(folder), path);
    }
    // A prompt to unlock the keyring must fail, not wait for someone at a screen.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"})
        m_environment.remove(QString::fromLatin1(variable));
    if (!startBus())
        return;
    if (!startKeyring(true))
        return;
    // Starting unlocked first makes the collection with the known password, and the restart
    // without --unlock leaves it locked. A failed restart only sets m_problem.
    if (collection == Collection::Locked) {
        stopKeyring();
        startKeyring(false);
    }
}

SecretServiceSession::~SecretServiceSession() {
    // The keyring goes first, while the bus it sits on still runs. The variable is unset so later
    // code in this process does not reach the dead bus.
    stopKeyring();
    if (m_bus) {
        m_bus->kill();
        m_bus->waitForFinished();
        qunsetenv(kBusVariable);
    }
}

bool SecretServiceSession::startBus() {
    m_bus = std::make_unique<QProcess>();
    m_bus->setProcessEnvironment(m_environment);
    // --print-address=1 writes the bus address as one line on standard output.
    m_bus->start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address=1")});
    QByteArray address;
    const QDeadlineTimer deadline(10000);
    // Output is gathered until a full line arrives, 10 seconds pass or the daemon exits.
    while (!address.contains('\n') && !deadline.hasExpired() &&
           m_bus->state() != QProcess::NotRunning) {
        m_bus->waitForReadyRead(200);
        address += m_bus->readAllStandardOutput();
    }
    if (!address.contains('\n')) {
        m_problem = QStringLiteral("no session bus could be started: ") +
                    QString::fromLocal8Bit(m_bus->readAllStandardError());
        return false;
    }
    address = address.trimmed();
    // Set before g_bus_get_sync, since GLib reads this variable to make the process's session
    // connection. m_environment carries the address to the keyring and to secret-tool.
    qputenv(kBusVariable, address);
    m_environment.insert(QString::fromLatin1(kBusVariable), QString::fromLatin1(address));
    // The bus is stopped while this process lives: its connection must not end the process then.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) {
        m_problem = QStringLiteral("the session bus at %1 cannot be reached")
                        .arg(QString::fromLatin1(address));
        return false;
    }
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    g_object_unref(bus); // GLib keeps the one session connection for the process
    return true;
}

bool SecretServiceSession::startKeyring(bool unlock) {
    m_keyring = std::make_unique<QProcess>();
    m_keyring->setProcessEnvironment(m_environment);
    QStringList arguments{QStringLiteral("--foreground"), QStringLiteral("--components=secrets")};
    // With --unlock the daemon reads the collection password from standard input. Closing the
    // channel afterwards ends that input, and without --unlock it is closed empty.
    if (unlock)
        arguments << QStringLiteral("--unlock");
    m_keyring->start(QStringLiteral("gnome-keyring-daemon"), arguments);
    m_keyring->waitForStarted();
    if (unlock) {
        m_keyring->write(kCollectionPassword);
        m_keyring->waitForBytesWritten();
    }
    m_keyring->closeWriteChannel();
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    const QDeadlineTimer deadline(10000);
    bool ready = false;
    // Polled every 50 ms for up to 10 seconds, stopping early when the daemon exits.
    while (!(ready = secretServiceOnBus(bus)) && !deadline.hasExpired() &&
           m_keyring->state() != QProcess::NotRunning)
        QThread::msleep(50);
    g_object_unref(bus);
    if (!ready)
        m_problem = QStringLiteral("gnome-keyring-daemon did not start: ") +
                    QString::fromLocal8Bit(m_keyring->readAllStandardError());
    return ready;
}

void SecretServiceSession::stopKeyring() {
    if (!m_keyring)
        return;
    m_keyring->terminate();
    if (!m_keyring->waitForFinished(5000)) {
        m_keyring->kill();
        m_keyring->waitForFinished();
    }
    // Reset, so a second call returns at once and startKeyring always makes a new process.
    m_keyring.reset();
}

int SecretServiceSession::secretTool(const QStringList& arguments, const QByteArray& input,
                                     QByteArray* out) const {
    QProcess tool;
    tool.setProcessEnvironment(m_environment);
    tool.start(QStringLiteral("secret-tool"), arguments);
    tool.waitForStarted();
    tool.write(input);
    tool.closeWriteChannel();
    tool.waitForFinished(10000);
    if (out)
        *out = tool.readAllStandardOutput();
    // A crash gives -1, so only a clean exit code of 0 counts as success in lookup and store.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

std::optional<QString> SecretServiceSession::lookup(const QString& key) const {
    QByteArray out;
    // Entries are found by the attributes server=Kestrova and user=key, the same pair that store
    // writes.
    if (secretTool({QStringLiteral("lookup"), QStringLiteral("server"), kService,
                    QStringLiteral("user"), key},
                   {}, &out) != 0)
        return std::nullopt;
    return QString::fromUtf8(out);
}

bool SecretServiceSession::store(const QString& key, const QString& secret) const {
    // The secret goes in UTF-8 on standard input, not as an argument.
    return secretTool({QStringLiteral("store"), QStringLiteral("--label=Kestrova test"),
                       QStringLiteral("server"), kService, QStringLiteral("user"), key,
                       QStringLiteral("type"), QStringLiteral("plaintext")},
                      secret.toUtf8(), nullptr) == 0;
}

QString NoSessionBusAddress() {
    // A socket path in a folder the code here never creates, so connecting to it fails.
    return QStringLiteral("unix:path=") + QDir::tempPath() +
           QStringLiteral("/kestrova-no-session-bus/bus");
}

void WithoutSessionBus() {
    // Only this process's environment changes; programs it starts afterwards inherit it.
    qputenv(kBusVariable, NoSessionBusAddress().toLocal8Bit());
}

} // namespace kestrova::test
