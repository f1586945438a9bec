#pragma once

#include <functional>
#include <QString>

class QObject;

namespace kestrova {

// The desktop's keyring (the Secret Service of GNOME Keyring or KeePassXC, or KWallet), where
// Kestrova keeps remembered passwords under the service "Kestrova" so that the user can see and
// remove them with the desktop's own tools. Every call answers once on the calling thread,
// mostly later from its event loop (a keyring that is not there may answer at once); the answer
// is dropped when `context` is gone by then.
class Keyring final {
public:
    enum class Outcome {
        Done,        // read, written or removed
        Missing,     // no entry under the key (a removal counts this as done)
        Unreachable, // no session bus, no keyring, a locked keyring, or the user said no
    };
    struct Answer {
        Outcome outcome;
        QString secret; // of a read that was done
    };
    using Reply = std::function<void(const Answer&)>;

    static void read(const QString& key, QObject* context, Reply reply);
    static void write(const QString& key, const QString& secret, QObject* context, Reply reply);
    static void remove(const QString& key, QObject* context, Reply reply);
};

// The key of a server's secret: its connection kind, user, host and port, as
// "sftp://user@host:22". `address` is what the user gives as the server: a bare host name is plain
// FTP, "kind://host" names the kind; port 0 is the kind's standard port, so that a server named
// with or without it finds the same entry.
QString ServerSecretKey(const QString& address, int port, const QString& user);
// The key of a key file's passphrase: the file, as "file:///home/me/.ssh/id_ed25519".
QString KeyFileSecretKey(const QString& keyFile);

} // namespace kestrova
