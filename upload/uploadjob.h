#pragma once

#include "upload/remoteconnection.h"
#include "upload/uploadplan.h"

#include <atomic>
#include <barrier>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kestrova {

// Where and as whom an upload goes.
struct UploadServer {
    QString address; // a host name, "ftpes://host", "ftps://host" or "sftp://host"
    int port = 0;    // 0: the standard port
    QString user;
    QString password;
    QString remoteFolder;
    QString certificateAuthorityFile; // an extra authority to trust over TLS, or empty
    int connections = 2;              // at most this many at once, 1 to 8
    // SFTP only.
    QString keyFile;            // a private key to log in with instead of the password
    QString keyPassphrase;      // the key file's, if a passphrase locks it
    QString hostKeyFingerprint; // "SHA256:...": the server's key must have it; empty: a known key
    QString knownHostsFile;     // Kestrova's own known-hosts file, where trusted keys are added
};

struct HostKey;

// The number in a port box: a whole number from 0 to 65535, blanks around it allowed; an empty
// box is 0, the standard port.
std::optional<int> ParseServerPort(const QString& text);
// What the user is told when the port box holds no such number.
QString ServerPortMessage();
constexpr int kMostConnections = 8;

// How far the upload under way has come: files started (counted from 1) and bytes sent, and what
// arrived whole on the server, its size confirmed: after a failure, no more than that was sent.
struct UploadProgress {
    int fileNumber = 0;
    int fileCount = 0;
    qint64 bytesSent = 0;
    qint64 byteCount = 0;
    int filesArrived = 0;
    qint64 bytesArrived = 0;
};

// One upload of a queue, shared by the upload window and the command line through UploadWorker.
// It works out the plan (UploadPlan), logs in, resolves the remote folder to an absolute server
// path, makes the folders in order, and sends the files over up to `connections` connections in
// absolute paths. A file that already exists on the server is sent under a temporary name beside
// it and renamed over the old one once the server holds all of it, so a visitor never loads half a
// page. Every new file's arrival is checked against one listing of its folder at the end.
//
// A file that fails is reported and fails alone; the others still go. requestStop() (from any
// thread) ends the upload within moments, even in the middle of a large file; a file cut short
// is removed from the server.
//
// The reporter's functions are called one at a time, from the threads of the upload.
class UploadJob final {
public:
    struct Reporter {
        std::function<void(const QString& line)> status; // replaces the whole status text
        std::function<void(const QString& report)> error;
        std::function<void(const QString& localPath, qint64 size)> fileStarted;
        std::function<void(const UploadProgress& progress)> progress;
        // SFTP: whether to trust a server key not known yet (asked with no connection open);
        // without it such a key is refused.
        std::function<bool(const HostKey& key)> trustHostKey;
    };

    UploadJob(UploadServer server, Reporter reporter);
    ~UploadJob();
    UploadJob(const UploadJob&) = delete;
    UploadJob& operator=(const UploadJob&) = delete;

    // Returns the error record: empty when every file arrived.
    QString run(const QStringList& paths);
    void requestStop() { m_stop = true; }
    bool stopped() const { return m_stop; }
    const UploadProgress& progress() const { return m_progress; }

private:
    struct Transfer;
    class Sender;

    bool openRemoteFolder(RemoteConnection& link);
    void makeFolders(RemoteConnection& link);
    void learnExistingFiles(RemoteConnection& link);
    void sendOverAllConnections(RemoteConnection& link, const ConnectionMaker& connect);
    void work(RemoteConnection& link, int slot, std::barrier<>& allSent);
    std::optional<QString> nextFolderToCheck();
    void checkFolder(RemoteConnection& link, const QString& folder);
    void removeCutShortFiles(const ConnectionMaker& connect);
    std::optional<Transfer> nextTransfer();
    QString serverPath(const QString& folder, const QString& name = {}) const;

    void status(const QString& line);
    void fail(const QString& report);
    void fileStarted(const UploadPlan::File& file);
    void transferProgress(int slot, qint64 sent);
    void sent(const UploadPlan::File& file, bool confirmed, int slot);
    void arrived(qint64 size);

    UploadServer m_server;
    Reporter m_reporter;
    std::atomic_bool m_stop = false;
    UploadPlan m_plan;
    QString m_root; // the remote folder as an absolute server path
    bool m_remoteFolderMissing = false;

    std::mutex m_lock; // guards everything below, and calls to the reporter
    UploadProgress m_progress;
    QHash<int, qint64> m_inFlight; // bytes of the file under way on each connection
    qint64 m_completedBytes = 0;   // of the files sent whole
    qsizetype m_nextFile = 0;
    QHash<QString, qint64> m_existing; // server paths found before sending
    // Folders whose files are known before sending: listed at the login, or made by this upload.
    QSet<QString> m_knownFolders;
    QHash<QString, QList<int>> m_unconfirmed; // folder -> plan files sent, not yet checked
    QStringList m_cutShort;                   // server paths that a stop left incomplete
    QString m_lastError;
    QString m_lastShown;
};

} // namespace kestrova
