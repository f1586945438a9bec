#pragma once

#include "upload/ftpreply.h"
#include "upload/remoteconnection.h"

#include <array>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>

using CURL = void;
using CURLM = void;

namespace kestrova {

// One libcurl easy handle driven through a multi handle: one control connection to one server,
// kept open between requests so that the server's current folder carries over. It blocks the
// thread it runs on (an upload's worker thread) and polls briefly, so a stop request ends a
// command at once, even in the middle of a large file.
//
// Paths that begin with "/" are absolute on the server and are sent as they are, with no CWD:
// several connections can then work in the same tree whatever their current folders.
class FtpConnection final : public RemoteConnection {
public:
    enum class Security { Plain, ExplicitTls, ImplicitTls };
    struct Settings {
        QString host; // as a URL authority: "name", "name:port" or "[v6]"
        Security security = Security::Plain;
        QString user;
        QString password;
        int timeoutSeconds = 300;
        int greetingSeconds = 30; // connecting, the greeting and the login
        int port = 0;             // 0: the host's own or the standard port
        QString proxy;
        QString certificateAuthorityFile;
    };

    explicit FtpConnection(Settings settings);
    ~FtpConnection() override;
    // False when the settings cannot make a server address.
    bool isUsable() const { return !m_baseUrl.isEmpty(); }
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // An extra certificate authority to trust besides the system's (a PEM file).
    void setCertificateAuthorityFile(const QString& path);
    void setStopSwitch(StopSwitch* stop) override;
    // The last complete reply of the last command, e.g. "213 1234".
    QString lastReply() const override;
    // Every path this connection's user sends is absolute: a new control connection after a
    // lost one can go on where the old one was, whatever folder it starts in.
    void useAbsolutePathsOnly() { m_absolutePathsOnly = true; }
    // Logs in and does nothing else (the folder the login starts in is then known).
    FtpOutcome logIn() override;
    // The folder the server put this login in, e.g. "/home/me"; empty before the login.
    QString loginFolder() const override;
    // Sends one raw command (CWD, MKD) on the control connection.
    FtpOutcome command(const QByteArray& line);
    // CWD: a server may list a missing folder as an empty one, but never changes into it.
    FtpOutcome enterFolder(const QString& path) override { return command("CWD " + path.toUtf8()); }
    // Stores `localPath` as `remotePath` (relative to the server's current folder, or absolute).
    // With `checkSize` the server's SIZE of the stored file must match the bytes sent.
    FtpOutcome store(const QString& localPath, const QString& remotePath,
                     const ProgressSink& progress, bool checkSize = true) override;
    // The size of the server's file `remotePath` (SIZE), or -1 in `bytes` where the reply
    // gives none.
    FtpOutcome sizeOf(const QString& remotePath, qint64& bytes);
    // Fetches `remotePath` into `localPath`, replacing the local file only when all arrived.
    FtpOutcome retrieve(const QString& remotePath, const QString& localPath);
    // The names in the server's current folder (NLST), as the server sent them.
    FtpOutcome listNames(QByteArray& listing);
    // The entries of the absolute server folder `folder` with their facts: MLSD where the server
    // has it, else LIST.
    FtpOutcome listFolder(const QString& folder, QByteArray& listing,
                          Detail detail = Detail::Stamps) override;
    // Says goodbye to the server when a connection is open, waiting at most a moment.
    void quit() override;

    // A refused login with "421" or no reply at all, or a connection that failed: the server's
    // limit of connections per user or address.
    bool refusedAsExtra(const FtpOutcome& outcome) const override;
    FtpOutcome makeFolder(const QString& path) override { return command("MKD " + path.toUtf8()); }
    FtpOutcome remove(const QString& path) override { return command("DELE " + path.toUtf8()); }
    // RNFR and RNTO.
    FtpOutcome rename(const QString& from, const QString& to) override;
    void hashSentFiles() override { m_hashSentFiles = true; }
    bool renameReplacesFiles() const override { return true; }
    // SIZE; a server without it ("50x") cannot tell.
    std::optional<qint64> storedSize(const QString& path) override;
    QString fineStamp(const QString& path) override;

private:
    struct Request;
    FtpOutcome run(Request& request);
    FtpOutcome outcomeOf(int curlCode) const;
    // A listing over the control connection (STAT), in whole minutes; nothing where the server
    // lists no folder that way.
    std::optional<FtpOutcome> statListing(const QString& folder, QByteArray& listing);
    // The machine listing `listing` of `folder` with the links a plain listing shows.
    FtpOutcome withLinksShown(const QString& folder, QByteArray& listing);
    // One listing command (MLSD, LIST) over a data connection.
    FtpOutcome listOverData(const QByteArray& command, const QString& folder, QByteArray& listing);
    bool leavesRepliesInDoubt(int curlCode) const;
    void shutDownControlConnection();
    static FtpOutcome stoppedOutcome();
    bool stopRequested() const;
    QByteArray urlOf(const QString& remotePath) const;

    Settings m_settings;
    QByteArray m_baseUrl;
    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    // libcurl's error text of the request under way (CURL_ERROR_SIZE bytes).
    std::array<char, 256> m_errorText{};
    bool m_connected = false;
    // Once a command has left the login folder, a new control connection would silently start
    // in the login folder again: from then on a lost connection ends every later command.
    bool m_awayFromLoginFolder = false;
    bool m_absolutePathsOnly = false;
    bool m_folderLost = false;
    bool m_freshConnectionNext = false; // the connection's replies are in doubt
    // The replies of the request under way.
    FtpReplyReader m_replies;
    StopSwitch* m_stop = nullptr;
    bool m_hashSentFiles = false;
    bool m_noMachineListing = false; // the server has no MLSD
    bool m_noStatListing = false;    // the server's STAT lists no folder
};

} // namespace kestrova
