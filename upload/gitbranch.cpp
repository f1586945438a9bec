/*
 * Keeps a bare local copy of one branch of a git host and lets upload code list, write, rename and
 * remove files in it, then turns those changes into one commit and pushes it. fetch opens or makes
 * the copy, fetches the branch tip once and reads its tree into m_base and m_files, a sorted map
 * from path to blob id, mode and size. makeFolder, store, remove and rename change only m_files
 * and m_madeFolders, under m_lock. publish lays the changes over the host's tree, commits and
 * pushes without force, and when the branch moved on the host it fetches again and tries once
 * more. Remote carries the login, the host key and certificate checks and the stop switch into
 * libgit2's callbacks.
 */
#include "upload/gitbranch.h"

#include "upload/ftp.h"
#include "upload/sha256.h"
#include "upload/stopswitch.h"

#include <curl/curl.h>
#include <git2.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <set>

namespace kestrova {

namespace {

// Git's mode for a plain, non-executable file, given to each stored file unless the branch already
// kept that path executable.
constexpr quint32 kPlainFile = GIT_FILEMODE_BLOB;
// Files go into the object store 256 KiB at a time.
constexpr qint64 kChunkBytes = 256 * 1024;

// libgit2 is set up on the first call only; the static keeps that first answer, so a failed setup
// is not tried again.
bool gitReady() {
    static const bool ready = git_libgit2_init() > 0;
    return ready;
}

// Empty when libgit2 has recorded no error.
QString lastGitError() {
    const git_error* error = git_error_last();
    return error && error->message ? QString::fromUtf8(error->message).trimmed() : QString();
}

// Whether the last failure was this computer's, in the copy of the branch, not the host's or the
// network's.
bool failedHere() {
    // These classes point at the local repository or disk; fetchTip stores the answer in
    // m_copyFailed, and fetch then makes the copy anew instead of reporting the host.
    const git_error* error = git_error_last();
    return error && (error->klass == GIT_ERROR_OS || error->klass == GIT_ERROR_FILESYSTEM ||
                     error->klass == GIT_ERROR_REFERENCE || error->klass == GIT_ERROR_ODB ||
                     error->klass == GIT_ERROR_INDEXER || error->klass == GIT_ERROR_REPOSITORY);
}

FtpOutcome stoppedOutcome() {
    return {FtpOutcome::kStopped, QStringLiteral("Stopped.")};
}

FtpOutcome refused(const QString& why) {
    return {FTP::kServerErrorReply, why};
}

// The raw bytes of an object id, GIT_OID_RAWSZ of them, the form kept in Entry ids and in m_tip.
QByteArray rawId(const git_oid& id) {
    return QByteArray(reinterpret_cast<const char*>(id.id), GIT_OID_RAWSZ);
}

// raw must hold GIT_OID_RAWSZ bytes as rawId makes them; an empty id, which stands for a branch
// the host does not have yet, is tested before this is called.
git_oid oidOf(const QByteArray& raw) {
    git_oid id{};
    git_oid_fromraw(&id, reinterpret_cast<const unsigned char*>(raw.constData()));
    return id;
}

// Lets unique_ptr call libgit2's matching free function, so a remote or tree builder is released
// on every return path.
template <typename T, void (*Free)(T*)> struct GitFree {
    void operator()(T* object) const { Free(object); }
};
using RemotePtr = std::unique_ptr<git_remote, GitFree<git_remote, git_remote_free>>;
using TreeBuilderPtr =
    std::unique_ptr<git_treebuilder, GitFree<git_treebuilder, git_treebuilder_free>>;

// One refspec as libgit2 takes a list of them.
struct OneRefspec {
    // array holds the address of pointer and pointer the address of text's bytes, so the object
    // has to stay where it was made: copying is deleted, and with it moving.
    explicit OneRefspec(QByteArray refspec)
        : text(std::move(refspec)), pointer(text.data()), array{&pointer, 1} {}
    OneRefspec(const OneRefspec&) = delete;
    OneRefspec& operator=(const OneRefspec&) = delete;
    QByteArray text;
    char* pointer;
    git_strarray array;
};

// Whether the web server's certificate (DER) was issued for `host` by the authority in the PEM
// file `authorityFile`, directly.
bool issuedBy(const QByteArray& der, const QString& authorityFile, const QByteArray& host) {
    // d2i_X509 moves bytes forward as it reads; leaf is null when the DER cannot be read.
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    const std::unique_ptr<X509, decltype(&X509_free)> leaf(d2i_X509(nullptr, &bytes, der.size()),
                                                           &X509_free);
    const std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(),
                                                                        &X509_STORE_free);
    const std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> check(
        X509_STORE_CTX_new(), &X509_STORE_CTX_free);
    // A certificate that cannot be read, a store that cannot be set up or an authority file that
    // cannot be loaded all count as not issued.
    if (!leaf || !store || !check ||
        X509_STORE_load_file(store.get(), QFile::encodeName(authorityFile).constData()) != 1 ||
        X509_STORE_CTX_init(check.get(), store.get(), leaf.get(), nullptr) != 1)
        return false;
    X509_VERIFY_PARAM* wanted = X509_STORE_CTX_get0_param(check.get());
    // An address is checked as one, a name as a name.
    if (X509_VERIFY_PARAM_set1_ip_asc(wanted, host.constData()) != 1 &&
        X509_VERIFY_PARAM_set1_host(wanted, host.constData(), size_t(host.size())) != 1)
        return false;
    // The store holds only the authority file's certificates, so the system's authorities play no
    // part in this answer.
    return X509_verify_cert(check.get()) == 1;
}

} // namespace

std::optional<GitSshPlace> GitSshPlaceOf(const QString& address) {
    const QString typed = address.trimmed();
    if (typed.startsWith(QLatin1String("ssh://"), Qt::CaseInsensitive) ||
        typed.startsWith(QLatin1String("git+ssh://"), Qt::CaseInsensitive)) {
        const QUrl url(typed);
        if (!url.isValid() || url.host().isEmpty())
            return std::nullopt;
        return GitSshPlace{url.host(), url.port(22), url.userName()};
    }
    // scp-like: [user@]host:path, where the host holds no "/" (that would be a local path) and
    // the path is more than a number ("host:2121" is a server and its port); IPv6 addresses
    // ("[::1]", "fe80::1") are servers too.
    static const QRegularExpression scpLike(
        QStringLiteral("^(?:([^@/:\\[\\]]+)@)?([^@/:\\[\\]]+):(?!//)(?!:)(?!\\d*/?$)"));
    // "deploy@web:pages/site.git" gives user "deploy" and host "web"; "web:2121" and "web:2121/"
    // do not match, nor does "./a:b", whose host would hold a "/".
    const QRegularExpressionMatch match = scpLike.match(typed);
    if (!match.hasMatch())
        return std::nullopt;
    return GitSshPlace{match.captured(2), 22, match.captured(1)};
}

bool IsGitAddress(const QString& address) {
    const QString typed = address.trimmed();
    if (typed.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
        return true;
    if (typed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
        typed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        QString path = QUrl(typed).path();
        while (path.endsWith(u'/'))
            path.chop(1);
        return path.endsWith(QLatin1String(".git"), Qt::CaseInsensitive);
    }
    return GitSshPlaceOf(typed).has_value();
}

// What one talk with the host needs in libgit2's callbacks.
struct GitBranch::Remote {
    GitBranch& branch;
    StopSwitch* stop;
    HostKeyCheck hostKeys;
    std::optional<GitSshPlace> place;
    // Counts key or password answers, so that a second request can be refused.
    int credentialsGiven = 0;
    bool keyRefused = false;
    QString pushRefusal; // the host's reason for refusing the branch's update
    QByteArray hostSaid; // the host's messages ("remote: ..."), which explain a refusal

    // The host's messages without its progress counters, at most a few lines.
    QString hostMessages() const {
        // section(u'\r', -1) keeps what follows the last CR, the final state of a line the host
        // rewrote in place; lines holding "%" are dropped as counters, and at most five lines are
        // kept.
        QStringList lines;
        for (const QByteArray& line : hostSaid.split('\n'))
            if (const QString text = QString::fromUtf8(line).section(u'\r', -1).trimmed();
                !text.isEmpty() && !text.contains(u'%') && lines.size() < 5)
                lines.append(text);
        return lines.join(u' ');
    }

    // place is empty for an address that is not an SSH one (https, file), and certificateCheck
    // then refuses any SSH host key.
    Remote(GitBranch& owner, StopSwitch* stopSwitch)
        : branch(owner), stop(stopSwitch),
          hostKeys(KnownHosts(owner.m_settings.userKnownHosts, owner.m_settings.ownKnownHosts),
                   owner.m_settings.pinnedFingerprint),
          place(GitSshPlaceOf(owner.m_settings.address)) {}

    bool stopped() const { return stop && stop->requested(); }

    // Each progress callback returns -1 once a stop is requested, which makes libgit2 abort;
    // fetchTip and push test stopped() before the error code, so a stop is reported as a stop and
    // not as a failure.
    git_remote_callbacks callbacks() {
        git_remote_callbacks callbacks = GIT_REMOTE_CALLBACKS_INIT;
        callbacks.payload = this;
        callbacks.credentials = &Remote::credentials;
        callbacks.certificate_check = &Remote::certificateCheck;
        callbacks.transfer_progress = [](const git_indexer_progress*, void* self) {
            return static_cast<Remote*>(self)->stopped() ? -1 : 0;
        };
        callbacks.sideband_progress = [](const char* text, int length, void* self) {
            auto& remote = *static_cast<Remote*>(self);
            // Appended only while below 4096 bytes, so the last chunk taken may carry it past
            // that.
            if (remote.hostSaid.size() < 4096)
                remote.hostSaid.append(text, length);
            return remote.stopped() ? -1 : 0;
        };
        callbacks.push_transfer_progress = [](unsigned int, unsigned int, size_t, void* self) {
            return static_cast<Remote*>(self)->stopped() ? -1 : 0;
        };
        // A status that is not null is the host's reason for refusing that reference's update;
        // push reads pushRefusal once git_remote_push returns.
        callbacks.push_update_reference = [](const char*, const char* status, void* self) {
            if (status)
                static_cast<Remote*>(self)->pushRefusal = QString::fromUtf8(status);
            return 0;
        };
        return callbacks;
    }

    // The key file or the password, once: a second question means the host refused them.
    static int credentials(git_credential** out, const char*, const char* userFromUrl,
                           unsigned int allowed, void* self) {
        auto& remote = *static_cast<Remote*>(self);
        const Settings& settings = remote.branch.m_settings;
        // The user named in the address comes first, then the settings' user, then "git".
        const QByteArray user = userFromUrl && *userFromUrl ? QByteArray(userFromUrl)
                                : settings.user.isEmpty()   ? QByteArrayLiteral("git")
                                                            : settings.user.toUtf8();
        // A request for only the user name is answered without counting toward credentialsGiven.
        if (allowed & GIT_CREDENTIAL_USERNAME)
            return git_credential_username_new(out, user.constData());
        // A second request for a key or a password means the first was refused; GIT_EAUTH ends the
        // asking, and failure() then gives the login message.
        if (++remote.credentialsGiven > 1) {
            git_error_set_str(GIT_ERROR_NET, "authentication refused");
            return GIT_EAUTH;
        }
        // A key file is offered before a password when the host allows both and both are set.
        if ((allowed & GIT_CREDENTIAL_SSH_KEY) && !settings.keyFile.isEmpty())
            return git_credential_ssh_key_new(out, user.constData(), nullptr,
                                              QFile::encodeName(settings.keyFile).constData(),
                                              settings.passphrase.toUtf8().constData());
        if ((allowed & GIT_CREDENTIAL_USERPASS_PLAINTEXT) && !settings.password.isEmpty())
            return git_credential_userpass_plaintext_new(out, user.constData(),
                                                         settings.password.toUtf8().constData());
        git_error_set_str(GIT_ERROR_NET, "no key file or password to log in with");
        return GIT_EAUTH;
    }

    // An SSH server's key is checked as for SFTP; a web server's certificate by libgit2 against
    // the system's authorities, or else against the extra authority the user trusts.
    static int certificateCheck(git_cert* cert, int valid, const char* host, void* self) {
        auto& remote = *static_cast<Remote*>(self);
        const QString& authority = remote.branch.m_settings.certificateAuthorityFile;
        // Only for a certificate libgit2 found invalid and only when an extra authority is set; a
        // valid certificate falls through to GIT_PASSTHROUGH below, which keeps libgit2's own
        // answer.
        if (cert->cert_type == GIT_CERT_X509 && !valid && !authority.isEmpty()) {
            const auto* x509 = reinterpret_cast<const git_cert_x509*>(cert);
            return issuedBy(QByteArray(static_cast<const char*>(x509->data), qsizetype(x509->len)),
                            authority, host)
                       ? 0
                       : GIT_ECERTIFICATE;
        }
        if (cert->cert_type != GIT_CERT_HOSTKEY_LIBSSH2)
            return GIT_PASSTHROUGH;
        const auto* key = reinterpret_cast<const git_cert_hostkey*>(cert);
        // Set before any check and cleared only once the key is admitted, so every return in
        // between reads as a refused key in fetchTip and push.
        remote.keyRefused = true;
        if (!(key->type & GIT_CERT_SSH_RAW) || !remote.place)
            return GIT_ECERTIFICATE;
        // The host, port and raw key are checked against the known hosts and the pinned
        // fingerprint; hostKeys keeps the refusal and the key it saw, for fetchTip to put to the
        // user.
        if (!remote.hostKeys.admits({remote.place->host, remote.place->port,
                                     QByteArray(key->hostkey, qsizetype(key->hostkey_len))}))
            return GIT_ECERTIFICATE;
        remote.keyRefused = false;
        return 0;
    }
};

GitBranch::GitBranch(Settings settings) : m_settings(std::move(settings)) {}

// m_ownFolder, the temporary folder fetch may make, is removed by its own destructor after this
// body.
GitBranch::~GitBranch() {
    // Before its folder goes, when the folder is the upload's own or the copy is to be made anew.
    if (m_repository)
        git_repository_free(m_repository);
    if (m_discardCopy)
        QDir(m_settings.folder).removeRecursively();
}

// "/site/index.html/" gives "site/index.html"; "/" and "" give "", which stands for the branch's
// root.
QString GitBranch::key(const QString& path) {
    QString key = path;
    while (key.startsWith(u'/'))
        key.remove(0, 1);
    while (key.endsWith(u'/'))
        key.chop(1);
    return key;
}

// Login failures are tested first, so a detail that speaks of authentication is never reported as
// a missing repository; the login message names the key file when one is set, else the token.
FtpOutcome GitBranch::failure(int code, Talk talk) const {
    const QString detail = lastGitError();
    const QString address = m_settings.address;
    if (code == GIT_EAUTH || detail.contains(QLatin1String("authentication"), Qt::CaseInsensitive))
        return {CURLE_LOGIN_DENIED,
                m_settings.keyFile.isEmpty()
                    ? QCoreApplication::translate(
                          "kestrova::Upload",
                          "The git host refused the login to %1 (%2). Check the user name and the "
                          "token in the password box, and that the token may write to the "
                          "repository.")
                          .arg(address, detail)
                    : QCoreApplication::translate(
                          "kestrova::Upload",
                          "The git host refused the login to %1 with the key %2 (%3). Check that "
                          "the key's public half (%2.pub) is added to your account or to the "
                          "repository as a key that may write.")
                          .arg(address, m_settings.keyFile, detail)};
    if (code == GIT_ECERTIFICATE)
        return {CURLE_PEER_FAILED_VERIFICATION,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "The certificate of %1 could not be verified (%2), so nothing was sent. If the "
                    "host uses a certificate authority of its own, give it in the Trusted CA File "
                    "box (kestrova-cli: --cacert).")
                    .arg(address, detail)};
    // libgit2's message text is the only sign here of a repository the host does not show, so
    // several forms are matched, an HTTP 404 over https among them.
    if (detail.contains(QLatin1String("not found"), Qt::CaseInsensitive) ||
        detail.contains(QLatin1String("not appear to be a git repository")) ||
        detail.contains(QLatin1String("could not find repository")) ||
        detail.contains(QLatin1String("failed to resolve path")) ||
        detail.contains(QLatin1String("404")))
        return refused(QCoreApplication::translate(
                           "kestrova::Upload",
                           "The repository %1 was not found, or this login may not see it (%2). "
                           "Check the address in the server box.")
                           .arg(address, detail));
    return {CURLE_SEND_ERROR,
            (talk == Talk::Fetch
                 ? QCoreApplication::translate("kestrova::Upload",
                                               "The branch could not be fetched from %1: %2. "
                                               "Check the address and the connection to the "
                                               "host, and try again.")
                 : QCoreApplication::translate("kestrova::Upload",
                                               "The commit could not be pushed to %1: %2. Check "
                                               "the connection to the host, and try again."))
                .arg(address, detail)};
}

// Frees any open repository first; without anew it reuses a bare repository already in the folder,
// and otherwise, or when that open fails, empties the folder and makes a new bare repository
// there. m_copyFailed is reset so that only the next fetch's failure counts.
FtpOutcome GitBranch::openCopy(bool anew) {
    if (m_repository)
        git_repository_free(m_repository);
    m_repository = nullptr;
    m_copyFailed = false;
    const QByteArray folder = QFile::encodeName(m_settings.folder);
    if (!anew && git_repository_open_bare(&m_repository, folder.constData()) == 0)
        return {};
    QDir(m_settings.folder).removeRecursively();
    if (!QDir().mkpath(m_settings.folder) ||
        git_repository_init(&m_repository, folder.constData(), 1) < 0)
        return {FtpOutcome::kLocalFailure,
                QCoreApplication::translate("kestrova::Upload",
                                            "The copy of the branch cannot be made in %1: %2. "
                                            "Check that the data folder can be written.")
                    .arg(QDir::toNativeSeparators(m_settings.folder), lastGitError()),
                true};
    return {};
}

// The whole fetch runs under m_lock and its outcome is kept in m_fetched, so the first caller
// fetches and every later caller gets that same outcome; a stopped fetch is not kept, so a later
// call tries again.
FtpOutcome GitBranch::fetch(StopSwitch* stop) {
    std::lock_guard lock(m_lock);
    if (m_fetched)
        return *m_fetched;
    if (!gitReady())
        return {FtpOutcome::kLocalFailure,
                QCoreApplication::translate("kestrova::Upload", "Git cannot be set up."), true};
    if (m_settings.address.trimmed().startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !m_settings.password.isEmpty())
        return {FtpOutcome::kLocalFailure,
                QCoreApplication::translate("kestrova::Upload",
                                            "The token is never sent over http://, where anyone "
                                            "on the way could read it. Enter the repository's "
                                            "https:// address."),
                true};
    // The branch's name goes into the refspecs: only a name git takes for a branch.
    int valid = 0;
    // "gh-pages" passes; "a..b" fails git's rule for reference names; a name beginning with "-" is
    // refused even when git's rule takes the full reference name.
    if (git_reference_name_is_valid(&valid,
                                    ("refs/heads/" + m_settings.branch.toUtf8()).constData()) < 0 ||
        !valid || m_settings.branch.startsWith(u'-'))
        return {FtpOutcome::kLocalFailure,
                QCoreApplication::translate("kestrova::Upload",
                                            "\"%1\" is not a branch name git takes. Enter a "
                                            "name such as gh-pages.")
                    .arg(m_settings.branch),
                true};
    // With no folder set, the copy goes in a temporary folder this object owns and removes.
    if (m_settings.folder.isEmpty()) {
        m_ownFolder = std::make_unique<QTemporaryDir>();
        m_settings.folder = m_ownFolder->path();
    }
    FtpOutcome outcome = openCopy(false);
    if (outcome.succeeded())
        outcome = fetchTip(stop, m_tip);
    // The copy is only ever a cache of the host's branch: one that cannot take the fetch (a lock
    // left by a program that was killed, say) is made anew.
    if (!outcome.succeeded() && !outcome.stopped() && m_copyFailed) {
        outcome = openCopy(true);
        if (outcome.succeeded())
            outcome = fetchTip(stop, m_tip);
    }
    // An empty tip, a branch the host does not have yet, reads as an empty tree.
    if (outcome.succeeded())
        outcome = readTree(m_tip, m_base);
    if (outcome.succeeded())
        m_files = m_base;
    // A stop is no outcome to give the other connections.
    if (!outcome.stopped())
        m_fetched = outcome;
    return outcome;
}

FtpOutcome GitBranch::fetchTip(StopSwitch* stop, QByteArray& tip) {
    const QByteArray branchRef = "refs/heads/" + m_settings.branch.toUtf8();
    const QByteArray copyRef = "refs/remotes/origin/" + m_settings.branch.toUtf8();
    // At most two rounds: the loop goes on only from the first round, after the user trusts a new
    // host key.
    for (int attempt = 0;; ++attempt) {
        // A fresh Remote each round, so credentialsGiven and keyRefused start over for the second
        // try.
        Remote talk(*this, stop);
        git_remote* made = nullptr;
        if (git_remote_create_anonymous(&made, m_repository,
                                        m_settings.address.trimmed().toUtf8().constData()) < 0)
            return refused(
                QCoreApplication::translate("kestrova::Upload",
                                            "\"%1\" is not a repository address git can use: %2.")
                    .arg(m_settings.address, lastGitError()));
        const RemotePtr remote(made);
        git_fetch_options options = GIT_FETCH_OPTIONS_INIT;
        options.callbacks = talk.callbacks();
        options.download_tags = GIT_REMOTE_DOWNLOAD_TAGS_NONE;
        options.update_fetchhead = 0;
        // For "gh-pages": "+refs/heads/gh-pages:refs/remotes/origin/gh-pages"; the "+" lets the
        // copy's reference follow the host's branch even where it was rewritten and is no
        // fast-forward.
        OneRefspec refspec('+' + branchRef + ':' + copyRef);
        const int code = git_remote_fetch(remote.get(), &refspec.array, &options, nullptr);
        if (talk.stopped())
            return stoppedOutcome();
        if (code < 0 && talk.keyRefused) {
            // A key not known yet is put to the user with no connection open, then the fetch is
            // tried again once.
            if (attempt == 0 && talk.hostKeys.refusal() == HostKeyCheck::Refusal::Unknown &&
                m_settings.trust && m_settings.trust(talk.hostKeys.seenKey())) {
                // Tested again after the user's answer, which may have taken long.
                if (stop && stop->requested())
                    return stoppedOutcome();
                // The key is written to the known hosts before the retry, so the new Remote's
                // check admits it.
                const KnownHosts known(m_settings.userKnownHosts, m_settings.ownKnownHosts);
                if (const Result<void> added = known.trust(talk.hostKeys.seenKey()); !added)
                    return {FtpOutcome::kLocalFailure, added.error(), true};
                continue;
            }
            const QString why = talk.hostKeys.refusalMessage();
            return {CURLE_PEER_FAILED_VERIFICATION,
                    why.isEmpty() ? QCoreApplication::translate(
                                        "kestrova::Upload",
                                        "The server's key could not be checked: %1. Nothing was "
                                        "sent.")
                                        .arg(lastGitError())
                                  : why};
        }
        // m_copyFailed tells fetch whether to make the copy anew and try once more.
        if (code < 0) {
            m_copyFailed = failedHere();
            return failure(code, Talk::Fetch);
        }
        // What the host holds now: a branch it does not have yet is made by the first publish.
        tip.clear();
        const git_remote_head** heads = nullptr;
        size_t count = 0;
        if (git_remote_ls(&heads, &count, remote.get()) == 0)
            for (size_t i = 0; i < count; ++i)
                if (branchRef == heads[i]->name)
                    tip = rawId(heads[i]->oid);
        return {};
    }
}

// files is emptied first; an empty commitId gives no entries and success. The walk visits folders
// before their contents and passes each entry's folder with a trailing slash, so keys read
// "css/site.css"; folders get no entry of their own.
FtpOutcome GitBranch::readTree(const QByteArray& commitId, Files& files) const {
    files.clear();
    if (commitId.isEmpty())
        return {};
    const git_oid id = oidOf(commitId);
    git_commit* commit = nullptr;
    git_tree* tree = nullptr;
    int code = git_commit_lookup(&commit, m_repository, &id);
    if (code == 0)
        code = git_commit_tree(&tree, commit);
    git_odb* odb = nullptr;
    if (code == 0)
        code = git_repository_odb(&odb, m_repository);
    struct Walk {
        Files& files;
        git_odb* odb;
    } walk{files, odb};
    // Each step runs only when the ones before succeeded, so code holds the first failure.
    if (code == 0)
        code = git_tree_walk(
            tree, GIT_TREEWALK_PRE,
            [](const char* root, const git_tree_entry* entry, void* self) {
                auto& walk = *static_cast<Walk*>(self);
                const git_filemode_t mode = git_tree_entry_filemode(entry);
                if (mode == GIT_FILEMODE_TREE)
                    return 0;
                // A submodule's commit is not in this repository, so its size stays 0; a header
                // that cannot be read also leaves the size 0.
                Entry file{rawId(*git_tree_entry_id(entry)), quint32(mode), 0};
                size_t size = 0;
                git_object_t type{};
                if (mode != GIT_FILEMODE_COMMIT &&
                    git_odb_read_header(&size, &type, walk.odb, git_tree_entry_id(entry)) == 0)
                    file.size = qint64(size);
                walk.files.emplace(
                    QString::fromUtf8(root) + QString::fromUtf8(git_tree_entry_name(entry)), file);
                return 0;
            },
            &walk);
    git_odb_free(odb);
    git_tree_free(tree);
    git_commit_free(commit);
    if (code < 0)
        return {FtpOutcome::kLocalFailure,
                QCoreApplication::translate("kestrova::Upload",
                                            "The branch %1 fetched from the host cannot be read: "
                                            "%2.")
                    .arg(m_settings.branch, lastGitError()),
                true};
    return {};
}

// The root and folders made with makeFolder count; otherwise a folder is there when some key
// starts with "folder/". Keys are sorted, so such a key, if any, is the first at or after the
// prefix: for "css" and keys "css/a.css" and "cssx", lower_bound("css/") finds "css/a.css".
bool GitBranch::isFolder(const QString& path) const {
    std::lock_guard lock(m_lock);
    const QString folder = key(path);
    if (folder.isEmpty() || m_madeFolders.contains(folder))
        return true;
    const QString prefix = folder + u'/';
    const auto next = m_files.lower_bound(prefix);
    return next != m_files.end() && next->first.startsWith(prefix);
}

// Writes MLSD lines: a file's stamp is its blob id in hex, so the stamp changes exactly when the
// content does; links and submodules are written as links, and a deeper key adds only the name of
// its first folder.
FtpOutcome GitBranch::list(const QString& path, QByteArray& listing) const {
    if (!isFolder(path))
        return refused(
            QCoreApplication::translate("kestrova::Upload", "The branch has no folder %1.")
                .arg(path));
    // isFolder takes m_lock on its own, so it runs before this lock is taken.
    std::lock_guard lock(m_lock);
    const QString folder = key(path);
    const QString prefix = folder.isEmpty() ? QString() : folder + u'/';
    std::set<QString> folders;
    for (auto it = m_files.lower_bound(prefix); it != m_files.end() && it->first.startsWith(prefix);
         ++it) {
        const QString rest = it->first.mid(prefix.size());
        if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
            folders.insert(rest.left(slash));
            continue;
        }
        const quint32 mode = it->second.mode;
        if (mode == GIT_FILEMODE_LINK || mode == GIT_FILEMODE_COMMIT)
            listing += "type=OS.unix=slink; " + rest.toUtf8() + "\r\n";
        else
            listing += "type=file;size=" + QByteArray::number(it->second.size) +
                       ";modify=" + it->second.id.toHex() + "; " + rest.toUtf8() + "\r\n";
    }
    // Made folders directly in this folder are added; the std::set writes each folder once and in
    // order.
    for (const QString& made : m_madeFolders)
        if (made.startsWith(prefix) && !made.mid(prefix.size()).contains(u'/'))
            folders.insert(made.mid(prefix.size()));
    for (const QString& name : folders)
        listing += "type=dir; " + name.toUtf8() + "\r\n";
    return {};
}

// A made folder is only recorded in m_madeFolders; commits are built from file keys alone, so a
// made folder that gets no file leaves nothing on the branch.
FtpOutcome GitBranch::makeFolder(const QString& path) {
    if (isFolder(path))
        return refused(QStringLiteral("The folder %1 is there already.").arg(path));
    std::lock_guard lock(m_lock);
    const QString folder = key(path);
    if (m_files.contains(folder))
        return refused(QCoreApplication::translate("kestrova::Upload",
                                                   "%1 is a file or a link on the branch, not a "
                                                   "folder: nothing is written through it.")
                           .arg(path));
    // The folder's parents are not recorded, yet isFolder finds them through the prefix of no key
    // here, so they count only once a file lies below them.
    m_madeFolders.insert(folder);
    return {};
}

// Only a file or link key is erased; a folder's key is not in m_files, so removing a folder is
// refused.
FtpOutcome GitBranch::remove(const QString& path) {
    std::lock_guard lock(m_lock);
    if (m_files.erase(key(path)) == 0)
        return refused(QCoreApplication::translate("kestrova::Upload", "The branch has no file %1.")
                           .arg(path));
    return {};
}

// The entry moves with its id, mode and size, so no content is read again; a file already at the
// new key is replaced.
FtpOutcome GitBranch::rename(const QString& from, const QString& to) {
    if (isFolder(to))
        return refused(
            QCoreApplication::translate("kestrova::Upload", "%1 is a folder on the branch.")
                .arg(to));
    std::lock_guard lock(m_lock);
    const auto file = m_files.find(key(from));
    if (file == m_files.end())
        return refused(QCoreApplication::translate("kestrova::Upload", "The branch has no file %1.")
                           .arg(from));
    const Entry moved = file->second;
    m_files.erase(file);
    m_files[key(to)] = moved;
    return {};
}

// Writes the local file as a blob into the copy's object store, hashing it with SHA-256 on the way
// when hashSent is set, and records it under the path in m_files; nothing reaches the host until
// publish.
FtpOutcome GitBranch::store(const QString& localPath, const QString& path,
                            const RemoteConnection::ProgressSink& progress, bool hashSent,
                            StopSwitch* stop) {
    const QString target = key(path);
    if (isFolder(path))
        return refused(
            QCoreApplication::translate("kestrova::Upload", "%1 is a folder on the branch.")
                .arg(path));
    QFile source(localPath);
    if (!source.open(QIODevice::ReadOnly))
        return {FtpOutcome::kLocalFailure,
                QCoreApplication::translate("kestrova::Upload", "The file %1 cannot be read: %2.")
                    .arg(QDir::toNativeSeparators(localPath), source.errorString()),
                true};
    std::lock_guard lock(m_lock);
    // Nothing is written into a file or through a link of the branch.
    for (QString above = target.section(u'/', 0, -2); !above.isEmpty();
         above = above.section(u'/', 0, -2))
        if (m_files.contains(above))
            return refused(QCoreApplication::translate("kestrova::Upload",
                                                       "%1 is a file or a link on the branch, "
                                                       "not a folder: nothing is written "
                                                       "through it.")
                               .arg(u'/' + above));
    git_odb* odb = nullptr;
    git_odb_stream* stream = nullptr;
    // The size is taken once, and the stream is opened for exactly that many bytes.
    const qint64 size = source.size();
    if (git_repository_odb(&odb, m_repository) < 0 ||
        git_odb_open_wstream(&stream, odb, git_object_size_t(size), GIT_OBJECT_BLOB) < 0) {
        git_odb_free(odb);
        return {FtpOutcome::kLocalFailure, lastGitError(), true};
    }
    const FtpOutcome changedWhileRead{
        FtpOutcome::kLocalFailure,
        QCoreApplication::translate("kestrova::Upload",
                                    "The file %1 changed while it was read. Upload it again.")
            .arg(QDir::toNativeSeparators(localPath)),
        true};
    Sha256 sha;
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    qint64 sent = 0;
    FtpOutcome outcome;
    git_oid id{};
    while (outcome.succeeded()) {
        if (stop && stop->pulled()) {
            outcome = stoppedOutcome();
            break;
        }
        // Asks for one byte more than remains: for a 10-byte file the first read asks for 11, and
        // a file that grew shows as sent + read > size; a file that shrank reads 0 early and fails
        // the sent != size test below.
        const qint64 read = source.read(chunk.data(), std::min(kChunkBytes, size - sent + 1));
        if (read < 0 || sent + read > size) {
            outcome = changedWhileRead;
            break;
        }
        if (read == 0)
            break;
        if (git_odb_stream_write(stream, chunk.constData(), size_t(read)) < 0)
            outcome = {FtpOutcome::kLocalFailure, lastGitError(), true};
        if (hashSent)
            sha.add(chunk.constData(), read);
        sent += read;
        if (progress)
            progress(sent, size);
    }
    // A read of 0 ends the loop, so a file shorter than its size at opening is caught here.
    if (outcome.succeeded() && sent != size)
        outcome = changedWhileRead;
    // The id git gives the blob follows from its content, so the same bytes stored twice give the
    // same id.
    if (outcome.succeeded() && git_odb_stream_finalize_write(&id, stream) < 0)
        outcome = {FtpOutcome::kLocalFailure, lastGitError(), true};
    git_odb_stream_free(stream);
    git_odb_free(odb);
    if (!outcome.succeeded())
        return outcome;
    // A file the branch keeps executable stays so.
    const auto old = m_files.find(target);
    const quint32 mode = old != m_files.end() && old->second.mode == GIT_FILEMODE_BLOB_EXECUTABLE
                             ? quint32(GIT_FILEMODE_BLOB_EXECUTABLE)
                             : kPlainFile;
    // The size recorded is the one taken before reading, which the checks above hold equal to the
    // bytes written.
    m_files[target] = {rawId(id), mode, size};
    if (hashSent)
        outcome.sentSha256 = sha.digest();
    return outcome;
}

std::optional<GitBranch::Entry> GitBranch::file(const QString& path) const {
    std::lock_guard lock(m_lock);
    const auto found = m_files.find(key(path));
    if (found == m_files.end())
        return std::nullopt;
    // A copy, taken under the lock, that a caller can keep after the map changes.
    return found->second;
}

// True only for a plain or executable file whose blob id equals git's hash of the local file, that
// is, when the branch already holds these exact bytes; links and submodules never match.
bool GitBranch::holds(const QString& path, const QString& localPath) const {
    const std::optional<Entry> entry = file(path);
    if (!entry || (entry->mode != GIT_FILEMODE_BLOB && entry->mode != GIT_FILEMODE_BLOB_EXECUTABLE))
        return false;
    git_oid id{};
    return gitReady() &&
           git_odb_hashfile(&id, QFile::encodeName(localPath).constData(), GIT_OBJECT_BLOB) == 0 &&
           rawId(id) == entry->id;
}

// base is the host's tree, at the first try the fetched one, m_base. The diff between m_base and
// m_files is laid over it: keys removed here are erased, keys added or changed here are set.
// Fetched {a, b}, b removed and a changed here, host now {a, b, c}: the result is {a changed, c}.
// changed is false when that leaves base as it was, and then no commit is made.
FtpOutcome GitBranch::commitOnto(const QByteArray& parent, const Files& base,
                                 const QString& pageName, QByteArray& commit, bool& changed) {
    // The changes made here since the fetch, laid over `base`.
    Files files = base;
    for (const auto& [path, entry] : m_base)
        if (!m_files.contains(path))
            files.erase(path);
    for (const auto& [path, entry] : m_files)
        if (const auto was = m_base.find(path); was == m_base.end() || !(was->second == entry))
            files[path] = entry;
    changed = files != base;
    if (!changed)
        return {};

    // Folders from the deepest up: each tree is written once its subfolders are.
    std::function<int(Files::const_iterator&, const QString&, git_oid&)> writeTree =
        [&](Files::const_iterator& it, const QString& prefix, git_oid& out) {
            git_treebuilder* made = nullptr;
            if (const int code = git_treebuilder_new(&made, m_repository, nullptr); code < 0)
                return code;
            const TreeBuilderPtr builder(made);
            while (it != files.cend() && it->first.startsWith(prefix)) {
                const QString rest = it->first.mid(prefix.size());
                const qsizetype slash = rest.indexOf(u'/');
                git_oid id{};
                git_filemode_t mode{};
                QString name = rest;
                if (slash < 0) {
                    id = oidOf(it->second.id);
                    mode = git_filemode_t(it->second.mode);
                    ++it;
                } else {
                    name = rest.left(slash);
                    if (const int code = writeTree(it, prefix + name + u'/', id); code < 0)
                        return code;
                    mode = GIT_FILEMODE_TREE;
                }
                if (const int code = git_treebuilder_insert(nullptr, builder.get(),
                                                            name.toUtf8().constData(), &id, mode);
                    code < 0)
                    return code;
            }
            // Each level's tree is written after the trees of its subfolders, whose ids it holds.
            return git_treebuilder_write(&out, builder.get());
        };
    git_oid treeId{};
    auto it = files.cbegin();
    git_tree* tree = nullptr;
    git_signature* author = nullptr;
    int code = writeTree(it, QString(), treeId);
    if (code == 0)
        code = git_tree_lookup(&tree, m_repository, &treeId);
    // The author git is set up with on this computer, else the program itself.
    if (code == 0 && git_signature_default(&author, m_repository) < 0)
        code = git_signature_now(&author, "Kestrova", "kestrova@localhost");
    git_commit* parentCommit = nullptr;
    // With no parent, the branch is new on the host and this is its first commit.
    if (code == 0 && !parent.isEmpty()) {
        const git_oid parentId = oidOf(parent);
        code = git_commit_lookup(&parentCommit, m_repository, &parentId);
    }
    git_oid made{};
    const QByteArray message = QStringLiteral("Publish %1 from Kestrova\n").arg(pageName).toUtf8();
    if (code == 0) {
        // With no parent the array holds a null, but the parent count of 0 keeps it from being
        // read.
        const git_commit* parents[] = {parentCommit};
        // No reference is moved here; push sets the branch's reference to the new commit.
        code = git_commit_create(&made, m_repository, nullptr, author, author, nullptr,
                                 message.constData(), tree, parentCommit ? 1 : 0, parents);
    }
    git_commit_free(parentCommit);
    git_signature_free(author);
    git_tree_free(tree);
    if (code < 0)
        return {FtpOutcome::kLocalFailure,
                QCoreApplication::translate("kestrova::Upload",
                                            "The commit on the branch %1 cannot be made: %2.")
                    .arg(m_settings.branch, lastGitError()),
                true};
    commit = rawId(made);
    // m_files becomes the merged tree only on success, so after a move on the host it also holds
    // the other side's files.
    m_files = std::move(files);
    return {};
}

// Points the copy's own refs/heads/<branch> at the commit, replacing any older value, so the
// refspec has something to send; when that fails, the copy is marked to be removed with this
// object.
FtpOutcome GitBranch::push(const QByteArray& commit, StopSwitch* stop, bool& moved) {
    moved = false;
    const QByteArray branchRef = "refs/heads/" + m_settings.branch.toUtf8();
    const git_oid id = oidOf(commit);
    git_reference* local = nullptr;
    if (git_reference_create(&local, m_repository, branchRef.constData(), &id, 1, nullptr) < 0) {
        // Made anew by the next upload.
        m_discardCopy = true;
        return {FtpOutcome::kLocalFailure,
                QCoreApplication::translate("kestrova::Upload",
                                            "The copy of the branch in %1 cannot be updated: %2. "
                                            "It is made anew: upload again.")
                    .arg(QDir::toNativeSeparators(m_settings.folder), lastGitError()),
                true};
    }
    git_reference_free(local);
    Remote talk(*this, stop);
    git_remote* made = nullptr;
    if (git_remote_create_anonymous(&made, m_repository,
                                    m_settings.address.trimmed().toUtf8().constData()) < 0)
        return failure(-1, Talk::Push);
    const RemotePtr remote(made);
    git_push_options options = GIT_PUSH_OPTIONS_INIT;
    options.callbacks = talk.callbacks();
    // Never forced: a branch that moved on the host is built on, not overwritten.
    OneRefspec refspec(branchRef + ':' + branchRef);
    const int code = git_remote_push(remote.get(), &refspec.array, &options);
    if (talk.stopped())
        return stoppedOutcome();
    // A branch that moved is no failure: moved tells publish to fetch again and build on the new
    // tip.
    if (code == GIT_ENONFASTFORWARD) {
        moved = true;
        return {};
    }
    if (code < 0 && talk.keyRefused)
        return {CURLE_PEER_FAILED_VERIFICATION, talk.hostKeys.refusalMessage()};
    if (code < 0)
        return failure(code, Talk::Push);
    // libgit2 may report success while the host refused the update; the status text then tells a
    // moved branch from a protected one.
    if (!talk.pushRefusal.isEmpty()) {
        // The host may refuse an update that is no longer a fast-forward itself.
        moved = talk.pushRefusal.contains(QLatin1String("fast-forward")) ||
                talk.pushRefusal.contains(QLatin1String("fetch first")) ||
                talk.pushRefusal.contains(QLatin1String("stale"));
        if (moved)
            return {};
        return refused(QCoreApplication::translate(
                           "kestrova::Upload",
                           "The host refused the push to the branch %1: %2. The branch may be "
                           "protected: allow pushes to it in the repository's settings, or "
                           "choose another branch.")
                           .arg(m_settings.branch, talk.hostMessages().isEmpty()
                                                       ? talk.pushRefusal
                                                       : talk.pushRefusal + QStringLiteral(" (") +
                                                             talk.hostMessages() + u')'));
    }
    return {};
}

// Holds m_lock for the whole round trip. wanted keeps the files as the uploads left them, and
// m_base stays the first fetch's tree until a push lands, so each try lays the same changes over
// the host's latest tree.
FtpOutcome GitBranch::publish(const QString& pageName, StopSwitch* stop) {
    std::lock_guard lock(m_lock);
    if (!m_fetched || !m_fetched->succeeded())
        return refused(
            QCoreApplication::translate("kestrova::Upload", "The branch was not fetched."));
    const Files wanted = m_files;
    QByteArray parent = m_tip;
    Files base = m_base;
    for (int attempt = 0;; ++attempt) {
        if (stop && stop->requested())
            return stoppedOutcome();
        QByteArray commit;
        bool changed = false;
        // commitOnto replaces m_files with the merged tree, so each try starts again from the
        // uploads' files.
        m_files = wanted;
        if (const FtpOutcome made = commitOnto(parent, base, pageName, commit, changed);
            !made.succeeded() || !changed)
            return made;
        bool moved = false;
        if (const FtpOutcome pushed = push(commit, stop, moved); !pushed.succeeded())
            return pushed;
        // The pushed commit and its tree become the new base, so a later publish lays only newer
        // changes over them.
        if (!moved) {
            m_tip = commit;
            m_base = m_files;
            return {};
        }
        if (attempt > 0)
            return refused(QCoreApplication::translate(
                               "kestrova::Upload",
                               "The branch %1 moved on the host twice while this upload pushed "
                               "to it, so nothing was published. Upload again.")
                               .arg(m_settings.branch));
        // Someone else pushed meanwhile: the same changes again, on top of their commit.
        if (const FtpOutcome fetched = fetchTip(stop, parent); !fetched.succeeded())
            return fetched;
        if (const FtpOutcome read = readTree(parent, base); !read.succeeded())
            return read;
    }
}

} // namespace kestrova
