#pragma once

#include "upload/hostkeys.h"
#include "upload/remoteconnection.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <QByteArray>
#include <QString>
#include <set>

struct git_repository;
class QTemporaryDir;

namespace kestrova {

class StopSwitch;

// Where a repository address leads: the host and port its SSH key is known under ("git@host:path",
// "ssh://[user@]host[:port]/path"), with the login name the address gives. Nothing for the other
// kinds of address (https://, file://).
struct GitSshPlace {
    QString host;
    int port = 22;
    QString user;
};
std::optional<GitSshPlace> GitSshPlaceOf(const QString& address);

// Whether the server box holds the address of a git repository rather than a web server:
// "git@host:path" (scp-like), "ssh://", "git+ssh://", "file://", or an "https://" or "http://"
// address whose path ends in ".git".
bool IsGitAddress(const QString& address);

// A copy of one branch of a git repository, kept in a folder of its own on this computer, and the
// files of the next commit on it. It is fetched from the host once; the files are then changed
// here (each stored as a blob at once), and publish() makes one commit of them on top of the
// branch and pushes it without force. Should the branch have moved on the host meanwhile, the same
// changes are made again on top of where it is now, once; history is never rewritten.
//
// Paths are absolute in the branch: "/" is its root. Every member may be called from any thread.
class GitBranch final {
public:
    struct Settings {
        QString address; // the repository, as git takes it
        QString branch;  // "gh-pages"
        QString folder;  // the copy's own folder; empty: a temporary one
        QString user;    // when the address names none
        QString password;
        QString keyFile; // SSH: a private key instead of the password
        QString passphrase;
        QString pinnedFingerprint; // "SHA256:...": the server's key must have it
        QString userKnownHosts;
        QString ownKnownHosts;
        // HTTPS: a PEM file of an authority to trust besides the system's.
        QString certificateAuthorityFile;
        // Asked, with no connection open, whether to trust an SSH key not known yet.
        std::function<bool(const HostKey& key)> trust;
    };

    // One file of the branch: a blob (a file or a link) or a commit (a submodule).
    struct Entry {
        QByteArray id; // raw object id
        quint32 mode = 0;
        qint64 size = 0;
        bool operator==(const Entry&) const = default;
    };

    explicit GitBranch(Settings settings);
    ~GitBranch();
    GitBranch(const GitBranch&) = delete;
    GitBranch& operator=(const GitBranch&) = delete;

    // Opens the copy and fetches the branch, the first time only: later calls give the first
    // outcome. A branch the repository does not have yet is an empty one.
    FtpOutcome fetch(StopSwitch* stop);

    // The entries of the folder `path` as MLSD lines ("type=file;size=N;modify=ID; name"): the
    // blob's id as the stamp, so a changed content shows as a changed stamp. Links and submodules
    // are listed as links. Fails with FTP::kServerErrorReply when there is no such folder.
    FtpOutcome list(const QString& path, QByteArray& listing) const;
    bool isFolder(const QString& path) const;
    // A folder stands only while it holds a file; an empty one made here is remembered until then.
    FtpOutcome makeFolder(const QString& path);
    FtpOutcome remove(const QString& path);
    // Replaces a file named `to`; a folder of that name is refused.
    FtpOutcome rename(const QString& from, const QString& to);
    // Stores the local file as a blob under `path`, giving its SHA-256 when asked; a file of that
    // name is replaced.
    FtpOutcome store(const QString& localPath, const QString& path,
                     const RemoteConnection::ProgressSink& progress, bool hashSent,
                     StopSwitch* stop);
    std::optional<Entry> file(const QString& path) const;
    // Whether the file `path` holds the content of the local file, by its blob id.
    bool holds(const QString& path, const QString& localPath) const;

    // Commits the files as they are now, when they differ from the branch, and pushes the commit;
    // `pageName` names the page in the commit's message. Done with nothing to commit.
    FtpOutcome publish(const QString& pageName, StopSwitch* stop);

private:
    using Files = std::map<QString, Entry>; // path below the root, without a leading "/"

    struct Remote;
    // Opens the copy, or makes it `anew` (or when it cannot be opened).
    FtpOutcome openCopy(bool anew);
    FtpOutcome fetchTip(StopSwitch* stop, QByteArray& tip);
    FtpOutcome readTree(const QByteArray& commitId, Files& files) const;
    FtpOutcome commitOnto(const QByteArray& parent, const Files& base, const QString& pageName,
                          QByteArray& commit, bool& changed);
    FtpOutcome push(const QByteArray& commit, StopSwitch* stop, bool& moved);
    enum class Talk { Fetch, Push };
    // A failed talk with the host in plain words: a refused login, a missing repository.
    FtpOutcome failure(int code, Talk talk) const;
    static QString key(const QString& path);

    Settings m_settings;
    std::unique_ptr<QTemporaryDir> m_ownFolder;
    mutable std::mutex m_lock;
    git_repository* m_repository = nullptr;
    std::optional<FtpOutcome> m_fetched;
    QByteArray m_tip;                // the commit fetched, empty for a new branch
    Files m_base;                    // the branch as fetched
    Files m_files;                   // the branch as the next commit will hold it
    std::set<QString> m_madeFolders; // empty folders made since the fetch
    bool m_copyFailed = false;       // the last fetch failed in the copy itself
    bool m_discardCopy = false;      // the copy cannot be updated: removed at the end
};

} // namespace kestrova
