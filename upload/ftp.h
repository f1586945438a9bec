#pragma once

#include "upload/ftpconnection.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>

class QByteArray;

namespace kestrova {

// The multi-line report of a failure: "Error Msg: ", "Procedure: ", "Error Source: FTP Class",
// and for a failure on our side a description.
QString ErrorReport(const QString& message, const QString& procedure,
                    const QString& description = {});
// The report of a failed command: the server's or the network's message, or for a failure on our
// side `fixedText` with the reason as the description.
QString FailureReport(const FtpOutcome& outcome, const QString& fixedText,
                      const QString& procedure);

// The program's FTP client: one object is one connection to one server, whose current folder
// carries over from command to command. Every method but FTPClose returns true on success; on
// failure it stores a multi-line error report in sError and returns false, and on success it
// leaves sError as it was. Waiting for a command lets the window system run.
class FTP final {
public:
    // The code of a command that the server refused with an error reply of its own.
    static constexpr int kServerErrorReply = 12003;
    static constexpr int kGreetingSeconds = 30;

    // Each status line replaces the whole text of the caller's status box.
    using StatusSink = std::function<void(const QString& line)>;
    // Bytes of the file under way sent so far, and its size.
    using ProgressSink = std::function<void(qint64 sent, qint64 total)>;

    explicit FTP(StatusSink status = {});
    ~FTP();
    FTP(const FTP&) = delete;
    FTP& operator=(const FTP&) = delete;

    // sUrl is a host name (plain FTP), or an address beginning with "ftpes://" (explicit TLS) or
    // "ftps://" (implicit TLS). iTimeOut 0 means 300 seconds; the server must greet and answer
    // the login within kGreetingSeconds (or iTimeOut, when shorter). iRemotePort is from 0 (the
    // standard port) to 65535. A user name or password holding a line break is refused: it would
    // reach the server as a command of its own.
    bool FTPInit(const QString& sUrl, const QString& sUserName, const QString& sPassword,
                 qint16 iTimeOut, int iRemotePort, const QString& sProxy, QString& sError);
    // The connection settings FTPInit makes of its arguments, or nothing with the report in
    // sError; for uploads that open several connections to one server.
    static std::optional<FtpConnection::Settings>
    connectionSettings(const QString& sUrl, const QString& sUserName, const QString& sPassword,
                       qint16 iTimeOut, int iRemotePort, const QString& sProxy, QString& sError);
    // An empty sFTPFolder keeps the current folder.
    bool FTPChangeRemoteFolder(const QString& sFTPFolder, QString& sError);
    // A folder the server refuses to make (above all one that exists) counts as made.
    bool FTPCreateRemoteFolder(const QString& sFTPFolder, QString& sError);
    // sLocalFolder ends with a separator; the local path is sLocalFolder + sFileName.
    bool FTPPut(const QString& sLocalFolder, const QString& sFileName, const QString& sFTPFolder,
                QString& sError);
    // Sends the folder's files whose names contain sFileNameString (any case), in name order,
    // stopping at the first failure; sError is exactly "No files found." when none matched.
    bool FTPPutAll(const QString& sLocalFolder, const QString& sFileNameString,
                   const QString& sFTPFolder, QString& sError);
    bool FTPGet(const QString& sLocalFolder, const QString& sFileName, const QString& sFTPFolder,
                QString& sError, bool bSpecifyFolder);
    // Files are requested and kept under upper-case names.
    bool FTPGetAll(const QString& sLocalFolder, const QString& sFileNameString,
                   const QString& sFTPFolder, QString& sError);
    void FTPClose();

    // An extra certificate authority to trust for the TLS modes (a PEM file), besides the
    // system's.
    void setCertificateAuthorityFile(const QString& path);
    void setProgressSink(ProgressSink progress);

private:
    struct Connection;
    void showStatus(const QString& line) const;
    static FtpOutcome notInitialised();
    // Fetches every listed file whose upper-case name contains sPattern (upper case).
    bool fGetFileList(const QString& sLocalFolder, const QString& sPattern,
                      const QByteArray& listing, const QString& sFTPFolder, QString& sError);

    std::unique_ptr<Connection> m_connection;
    StatusSink m_status;
    ProgressSink m_progress;
    QString m_certificateAuthorityFile;
};

} // namespace kestrova
