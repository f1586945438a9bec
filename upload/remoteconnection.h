#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QString>

namespace kestrova {

class StopSwitch;

// What a command came to: 0 when it succeeded, FTP::kServerErrorReply when the server refused it
// with an error reply of its own, otherwise another non-zero code; `info` explains a failure.
struct FtpOutcome {
    // The codes of our own for failures that are not libcurl's.
    static constexpr int kLocalFailure = -1;
    static constexpr int kSizeMismatch = -2;
    static constexpr int kStopped = -3;

    int code = 0;
    QString info;
    // A failure on our side (a local file, a name), not the server's or the network's.
    bool localFailure = false;
    // A store whose size was to be checked went through, but the server has no way of telling
    // the stored file's size: its word on the transfer is all there is.
    bool sizeUnproven = false;
    // A store's: the SHA-256 of the bytes read for sending, when the connection hashes them.
    QByteArray sentSha256{};
    bool succeeded() const { return code == 0; }
    bool stopped() const { return code == kStopped; }
    bool loginRefused() const;
};

// One connection of an upload to one server, whatever the server speaks (FTP, SFTP, object
// storage): what the upload needs of it. Paths that begin with "/" are absolute on the server.
class RemoteConnection {
public:
    // Bytes of the file under way sent so far, and its size.
    using ProgressSink = std::function<void(qint64 sent, qint64 total)>;

    virtual ~RemoteConnection() = default;

    // Once the switch is pulled, the command under way ends with a stopped outcome, and so does
    // every later one.
    virtual void setStopSwitch(StopSwitch* stop) = 0;
    virtual FtpOutcome logIn() = 0;
    // The folder the server put this login in, e.g. "/home/me"; empty before the login.
    virtual QString loginFolder() const = 0;
    // The server's last word, for the user's report.
    virtual QString lastReply() const = 0;
    // A login refused to a connection beyond the first, as servers limit connections per user or
    // address: the upload goes on with the connections it has.
    virtual bool refusedAsExtra(const FtpOutcome& outcome) const = 0;
    // Proves that the server folder `path` is there, as a listing cannot on every server.
    virtual FtpOutcome enterFolder(const QString& path) = 0;
    // A folder that exists already is refused by the server, not an error of the connection.
    virtual FtpOutcome makeFolder(const QString& path) = 0;
    virtual FtpOutcome remove(const QString& path) = 0;
    // From now on a store hashes the bytes it reads for sending (FtpOutcome::sentSha256): what
    // arrived is then known by its content without a second read of the file.
    virtual void hashSentFiles() = 0;
    // Stores `localPath` as `remotePath`, writing over a file of that name. With `checkSize` the
    // size the server reports for the stored file must match the bytes sent (or, on a server that
    // cannot tell, the outcome says it is unproven).
    virtual FtpOutcome store(const QString& localPath, const QString& remotePath,
                             const ProgressSink& progress, bool checkSize) = 0;
    // Renames `from` to `to`. Whether a file named `to` is replaced, or the rename refused, is the
    // server's choice; a server may refuse renaming altogether.
    virtual FtpOutcome rename(const QString& from, const QString& to) = 0;
    // Whether a rename is expected to replace a file of the new name at once, as FTP servers on
    // Unix do; where it is not, a live file is moved aside first.
    virtual bool renameReplacesFiles() const = 0;
    // Whether a store replaces a file of that name at once and whole, so that a stop or a failure
    // leaves the old file or the new one, never part of one (object storage's PUT): such files go
    // directly, with no temporary name to rename, and a store that succeeded proves what arrived.
    virtual bool storesReplaceAtomically() const { return false; }
    // Whether listings tell each file's MD5 (ListedFile::md5), so that a file whose local MD5 is
    // the same is proven unchanged with no record.
    virtual bool listsContentMd5() const { return false; }
    // The size of the stored file `path`: -1 when it is not there, nothing when the server cannot
    // tell sizes.
    virtual std::optional<qint64> storedSize(const QString& path) = 0;
    // When the file `path` was last changed, to the second, as "YYYYMMDDhhmmss" in the server's
    // time; empty when the server cannot tell.
    virtual QString fineStamp(const QString& path) = 0;
    // What a listing must tell besides names and sizes, each of which can cost round trips:
    // stamps to the second (to prove a file unchanged, or to record it), and links told apart
    // from what they lead to (where files may be removed).
    enum class Detail { NamesAndSizes, Stamps, StampsAndLinks };
    // The entries of the server folder `folder` ("." for the login folder) as lines that
    // ReadFolderListing reads.
    virtual FtpOutcome listFolder(const QString& folder, QByteArray& listing,
                                  Detail detail = Detail::Stamps) = 0;
    // Says goodbye to the server when a connection is open, waiting at most a moment.
    virtual void quit() = 0;

    // What a host may know for itself, beyond what servers of files tell.
    // Whether the server's file `path` holds the content of the local file, where the host tells
    // by its own means (a git blob id); nothing where it cannot, and the record of the last
    // uploads decides.
    virtual std::optional<bool> holdsContentOf(const QString& /*path*/,
                                               const QString& /*localPath*/) {
        return std::nullopt;
    }
    // A file the host needs in the remote folder (`path` below it) though the page has none: it is
    // never removed as gone from the computer.
    virtual bool hostNeeds(const QString& /*path*/) const { return false; }
    // Called once after the steps of a real run, on the first connection, after quit(): a host
    // that gathers the steps makes them take effect here (a git host: one commit, pushed), but
    // only when `everyStepDone` (none failed, no stop), so that no part of a page goes live alone;
    // otherwise it fails, and nothing counts as arrived. `pageName` names the page. Elsewhere each
    // step took effect as it was carried out, and this does nothing.
    virtual FtpOutcome finish(const QString& /*pageName*/, bool /*everyStepDone*/) { return {}; }
};

// Opens a new connection to one server; a `brief` one gives up on a silent server within moments.
using ConnectionMaker = std::function<std::unique_ptr<RemoteConnection>(bool brief)>;

} // namespace kestrova
