#pragma once

#include "upload/ftplisting.h"
#include "upload/publishrecord.h"
#include "upload/remoteconnection.h"
#include "upload/stopswitch.h"
#include "upload/uploadplan.h"

#include <atomic>
#include <barrier>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kestrova {

// Where and as whom an upload goes.
struct UploadServer {
    // a host name, "ftpes://host", "ftps://host", "sftp://host", or a WebDAV address
    // ("davs://host/folder", "dav://host/folder", "https://host/folder")
    QString address;
    int port = 0; // 0: the standard port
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
    // Where the records of what was published are kept (PublishRecord); empty for none.
    QString publishRecordFolder;
};

// One step of the plan, named by its path below the remote folder ("section01/file0007.bin").
struct PublishAction {
    enum class Kind { Send, Same, Delete };
    Kind kind = Kind::Send;
    QString path;
    QString localPath; // Send and Same
    qint64 size = 0;   // of the local file
};

// How many files a plan sends (and their bytes), leaves alone and removes.
struct PlanTotals {
    int send = 0;
    qint64 sendBytes = 0;
    int same = 0;
    int remove = 0;
};
PlanTotals TotalsOf(const QList<PublishAction>& plan);

// What the user asked of an upload beyond sending the queue.
struct UploadChoices {
    bool changedOnly = false; // send only files whose content the server's copy may not hold
    bool deleteGone = false;  // remove server files gone from the local folders mirrored
    bool dryRun = false;      // work out and report the plan; send, remove and make nothing
    // The plan a dry run showed the user, to carry out: its files go as it says, and of the
    // removals only those it names. Should the server have changed since, a file it left out goes
    // all the same, so the server still ends equal to the disk.
    std::optional<QList<PublishAction>> shownPlan;
    // The folder of the page whose dependency list filled the queue: its files keep their place
    // below the remote folder (PlanUpload).
    QString pageFolder;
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
    int filesDeleted = 0;
    // Server paths, for the final word: live files written over in place because the server
    // renames nothing; files a stop or a failure left incomplete on the server (only ever such
    // files written in place); files whose size the server gave no way to check; and how many
    // files cut short by a stop this upload had made and removed again.
    QStringList replacedInPlace;
    QStringList leftIncomplete;
    QStringList unverified;
    int cutShortRemoved = 0;
};

// One upload of a queue, shared by the upload window and the command line through UploadWorker.
//
// It works out the local side (UploadPlan), logs in, and reads the server: the remote folder and
// every folder of the plan that the server already has, each listed once. From that alone it
// decides the plan (what to send, what is the same, what to remove); a dry run reports the plan
// and ends there, and a real run carries out exactly that plan over up to `connections`
// connections in absolute server paths.
//
// A live file is never cut short or removed before whole new bytes stand in its place: a file that
// may be on the server (listed, or hidden from the listing) is sent under a temporary name beside
// it, its size checked, and renamed over the old one, or, where the server does not rename over a
// file, the old one is moved aside, the new one renamed in and the old one removed. A server that
// renames nothing has such files written over in place, and the final word says which. Only files
// in folders this upload made, and so known to be new, are sent under their own names at once.
//
// With changedOnly a file goes only when the record of the last uploads (PublishRecord) cannot
// prove that the server's copy holds its content; with deleteGone the server files that the
// mirrored folders no longer hold are removed once every file is sent, never in a folder reached
// through a link or past a difference of letter case. What arrived is recorded at the end.
//
// A file that fails is reported and fails alone; the others still go. requestStop() (from any
// thread) ends the upload within moments, even in the middle of a large file; a replacement that
// has begun is finished first. Only files this upload made are removed after a stop.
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
        // The whole plan (files in queue order, then removals), once the server is read and
        // before anything changes on it.
        std::function<void(const QList<PublishAction>& plan)> planned;
        // A file about to be sent, or a file removed.
        std::function<void(const PublishAction& action)> acted;
    };

    UploadJob(UploadServer server, Reporter reporter);
    ~UploadJob();
    UploadJob(const UploadJob&) = delete;
    UploadJob& operator=(const UploadJob&) = delete;

    // Returns the error record: empty when every file arrived.
    QString run(const QStringList& paths, const UploadChoices& choices = {});
    void requestStop() { m_stop.pull(); }
    bool stopped() const { return m_stop.requested(); }
    const UploadProgress& progress() const { return m_progress; }

private:
    struct Transfer;
    class Sender;

    // What reading the server found of one folder of the plan.
    struct ServerFolder {
        enum class Kind {
            Listed,   // there, and its listing read
            New,      // not there: made by the upload
            Unlisted, // there, or maybe there, but what it holds is not known
        };
        Kind kind = Kind::New;
        // Reached through a link or past a difference of letter case: nothing in it is removed.
        bool keepAll = false;
    };

    // What reading one folder found: its kind and, when it was listed, what it holds.
    struct FolderRead {
        ServerFolder folder;
        std::optional<FolderListing> listing;
    };

    struct SentFile {
        int index = 0;          // in the plan's files
        bool confirmed = false; // its size was checked before it took the old one's place
    };

    // How a file goes to the server (see the class comment).
    enum class Method { Direct, ViaTemporary, InPlace };
    enum class Replaced { Yes, CannotRename, Failed, Stopped };

    void prepare(RemoteConnection& link);
    bool readServer(RemoteConnection& link);
    void readFolders(RemoteConnection& link);
    bool openRemoteFolder(RemoteConnection& link);
    RemoteConnection::Detail readDetail() const;
    FolderRead readFolder(RemoteConnection& link, const QString& folder, bool keepAll);
    FolderRead classify(RemoteConnection& link, const QString& folder, const ServerFolder& parent,
                        const FolderListing& parentListing);
    void decidePlan(RemoteConnection& link);
    bool provesUnchanged(RemoteConnection& link, UploadPlan::File& file) const;
    bool makeRemoteFolder(RemoteConnection& link);
    void makeFolders(RemoteConnection& link);
    void removeGoneFiles(RemoteConnection& link);
    void saveRecord();
    const ListedFile* listed(const QString& folder, const QString& name) const;
    bool mayBeOnServer(const QString& folder, const QString& name) const;
    void sendOverAllConnections(RemoteConnection& link, const ConnectionMaker& connect);
    void work(RemoteConnection& link, int slot, std::barrier<>& allSent);
    std::optional<QString> nextFolderToCheck();
    void checkFolder(RemoteConnection& link, const QString& folder);
    void tidyUpAfterStop(const ConnectionMaker& connect);
    std::optional<Transfer> nextTransfer();
    Replaced replaceLive(RemoteConnection& link, const QString& temporary, const QString& target,
                         FtpOutcome& failure);
    QString serverPath(const QString& folder, const QString& name = {}) const;

    void status(const QString& line);
    void fail(const QString& report);
    void note(QStringList UploadProgress::*list, const QString& path);
    void fileStarted(const UploadPlan::File& file);
    void transferProgress(int slot, qint64 sent);
    void sent(const UploadPlan::File& file, bool confirmed, int slot);
    void arrived(const SentFile& sentFile, const std::optional<ListedFile>& listedFile);
    void acted(const PublishAction& action);

    UploadServer m_server;
    Reporter m_reporter;
    StopSwitch m_stop;
    UploadChoices m_choices;
    UploadPlan m_plan;
    QString m_root; // the remote folder as an absolute server path
    bool m_rootMissing = false;
    bool m_remoteFolderMissing = false;        // not there and could not be made: nothing is sent
    QMultiHash<QString, QString> m_subfolders; // plan folder -> its subfolders in the plan
    std::optional<PublishRecord> m_record;
    QList<int> m_toSend;    // plan files to send, in order
    QStringList m_toDelete; // paths below the remote folder
    // What the server does with renames, learnt as the upload goes.
    std::atomic_bool m_renamesOverFiles = true;
    std::atomic_bool m_renamesNothing = false;

    std::mutex m_lock; // guards everything below, and calls to the reporter
    // Read before anything changes, by every connection at once: plan folder ("" for the remote
    // folder) -> what it holds. Read-only once the plan is decided.
    QHash<QString, ServerFolder> m_folders;
    QHash<QString, FolderListing> m_listings;
    std::condition_variable m_readChanged;
    QStringList m_toRead; // folders whose parent is read
    int m_reading = 0;    // folders being read
    bool m_readStarted = false;
    bool m_readingOver = false;
    UploadProgress m_progress;
    QHash<int, qint64> m_inFlight;               // bytes of the file under way on each connection
    qint64 m_completedBytes = 0;                 // of the files sent whole
    qsizetype m_nextFile = 0;                    // in m_toSend
    QSet<QString> m_made;                        // plan folders this upload made, so new and empty
    QHash<QString, QList<SentFile>> m_unchecked; // folder -> files sent, not yet listed
    QSet<int> m_started;                         // plan files whose sending began
    QHash<int, QString> m_arrivedStamps;         // plan file -> its stamp in the final listing
    QStringList m_deleted;
    QStringList m_cutShort; // server paths this upload made that a stop left incomplete
    QString m_lastError;
    QString m_lastShown;
};

} // namespace kestrova
