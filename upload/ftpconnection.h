#pragma once

#include "upload/ftpreply.h"

#include <array>
#include <atomic>
#include <functional>
#include <QByteArray>
#include <QString>
#include <QStringList>

using CURL = void;
using CURLM = void;

namespace kestrova {

// What a command came to: 0 when it succeeded, FTP::kServerErrorReply when the server refused it
// with an error reply of its own, otherwise another non-zero code; `info` explains a failure.
struct FtpOutcome {
    int code = 0;
    QString info;
    // A failure on our side (a local file, a name), not the server's or the network's.
    bool localFailure = false;
    bool succeeded() const { return code == 0; }
    bool stopped() const;
    bool loginRefused() const;
};

// One libcurl easy handle driven through a multi handle: one control connection to one server,
// kept open between requests so that the server's current folder carries over. It blocks the
// thread it runs on (an upload's worker thread) and polls briefly, so a stop request ends a
// command at once, even in the middle of a large file.
//
// Paths that begin with "/" are absolute on the server and are sent as they are, with no CWD:
// several connections can then work in the same tree whatever their current folders.
class FtpConnection final {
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
    using ProgressSink = std::function<void(qint64 sent, qint64 total)>;

    explicit FtpConnection(Settings settings);
    ~FtpConnection();
    // False when the settings cannot make a server address.
    bool isUsable() const { return !m_baseUrl.isEmpty(); }
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // An extra certificate authority to trust besides the system's (a PEM file).
    void setCertificateAuthorityFile(const QString& path);
    // Once `*stop` is true, the command under way ends with a stopped outcome, and so does every
    // later one.
    void setStopFlag(const std::atomic_bool* stop) { m_stop = stop; }
    // The last complete reply of the last command, e.g. "213 1234".
    QString lastReply() const;
    // Every path this connection's user sends is absolute: a new control connection after a
    // lost one can go on where the old one was, whatever folder it starts in.
    void useAbsolutePathsOnly() { m_absolutePathsOnly = true; }
    // Logs in and does nothing else (the folder the login starts in is then known).
    FtpOutcome logIn();
    // The folder the server put this login in, e.g. "/home/me"; empty before the login.
    QString loginFolder() const;
    // Sends one raw command (CWD, MKD) on the control connection.
    FtpOutcome command(const QByteArray& line);
    // Stores `localPath` as `remotePath` (relative to the server's current folder, or absolute).
    // With `checkSize` the server's SIZE of the stored file must match the bytes sent.
    FtpOutcome store(const QString& localPath, const QString& remotePath,
                     const ProgressSink& progress, bool checkSize = true);
    // The size of the server's file `remotePath` (SIZE), or -1 in `bytes` where the reply
    // gives none.
    FtpOutcome sizeOf(const QString& remotePath, qint64& bytes);
    // Fetches `remotePath` into `localPath`, replacing the local file only when all arrived.
    FtpOutcome retrieve(const QString& remotePath, const QString& localPath);
    // The names in the server's current folder (NLST), as the server sent them.
    FtpOutcome listNames(QByteArray& listing);
    // The entries of the absolute server folder `folder` with their facts: MLSD where the server
    // has it, else LIST.
    FtpOutcome listFolder(const QString& folder, QByteArray& listing);
    // Says goodbye to the server when a connection is open, waiting at most a moment.
    void quit();

private:
    struct Request;
    FtpOutcome run(Request& request);
    FtpOutcome outcomeOf(int curlCode) const;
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
    const std::atomic_bool* m_stop = nullptr;
    bool m_noMachineListing = false; // the server has no MLSD
    bool m_noStatListing = false;    // the server's STAT lists no folder
};

} // namespace kestrova
