#pragma once

#include "storage/result.h"

#include <optional>
#include <QByteArray>
#include <QMetaType>
#include <QString>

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
    // The key as a line of a known-hosts file: the server's name as OpenSSH writes it (the bare
    // name on the standard port, "[name]:port" on another), the type and the Base64 key.
    QByteArray knownHostsLine() const;
};

// The keys known for servers, from known-hosts files read as OpenSSH reads them: the user's own
// ~/.ssh/known_hosts and Kestrova's file, where the keys the user trusts are added. Files that
// are missing are taken as empty, and lines that cannot be read are passed over.
//
// A line names its servers by patterns ("*" and "?" wildcards, "!" to leave a name out) or by a
// hashed name ("|1|salt|hash"); a server on a port other than 22 is named "[name]:port", so a
// key known for port 22 is not known for another port. A line marked "@revoked" says its key
// must never be accepted; one marked "@cert-authority" names a key that signs host
// certificates, not a host key.
class KnownHosts final {
public:
    KnownHosts(QString userFile, QString ownFile);
    // The user's own file: ~/.ssh/known_hosts.
    static QString userFile();

    enum class Verdict { Known, Changed, Unknown, Revoked };
    struct Check {
        Verdict verdict = Verdict::Unknown;
        QString knownFingerprint; // Changed: the key known before
        QString file;             // Changed, Revoked: the file that holds the line
    };
    // Revoked when a file marks this key as revoked for the server; otherwise Known when a file
    // holds it for the server, Changed when one holds another key of the same type for it.
    Check check(const HostKey& key) const;
    // Of the keys known for the server, one of the type to ask the server for: the first type
    // known for it in OpenSSH's order (ed25519, then ECDSA, then RSA). Nothing when no key of
    // these types is known.
    std::optional<HostKey> preferredKey(const QString& host, int port) const;
    // Adds the key to Kestrova's file; the failure says, for the user, why it cannot be written.
    Result<void> trust(const HostKey& key) const;

private:
    QString m_userFile;
    QString m_ownFile;
};

// The decision on the key a server shows when a connection opens, taken before any password or
// key is sent: with a pinned fingerprint the key must have it; otherwise a known-hosts file must
// hold it for the server. A key that differs from the one known is refused, and so is a key that
// a known-hosts file marks as revoked, even when it is the pinned one. A key not known yet is
// refused too: the caller may put it to the user, with no connection open, and try again.
class HostKeyCheck final {
public:
    enum class Refusal { None, Unknown, Changed, NotPinned, Revoked };

    HostKeyCheck(KnownHosts known, QString pinnedFingerprint);
    // Whether the connection may go on with `key`.
    bool admits(const HostKey& key);
    // Before another connection: no key refused yet.
    void forget() { m_refusal = Refusal::None; }
    Refusal refusal() const { return m_refusal; }
    const HostKey& seenKey() const { return m_seen; }
    // Why the last key was refused, in plain words; empty when it was not.
    QString refusalMessage() const;

private:
    KnownHosts m_known;
    QString m_pinned;
    HostKey m_seen;
    KnownHosts::Check m_check;
    Refusal m_refusal = Refusal::None;
};

} // namespace kestrova

Q_DECLARE_METATYPE(kestrova::HostKey)
