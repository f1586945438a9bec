#pragma once

#include "upload/remoteconnection.h"

#include <array>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

using CURL = void;
using CURLM = void;

namespace kestrova {

struct DavResource;

// A WebDAV server's address as the user typed it: the host ("name", "name:port" or "[v6]"), the
// folder it names (percent-decoded, "/remote.php/dav/files/me"), and whether it goes over HTTPS.
struct WebDavAddress {
    QString host;
    QString folder;
    bool secure = true;
};

// The WebDAV address in `address` as file managers write them: "davs://host/path" or
// "webdavs://host/path" over HTTPS, "dav://host/path" or "webdav://host/path" over plain HTTP,
// and "https://..." (a Nextcloud or ownCloud address) or "http://..." taken as the same; nothing
// when the address is of another kind.
std::optional<WebDavAddress> WebDavAddressOf(const QString& address);

// One WebDAV connection over libcurl: one easy handle driven through a multi handle, which keeps
// its HTTP connection open from request to request, so that a stop request ends a request at
// once, even in the middle of a large file.
//
// Paths are those below the address's folder: "/" is that folder (the login folder), and a path
// is the same whether or not it begins with "/". Listings are PROPFIND Depth 1, one folder at a
// time (servers refuse Depth infinity); a live file is replaced by a PUT to a temporary name and a
// MOVE with Overwrite, which the servers carry out as one rename.
class WebDavConnection final : public RemoteConnection {
public:
    struct Settings {
        WebDavAddress address;
        int port = 0; // 0: the one in the address, or the scheme's
        QString user;
        QString password;
        QString certificateAuthorityFile; // an extra authority to trust over HTTPS
        int timeoutSeconds = 300;
        int greetingSeconds = 30; // connecting and the TLS handshake
    };

    explicit WebDavConnection(Settings settings);
    ~WebDavConnection() override;
    WebDavConnection(const WebDavConnection&) = delete;
    WebDavConnection& operator=(const WebDavConnection&) = delete;
    // False when the settings cannot make a server address.
    bool isUsable() const { return !m_origin.isEmpty(); }

    void setStopSwitch(StopSwitch* stop) override;
    // A PROPFIND of the address's folder: it proves the login, the folder and WebDAV at once.
    FtpOutcome logIn() override;
    QString loginFolder() const override { return QStringLiteral("/"); }
    // The server's status line of the last request, e.g. "HTTP/1.1 403 Forbidden".
    QString lastReply() const override { return m_statusLine; }
    // A server busy with the connections it has answers 503 or 429, or closes the connection.
    bool refusedAsExtra(const FtpOutcome& outcome) const override;
    FtpOutcome enterFolder(const QString& path) override;
    // MKCOL. A folder that is there already answers 405 (Apache, nginx) or 201 (rclone).
    FtpOutcome makeFolder(const QString& path) override;
    FtpOutcome remove(const QString& path) override;
    void hashSentFiles() override { m_hashSentFiles = true; }
    // PUT; with `checkSize` the stored file's size is asked for (HEAD) and must match.
    FtpOutcome store(const QString& localPath, const QString& remotePath,
                     const ProgressSink& progress, bool checkSize) override;
    // MOVE with "Overwrite: T".
    FtpOutcome rename(const QString& from, const QString& to) override;
    bool renameReplacesFiles() const override { return true; }
    std::optional<qint64> storedSize(const QString& path) override;
    // The file's stamp as its folder's listing shows it (PROPFIND Depth 0).
    QString fineStamp(const QString& path) override;
    // Links are not shown by WebDAV: a server shows what they lead to, or nothing.
    FtpOutcome listFolder(const QString& folder, QByteArray& listing,
                          Detail detail = Detail::Stamps) override;
    // HTTP has no goodbye: the connection is closed.
    void quit() override;

private:
    struct Request;
    FtpOutcome run(Request& request);
    FtpOutcome outcomeOf(int curlCode, long status) const;
    // PROPFIND of the file or folder `path` at `depth` ("0" or "1"): its resources in `found`.
    FtpOutcome propfind(const QString& path, bool folder, const char* depth,
                        QList<DavResource>& found);
    bool stopRequested() const;
    // The server path of `path` below the address's folder, percent-decoded; a folder's ends
    // with "/".
    QString serverPath(const QString& path, bool folder) const;
    QByteArray urlOf(const QString& path, bool folder = false) const;

    Settings m_settings;
    QByteArray m_origin; // "https://host:port"
    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    std::array<char, 256> m_errorText{};
    QString m_statusLine;
    long m_status = 0; // of the last request
    StopSwitch* m_stop = nullptr;
    bool m_hashSentFiles = false;
};

} // namespace kestrova
