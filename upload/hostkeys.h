#pragma once

#include "storage/result.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace kestrova {

// A server's SSH host key as the server showed it.
struct HostKey {
    QString host;
    int port = 22;
    QByteArray blob; // the key in SSH's wire form, which names its type first

    // "ssh-ed25519", "ssh-rsa", "ecdsa-sha2-nistp256"...; empty when the blob names none.
    QString type() const;
    // "SHA256:" and the unpadded Base64 of the blob's SHA-256, as `ssh-keygen -l` prints it.
    QString fingerprint() const;
};

// The fingerprint of a key given in Base64, as a known-hosts line holds it.
QString FingerprintOfBase64Key(const QByteArray& base64);

// The keys known for servers, from known-hosts files in OpenSSH's form (plain and hashed names,
// "[host]:port" for other ports): the user's own ~/.ssh/known_hosts and Kestrova's file, where
// the keys the user trusts are added. Files that are missing are taken as empty.
class KnownHosts final {
public:
    KnownHosts(QString userFile, QString ownFile);
    // The user's own file: ~/.ssh/known_hosts.
    static QString userFile();

    enum class Verdict { Known, Changed, Unknown };
    struct Check {
        Verdict verdict = Verdict::Unknown;
        QString knownFingerprint; // Changed: the key known before
        QString file;             // Changed: the file that holds it
    };
    // Known when a file holds this key for the server; Changed when one holds another key of
    // the same type for it and none this one.
    Check check(const HostKey& key) const;
    // Adds the key to Kestrova's file; the failure says why it cannot be written.
    Result<void> trust(const HostKey& key) const;

private:
    QString m_userFile;
    QString m_ownFile;
};

} // namespace kestrova

Q_DECLARE_METATYPE(kestrova::HostKey)
