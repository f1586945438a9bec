#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kestrova {

class FTP;

// Where and as whom an upload goes.
struct UploadServer {
    QString address; // a host name, "ftpes://host" or "ftps://host"
    int port = 0;    // 0: the standard port
    QString user;
    QString password;
    QString remoteFolder;
    QString certificateAuthorityFile; // an extra authority to trust over TLS, or empty
};

// The number in a port box: a whole number from 0 to 65535, blanks around it allowed; an empty
// box is 0, the standard port.
std::optional<int> ParseServerPort(const QString& text);
// What the user is told when the port box holds no such number.
QString ServerPortMessage();

// How far the upload under way has come: the file being sent (counted from 1) and the bytes of
// the files before it plus those of this one sent so far.
struct UploadProgress {
    int fileNumber = 0;
    int fileCount = 0;
    qint64 bytesSent = 0;
    qint64 byteCount = 0;
    // What arrived whole on the server so far: after a failure, no more than this was sent.
    int filesArrived = 0;
    qint64 bytesArrived = 0;
};

// One upload of a queue over one FTP connection, shared by the upload window and the command line.
// It connects, changes into the remote folder, and sends each queued path: a folder's files go
// into the current server folder and each of its subfolders becomes a server folder of the same
// name, entered and left again, so the server tree mirrors the local one; a file is sent alone
// into the current server folder; a path where nothing exists any more is passed over.
//
// Failures are kept in one error record that is never emptied during the upload: the caller is
// shown each one as it happens, and a folder walk ends at the first recorded error.
class UploadJob final {
public:
    struct Reporter {
        std::function<void(const QString& line)> status; // replaces the whole status text
        std::function<void(const QString& report)> error;
        std::function<void(const UploadProgress& progress)> progress;
    };

    UploadJob(UploadServer server, Reporter reporter);
    ~UploadJob();
    UploadJob(const UploadJob&) = delete;
    UploadJob& operator=(const UploadJob&) = delete;

    // The files and bytes that sending `paths` involves.
    static UploadProgress measure(const QStringList& paths);

    // Returns the error record: empty when every file arrived.
    QString run(const QStringList& paths);

private:
    void uploadPath(const QString& path);
    void uploadFolder(const QString& folder, QSet<QString>& walking);
    void showError();
    void onStatus(const QString& line);
    void onBytes(qint64 sent);
    void onArrived(qint64 size);

    UploadServer m_server;
    Reporter m_reporter;
    std::unique_ptr<FTP> m_ftp;
    QString m_lastError;
    QString m_lastShown; // the report the caller saw last
    UploadProgress m_progress;
    qint64 m_currentFileSize = 0;
};

} // namespace kestrova
