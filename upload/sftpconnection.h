#pragma once

#include "upload/curlsupport.h"
#include "upload/hostkeys.h"
#include "upload/remoteconnection.h"

#include <array>
#include <memory>
#include <optional>

class QTemporaryFile;

namespace kestrova {

// The host of an "sftp://host" address ("host", "host:port" or "[v6]"), or nothing when the
// address is not an SFTP one.
std::optional<QString> SftpHostOf(const QString& address);

// One SSH connection to one server, through libcurl's SFTP on one easy handle driven through a
// multi handle, so that many requests share the connection and a stop request ends one at once.
//
// The server's host key is checked on every connection, before the password or key is sent: it
// must be the pinned one when a fingerprint is pinned, otherwise one that a known-hosts file
// holds for the server. A key not known yet is put to `trust`; a key that differs from the known
// one is refused, and so is a key that a known-hosts file marks as revoked. The server is asked
// for a key of a type already known for it, as OpenSSH asks.
//
// Paths that begin with "/" are absolute; others lie under the login folder.
class SftpConnection final : public RemoteConnection {
public:
    struct Settings {
        QString host; // as a URL authority: "name", "name:port" or "[v6]"
        int port = 0; // 0: the host's own or 22
        QString user;
        QString password;          // when there is no key file
        QString keyFile;           // a private key file to log in with instead of the password
        QString passphrase;        // the key file's, if a passphrase locks it
        QString pinnedFingerprint; // "SHA256:...": the server's key must have it
        QString userKnownHosts;
        QString ownKnownHosts; // where the keys the user trusts are added
        // Asked whether to trust a key not known yet; without it such a key is refused.
        std::function<bool(const HostKey& key)> trust;
        int timeoutSeconds = 300;
        int greetingSeconds = 30; // connecting, the key exchange and the login
    };

    explicit SftpConnection(Settings settings);
    ~SftpConnection() override;
    SftpConnection(const SftpConnection&) = delete;
    SftpConnection& operator=(const SftpConnection&) = delete;
    // False when the settings cannot make a server address.
    bool isUsable() const { return !m_baseUrl.isEmpty(); }

    void setStopSwitch(StopSwitch* stop) override;
    FtpOutcome logIn() override;
    QString loginFolder() const override;
    QString lastReply() const override { return m_lastError; }
    // A connection the server closed or refused at once (sshd's MaxStartups).
    bool refusedAsExtra(const FtpOutcome& outcome) const override;
    // A look at the folder itself: listing a missing one fails too, but costs more.
    FtpOutcome enterFolder(const QString& path) override;
    FtpOutcome makeFolder(const QString& path) override;
    FtpOutcome remove(const QString& path) override;
    FtpOutcome store(const QString& localPath, const QString& remotePath,
                     const ProgressSink& progress, bool checkSize) override;
    // SFTP's rename does not replace an existing file on OpenSSH's server (and libcurl has no
    // rename that does): a live file is moved aside first (see UploadJob).
    FtpOutcome rename(const QString& from, const QString& to) override;
    void hashSentFiles() override { m_hashSentFiles = true; }
    bool renameReplacesFiles() const override { return false; }
    std::optional<qint64> storedSize(const QString& path) override;
    QString fineStamp(const QString& path) override;
    FtpOutcome listFolder(const QString& folder, QByteArray& listing,
                          Detail detail = Detail::Stamps) override;
    void quit() override;

private:
    struct Request;

    FtpOutcome run(Request& request);
    FtpOutcome quote(const QList<QByteArray>& commands);
    FtpOutcome outcomeOf(int curlCode) const;
    QString loginRefusalMessage() const;
    QByteArray urlOf(const QString& remotePath) const;
    // libcurl's question about the server's key: 0 to go on, 1 to refuse (its own values).
    int checkHostKey(const QByteArray& blob);
    // The connection failed because the server has none of the key types known for it.
    bool lacksKnownKeyTypes(const FtpOutcome& outcome) const;

    Settings m_settings;
    QByteArray m_baseUrl;
    QString m_hostName;
    int m_port = 22;
    CurlSession m_curl;
    std::unique_ptr<QTemporaryFile> m_keyTypeHint; // the known-hosts file libcurl reads
    std::array<char, 256> m_errorText{};
    QString m_lastError;
    HostKeyCheck m_hostKeys;
    bool m_connected = false;
    bool m_hashSentFiles = false;
};

} // namespace kestrova
