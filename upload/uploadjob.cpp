#include "upload/uploadjob.h"

#include "storage/result.h"
#include "upload/ftp.h"
#include "upload/ftpconnection.h"
#include "upload/ftplisting.h"
#include "upload/ftpreply.h"
#include "upload/sftpconnection.h"
#include "upload/webdavconnection.h"

#include <barrier>
#include <future>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <thread>
#include <vector>

namespace kestrova {

namespace {

const QString kUploadingFile = QStringLiteral("Uploading File : \r\n");
const QString kPutFailed = QStringLiteral("Error during FTP Put operation.");

// How many connections a server took at the last upload, by server and user: one that refused a
// connection is not asked for more the next time.
std::mutex gLimitsLock;
QHash<QString, int> gConnectionLimits;

QString limitKey(const UploadServer& server) {
    return server.address.trimmed().toLower() + u':' + QString::number(server.port) + u':' +
           server.user;
}

// The names beside a live file under which its new bytes arrive and its old ones wait while the
// new ones are renamed in. Dot-names: a web server shows no folder index of them.
const QString kPartSuffix = QStringLiteral(".kestrova-part");
const QString kOldSuffix = QStringLiteral(".kestrova-old");

QString temporaryName(const QString& name) {
    return u'.' + name + kPartSuffix;
}

QString asideName(const QString& name) {
    return u'.' + name + kOldSuffix;
}

// A name this program gives a file for a moment, left behind by an upload that was killed.
bool isLeftOver(const QString& name) {
    return name.startsWith(u'.') && (name.endsWith(kPartSuffix) || name.endsWith(kOldSuffix));
}

// A name that a listing may leave out: servers hide dot-files from some listings or all (Pure-FTPd
// from STAT, ProFTPD's HideFiles), so no listing proves that such a file is not there.
bool isHidable(const QString& name) {
    return name.startsWith(u'.');
}

// The folder of a server path.
QString folderOf(const QString& path) {
    return path.section(u'/', 0, -2);
}

// At most this many files of a folder, all checked already, are stamped one by one rather than
// by listing the folder.
constexpr qsizetype kStampsAskedOneByOne = 2;

// Connections beyond the first, and the one that removes what a stop cut short, wait only
// briefly for a server that does not answer.
constexpr int kBriefSeconds = 5;

template <typename Connection>
ConnectionMaker connectionsOf(typename Connection::Settings settings) {
    return [settings](bool brief) -> std::unique_ptr<RemoteConnection> {
        typename Connection::Settings chosen = settings;
        if (brief)
            chosen.timeoutSeconds = chosen.greetingSeconds = kBriefSeconds;
        auto link = std::make_unique<Connection>(chosen);
        if constexpr (std::is_same_v<Connection, FtpConnection>)
            link->useAbsolutePathsOnly();
        return link;
    };
}

Result<ConnectionMaker> connectionsTo(const UploadServer& server,
                                      std::function<bool(const HostKey&)> trust) {
    if (const std::optional<QString> host = SftpHostOf(server.address)) {
        SftpConnection::Settings settings;
        settings.host = *host;
        settings.port = server.port;
        settings.user = server.user;
        settings.password = server.password;
        settings.keyFile = server.keyFile;
        settings.passphrase = server.keyPassphrase;
        settings.pinnedFingerprint = server.hostKeyFingerprint;
        settings.userKnownHosts = KnownHosts::userFile();
        settings.ownKnownHosts = server.knownHostsFile;
        settings.trust = std::move(trust);
        if (!SftpConnection(settings).isUsable())
            return Failure{
                ErrorReport(QCoreApplication::translate("kestrova::Upload",
                                                        "Error initializing SFTP connection."),
                            QStringLiteral("FTPInitError"),
                            QStringLiteral("\"%1\" is not a server address. Enter it as "
                                           "sftp://host, such as sftp://example.com.")
                                .arg(server.address))};
        return connectionsOf<SftpConnection>(std::move(settings));
    }
    if (const std::optional<WebDavAddress> dav = WebDavAddressOf(server.address)) {
        WebDavConnection::Settings settings{*dav, server.port, server.user, server.password,
                                            server.certificateAuthorityFile};
        if (!WebDavConnection(settings).isUsable())
            return Failure{ErrorReport(
                QCoreApplication::translate("kestrova::Upload",
                                            "Error initializing WebDAV connection."),
                QStringLiteral("FTPInitError"),
                QStringLiteral("\"%1\" is not a server address. Enter it as davs://host/folder, "
                               "such as davs://cloud.example.com/remote.php/dav/files/USER.")
                    .arg(server.address))};
        return connectionsOf<WebDavConnection>(std::move(settings));
    }
    QString error;
    std::optional<FtpConnection::Settings> settings = FTP::connectionSettings(
        server.address, server.user, server.password, 0, server.port, {}, error);
    if (!settings)
        return Failure{error};
    settings->certificateAuthorityFile = server.certificateAuthorityFile;
    return connectionsOf<FtpConnection>(std::move(*settings));
}

} // namespace

struct UploadJob::Transfer {
    int index = 0; // in the plan's files
    QString serverPath;
    Method method = Method::Direct;
};

PlanTotals TotalsOf(const QList<PublishAction>& plan) {
    PlanTotals totals;
    for (const PublishAction& action : plan) {
        if (action.kind == PublishAction::Kind::Send) {
            ++totals.send;
            totals.sendBytes += action.size;
        } else if (action.kind == PublishAction::Kind::Same) {
            ++totals.same;
        } else {
            ++totals.remove;
        }
    }
    return totals;
}

std::optional<int> ParseServerPort(const QString& text) {
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        return std::nullopt;
    return port;
}

QString ServerPortMessage() {
    return QStringLiteral(
        "Please enter a port number from 1 to 65535, or 0 for the standard port.");
}

UploadJob::UploadJob(UploadServer server, Reporter reporter)
    : m_server(std::move(server)), m_reporter(std::move(reporter)) {}

UploadJob::~UploadJob() = default;

QString UploadJob::run(const QStringList& paths, const UploadChoices& choices) {
    m_choices = choices;
    m_plan = PlanUpload(paths, choices.pageFolder);
    {
        std::lock_guard lock(m_lock);
        m_progress = {};
        m_progress.fileCount = int(m_plan.files.size());
        m_progress.byteCount = m_plan.byteCount;
        if (m_reporter.progress)
            m_reporter.progress(m_progress);
    }
    const Result<ConnectionMaker> connect = connectionsTo(m_server, m_reporter.trustHostKey);
    if (!connect) {
        fail(connect.error());
        return m_lastError;
    }
    const std::unique_ptr<RemoteConnection> link = (*connect)(false);
    prepare(*link);
    m_renamesOverFiles = link->renameReplacesFiles();
    status(QCoreApplication::translate("kestrova::Upload", "Connecting to %1 as %2")
               .arg(m_server.address, m_server.user));
    const FtpOutcome loggedIn = link->logIn();
    if (loggedIn.succeeded())
        sendOverAllConnections(*link, *connect);
    else
        fail(FailureReport(
            loggedIn,
            QCoreApplication::translate("kestrova::Upload", "Error during the FTP login."),
            QStringLiteral("FTPLogin")));
    link->quit();
    tidyUpAfterStop(*connect);
    saveRecord();
    std::lock_guard lock(m_lock);
    m_progress.bytesSent = m_progress.bytesArrived;
    if (m_reporter.progress)
        m_reporter.progress(m_progress);
    return m_lastError;
}

void UploadJob::prepare(RemoteConnection& link) {
    link.setStopSwitch(&m_stop);
    // The hash is recorded for every file that arrives, so a later upload of changed files can
    // leave it out.
    if (!m_server.publishRecordFolder.isEmpty())
        link.hashSentFiles();
}

bool UploadJob::readServer(RemoteConnection& link) {
    if (!openRemoteFolder(link)) {
        std::lock_guard lock(m_lock);
        m_readingOver = true;
        m_readChanged.notify_all();
        return false;
    }
    // The walk's status lines and records, in its order, whatever the server is asked.
    QStringList firstLevel;
    for (const UploadPlan::Step& step : std::as_const(m_plan.steps)) {
        if (step.kind == UploadPlan::Step::Kind::ShowError) {
            fail(step.error);
            continue;
        }
        const QString name = step.folder.section(u'/', -1);
        status(QStringLiteral("Creating Remote Folder ") + name);
        status(QCoreApplication::translate("kestrova::Upload", "Changing remote directory to ") +
               name);
        const QString parent = step.folder.section(u'/', 0, -2);
        if (!m_subfolders.contains(parent, step.folder))
            m_subfolders.insert(parent, step.folder);
    }
    {
        std::lock_guard lock(m_lock);
        m_toRead = m_subfolders.values(QString());
        m_readStarted = true;
        m_readChanged.notify_all();
    }
    readFolders(link);
    return !m_stop.requested();
}

void UploadJob::readFolders(RemoteConnection& link) {
    // Every connection logged in reads folders whose parent is read, so that the folders of a
    // level are read at once.
    std::unique_lock lock(m_lock);
    for (;;) {
        m_readChanged.wait(lock, [this] {
            return m_readingOver || (m_readStarted && (!m_toRead.isEmpty() || m_reading == 0));
        });
        if (m_readingOver)
            return;
        if (m_toRead.isEmpty()) {
            m_readingOver = true; // none left, none under way
            m_readChanged.notify_all();
            return;
        }
        const QString folder = m_toRead.takeFirst();
        ++m_reading;
        const QString parent = folder.section(u'/', 0, -2);
        const ServerFolder parentFolder = m_folders.value(parent);
        const FolderListing parentListing = m_listings.value(parent);
        lock.unlock();
        const FolderRead read =
            m_stop.requested() ? FolderRead{} : classify(link, folder, parentFolder, parentListing);
        lock.lock();
        m_folders.insert(folder, read.folder);
        if (read.listing)
            m_listings.insert(folder, *read.listing);
        --m_reading;
        m_toRead += m_subfolders.values(folder);
        m_readChanged.notify_all();
    }
}

bool UploadJob::openRemoteFolder(RemoteConnection& link) {
    const QString folder = m_server.remoteFolder;
    status(QCoreApplication::translate("kestrova::Upload", "Changing remote directory to ") +
           folder);
    FtpOutcome outcome;
    m_root = folder.startsWith(u'/') ? folder : link.loginFolder();
    if (!m_root.startsWith(u'/'))
        outcome = {
            FTP::kServerErrorReply,
            QCoreApplication::translate("kestrova::Upload",
                                        "The server did not say which folder the login starts in "
                                        "(%1), so the remote folder cannot be found.")
                .arg(link.lastReply())};
    else if (!folder.isEmpty() && !folder.startsWith(u'/'))
        m_root = serverPath(folder);
    // A listing that shows entries proves the folder is there. Else changing into the folder
    // does: some servers list a missing folder as an empty one. The connection works in
    // absolute paths, so where it stands does not matter.
    QByteArray listing;
    if (outcome.succeeded() && !folder.isEmpty()) {
        const bool listed = link.listFolder(m_root, listing, readDetail()).succeeded();
        if (listed && !ReadFolderListing(listing).isEmpty()) {
            m_folders.insert(QString(), {ServerFolder::Kind::Listed, false});
            m_listings.insert(QString(), ReadFolderListing(listing));
            return true;
        }
        outcome = link.enterFolder(m_root);
        if (outcome.succeeded() && listed) {
            m_folders.insert(QString(), {ServerFolder::Kind::Listed, false});
            m_listings.insert(QString(), {});
            return true;
        }
    }
    // A remote folder that is not there yet is made, empty, when the plan is carried out.
    if (outcome.code == FTP::kServerErrorReply && !folder.isEmpty() && m_root.startsWith(u'/')) {
        if (m_choices.dryRun)
            status(QCoreApplication::translate(
                       "kestrova::Upload",
                       "The remote folder %1 is not there yet: the upload will make it.")
                       .arg(folder));
        m_rootMissing = true;
        m_folders.insert(QString(), {ServerFolder::Kind::New, false});
        return true;
    }
    if (outcome.succeeded()) {
        const FolderRead read = readFolder(link, QString(), false);
        m_folders.insert(QString(), read.folder);
        if (read.listing)
            m_listings.insert(QString(), *read.listing);
        return !m_stop.requested();
    }
    fail(FailureReport(
        outcome, QCoreApplication::translate("kestrova::Upload", "Error during FTP CD operation."),
        QStringLiteral("FTPChangeRemoteFolder")));
    return false;
}

RemoteConnection::Detail UploadJob::readDetail() const {
    // Stamps matter only to prove files unchanged, links only where files may be removed.
    using Detail = RemoteConnection::Detail;
    return m_choices.deleteGone    ? Detail::StampsAndLinks
           : m_choices.changedOnly ? Detail::Stamps
                                   : Detail::NamesAndSizes;
}

UploadJob::FolderRead UploadJob::readFolder(RemoteConnection& link, const QString& folder,
                                            bool keepAll) {
    QByteArray listing;
    const FtpOutcome outcome = link.listFolder(serverPath(folder), listing, readDetail());
    if (outcome.succeeded())
        return {{ServerFolder::Kind::Listed, keepAll}, ReadFolderListing(listing)};
    // An upload-only login (a drop box) may write where it may not list: every file then goes,
    // each checked on its own, and nothing is removed.
    if (!outcome.stopped())
        status(QCoreApplication::translate(
                   "kestrova::Upload",
                   "The server does not list the folder %1 (%2): every file goes there, and "
                   "which files are unchanged cannot be proven.")
                   .arg(serverPath(folder), WithControlsEscaped(outcome.info)));
    return {{ServerFolder::Kind::Unlisted, true}, std::nullopt};
}

UploadJob::FolderRead UploadJob::classify(RemoteConnection& link, const QString& folder,
                                          const ServerFolder& parent,
                                          const FolderListing& parentListing) {
    const QString name = folder.section(u'/', -1);
    if (parent.kind != ServerFolder::Kind::Listed)
        return {{parent.kind, true}, std::nullopt};
    if (parentListing.folders.contains(name))
        return readFolder(link, folder, parent.keepAll);
    // A link may lead anywhere, even outside the remote folder; a name that differs only in
    // letter case may be this folder on a server that does not tell them apart. Files are sent
    // there, and nothing in it is ever removed.
    // (A link of the folder's own name counts among the names of any case.)
    if (parentListing.holdsAnyCase(name) || isHidable(name)) {
        if (!link.enterFolder(serverPath(folder)).succeeded())
            return {{ServerFolder::Kind::New, true}, std::nullopt};
        return readFolder(link, folder, true);
    }
    return {{ServerFolder::Kind::New, parent.keepAll}, std::nullopt};
}

QString UploadJob::serverPath(const QString& folder, const QString& name) const {
    QString path = m_root;
    for (const QString& part : {folder, name}) {
        if (part.isEmpty())
            continue;
        if (!path.endsWith(u'/'))
            path += u'/';
        path += part;
    }
    return path;
}

bool UploadJob::makeRemoteFolder(RemoteConnection& link) {
    // Made level by level, as users expect.
    const QString folder = m_server.remoteFolder;
    const QString top = folder.startsWith(u'/') ? QStringLiteral("/") : link.loginFolder();
    QString made = top;
    FtpOutcome last;
    for (const QString& level : folder.split(u'/', Qt::SkipEmptyParts)) {
        made += (made.endsWith(u'/') ? QString() : QStringLiteral("/")) + level;
        status(QStringLiteral("Creating Remote Folder ") + made);
        last = link.makeFolder(made);
    }
    FtpOutcome outcome = link.enterFolder(m_root);
    if (outcome.succeeded()) {
        if (last.succeeded())
            m_made.insert(QString());
        return true;
    }
    if (outcome.code == FTP::kServerErrorReply)
        outcome.info = QCoreApplication::translate("kestrova::Upload",
                                                   "The remote folder %1 does not exist and could "
                                                   "not be made: %2")
                           .arg(folder, link.lastReply());
    if (!outcome.stopped())
        fail(FailureReport(
            outcome,
            QCoreApplication::translate("kestrova::Upload", "Error during FTP CD operation."),
            QStringLiteral("FTPChangeRemoteFolder")));
    return false;
}

void UploadJob::makeFolders(RemoteConnection& link) {
    for (const UploadPlan::Step& step : m_plan.steps) {
        if (m_stop.requested())
            return;
        if (step.kind != UploadPlan::Step::Kind::MakeFolder ||
            m_folders.value(step.folder).kind == ServerFolder::Kind::Listed ||
            m_made.contains(step.folder))
            continue;
        // A refusal (above all a folder that exists already) is no error here; a folder that
        // is not there shows when its files fail.
        const FtpOutcome made = link.makeFolder(serverPath(step.folder));
        if (made.stopped())
            return;
        if (made.succeeded()) {
            std::lock_guard lock(m_lock);
            m_made.insert(step.folder); // new, so empty: nothing there to replace
        } else if (made.code != FTP::kServerErrorReply) {
            fail(FailureReport(
                made,
                QCoreApplication::translate("kestrova::Upload", "Error during FTP MKD operation."),
                QStringLiteral("FTPCreateRemoteFolder")));
        }
    }
}

const ListedFile* UploadJob::listed(const QString& folder, const QString& name) const {
    const auto listing = m_listings.constFind(folder);
    if (listing == m_listings.cend())
        return nullptr;
    const auto file = listing->files.constFind(name);
    return file == listing->files.cend() ? nullptr : &*file;
}

bool UploadJob::mayBeOnServer(const QString& folder, const QString& name) const {
    if (m_made.contains(folder))
        return false;
    const auto listing = m_listings.constFind(folder);
    if (listing == m_listings.cend())
        return true; // a folder that was not listed, or that was there after all
    return listing->holdsAnyCase(name) || isHidable(name);
}

bool UploadJob::provesUnchanged(RemoteConnection& link, UploadPlan::File& file) const {
    const QString path = JoinedPath(file.folder, file.name);
    const PublishRecord::Entry* recorded = m_record->find(path);
    const ListedFile* listedFile = listed(file.folder, file.name);
    if (!recorded || !listedFile || recorded->size != file.size || listedFile->size != file.size)
        return false;
    // A stamp in whole minutes does not change with a change in the same minute: the file's own
    // stamp to the second decides.
    ListedFile onServer = *listedFile;
    if (onServer.coarse)
        onServer.stamp = link.fineStamp(serverPath(file.folder, file.name));
    // The content is read only where the server's copy may still be the one recorded.
    if (onServer.stamp.isEmpty() || onServer.stamp != recorded->stamp)
        return false;
    if (file.sha256.isEmpty())
        file.sha256 = Sha256OfFile(file.localPath);
    return ProvesUnchanged(recorded, &onServer, file.size, file.sha256);
}

void UploadJob::decidePlan(RemoteConnection& link) {
    if (!m_server.publishRecordFolder.isEmpty())
        m_record = PublishRecord::load(m_server.publishRecordFolder,
                                       {m_server.address, m_server.port, m_server.user, m_root});
    QSet<QString> shownSame;
    QSet<QString> shownDeletes;
    if (m_choices.shownPlan) {
        for (const PublishAction& action : std::as_const(*m_choices.shownPlan)) {
            if (action.kind == PublishAction::Kind::Same)
                shownSame.insert(action.path);
            else if (action.kind == PublishAction::Kind::Delete)
                shownDeletes.insert(action.path);
        }
    }
    QList<PublishAction> plan;
    // Folder -> names of its files and folders, in lower case: on a server that does not tell
    // "A.htm" from "a.htm" (Windows), removing the one would remove the other, just sent; and a
    // name the server lists as a file where a folder is sent may be the link it goes through.
    QHash<QString, QSet<QString>> localNames;
    for (const UploadPlan::Step& step : std::as_const(m_plan.steps))
        if (step.kind == UploadPlan::Step::Kind::MakeFolder)
            localNames[step.folder.section(u'/', 0, -2)].insert(
                step.folder.section(u'/', -1).toLower());
    QHash<QString, QSet<QString>> sentNames; // folder -> names of the files it is sent
    qint64 bytes = 0;
    if (m_choices.changedOnly && m_record)
        status(QCoreApplication::translate("kestrova::Upload", "Reading the files to upload"));
    for (int index = 0; index < m_plan.files.size(); ++index) {
        if (m_stop.requested())
            return;
        UploadPlan::File& file = m_plan.files[index];
        const QString path = JoinedPath(file.folder, file.name);
        localNames[file.folder].insert(file.name.toLower());
        // A file the shown plan sends goes; one it leaves alone stays so only while that holds.
        const bool same = m_choices.changedOnly && m_record &&
                          (!m_choices.shownPlan || shownSame.contains(path)) &&
                          provesUnchanged(link, file);
        plan.append({same ? PublishAction::Kind::Same : PublishAction::Kind::Send, path,
                     file.localPath, file.size});
        if (!same) {
            sentNames[file.folder].insert(file.name);
            m_toSend.append(index);
            bytes += file.size;
        }
    }
    // Only the plain files of folders that this upload mirrors, listed whole and reached neither
    // through a link nor past a difference of letter case, are ever removed; and what an earlier
    // upload that was killed left under a name of its own, wherever a folder is listed whole.
    for (auto folder = m_folders.cbegin(); folder != m_folders.cend(); ++folder) {
        if (folder->kind != ServerFolder::Kind::Listed || folder->keepAll)
            continue;
        const bool mirrored = m_choices.deleteGone && m_plan.mirroredFolders.contains(folder.key());
        QStringList gone;
        const QHash<QString, ListedFile>& files = m_listings[folder.key()].files;
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString path = JoinedPath(folder.key(), it.key());
            // A left-over name that a file sent now takes again goes with that file's renames.
            const bool leftOver =
                isLeftOver(it.key()) &&
                !sentNames.value(folder.key()).contains(it.key().mid(1).section(u'.', 0, -2));
            if ((leftOver ||
                 (mirrored && !localNames.value(folder.key()).contains(it.key().toLower()))) &&
                (!m_choices.shownPlan || shownDeletes.contains(path)))
                gone.append(path);
        }
        gone.sort();
        for (const QString& path : std::as_const(gone))
            plan.append({PublishAction::Kind::Delete, path, {}, 0});
        m_toDelete += gone;
    }
    std::lock_guard lock(m_lock);
    m_progress.fileCount = int(m_toSend.size());
    m_progress.byteCount = bytes;
    if (m_reporter.planned)
        m_reporter.planned(plan);
    if (m_reporter.progress)
        m_reporter.progress(m_progress);
}

void UploadJob::removeGoneFiles(RemoteConnection& link) {
    for (const QString& path : std::as_const(m_toDelete)) {
        if (m_stop.requested())
            return;
        const FtpOutcome removed = link.remove(serverPath(path));
        if (removed.succeeded()) {
            m_deleted.append(path);
            acted({PublishAction::Kind::Delete, path, {}, 0});
        } else if (!removed.stopped()) {
            fail(FailureReport(removed,
                               QCoreApplication::translate("kestrova::Upload",
                                                           "Error during FTP DELE operation."),
                               QStringLiteral("FTPDelete")) +
                 QStringLiteral("\r\nFile: %1").arg(WithControlsEscaped(serverPath(path))));
        }
    }
}

void UploadJob::saveRecord() {
    if (!m_record || m_choices.dryRun)
        return;
    for (const int index : std::as_const(m_started)) {
        const UploadPlan::File& file = m_plan.files[index];
        const QString path = JoinedPath(file.folder, file.name);
        // A file sent whose arrival the final listing did not show may be anything now.
        if (m_arrivedStamps.contains(index) && !file.sha256.isEmpty())
            m_record->set(path, {file.sha256, file.size, m_arrivedStamps.value(index)});
        else
            m_record->forget(path);
    }
    for (const QString& path : std::as_const(m_deleted))
        m_record->forget(path);
    if (const Result<void> saved = m_record->save(); !saved)
        status(QCoreApplication::translate(
                   "kestrova::Upload",
                   "The record of what was published could not be saved (%1): the next "
                   "upload of changed files sends them all again.")
                   .arg(saved.error()));
}

std::optional<UploadJob::Transfer> UploadJob::nextTransfer() {
    std::lock_guard lock(m_lock);
    if (m_stop.requested() || m_nextFile >= m_toSend.size())
        return std::nullopt;
    const int index = m_toSend[m_nextFile++];
    m_started.insert(index);
    const UploadPlan::File& file = m_plan.files[index];
    Method method = Method::Direct;
    if (mayBeOnServer(file.folder, file.name))
        method = m_renamesNothing ? Method::InPlace : Method::ViaTemporary;
    return Transfer{index, serverPath(file.folder, file.name), method};
}

UploadJob::Replaced UploadJob::replaceLive(RemoteConnection& link, const QString& temporary,
                                           const QString& target, FtpOutcome& failure) {
    // Begun, the replacement is finished before a stop is carried out: a live file is never left
    // moved aside.
    const StopHold hold(m_stop);
    if (!hold.held())
        return Replaced::Stopped;
    if (m_renamesOverFiles) {
        failure = link.rename(temporary, target);
        if (failure.succeeded())
            return Replaced::Yes;
        if (failure.code != FTP::kServerErrorReply)
            return Replaced::Failed;
    } else {
        // Where nothing stands under the name, the new file simply takes it.
        failure = link.rename(temporary, target);
        if (failure.succeeded())
            return Replaced::Yes;
    }
    const QString aside = folderOf(target) + u'/' + asideName(target.section(u'/', -1));
    if (!link.rename(target, aside).succeeded()) {
        // The server renames nothing, not even a file away: the file is written in place.
        m_renamesNothing = true;
        link.remove(temporary);
        return Replaced::CannotRename;
    }
    m_renamesOverFiles = false;
    failure = link.rename(temporary, target);
    if (!failure.succeeded()) {
        link.rename(aside, target); // the old file back in its place
        link.remove(temporary);
        return Replaced::Failed;
    }
    // Should the old copy stay, the next upload removes it (a name of our own).
    link.remove(aside);
    return Replaced::Yes;
}

// One connection's share of the files: it takes the next file until none is left.
class UploadJob::Sender final {
public:
    Sender(UploadJob& job, RemoteConnection& link, int slot)
        : m_job(job), m_link(link), m_slot(slot) {}

    void run() {
        while (const std::optional<Transfer> transfer = m_job.nextTransfer())
            if (!send(*transfer))
                return;
    }

private:
    // False when this connection cannot go on.
    bool send(const Transfer& transfer) {
        const UploadPlan::File& file = m_job.m_plan.files[transfer.index];
        m_job.acted({PublishAction::Kind::Send, JoinedPath(file.folder, file.name), file.localPath,
                     file.size});
        m_job.fileStarted(file);
        switch (transfer.method) {
        case Method::Direct:
            return sendDirect(transfer, file);
        case Method::ViaTemporary:
            return sendViaTemporary(transfer, file);
        case Method::InPlace:
            return sendInPlace(transfer, file);
        }
        return true;
    }

    // What arrived is recorded by the hash of the bytes sent: a file edited while the upload
    // read it is known by what the server got.
    void keepHash(const Transfer& transfer, const FtpOutcome& stored) {
        m_job.m_plan.files[transfer.index].sha256 = stored.sentSha256;
    }

    RemoteConnection::ProgressSink progress() {
        return [this](qint64 sent, qint64) { m_job.transferProgress(m_slot, sent); };
    }

    // A new file in a folder this upload made: its arrival is checked at the end.
    bool sendDirect(const Transfer& transfer, const UploadPlan::File& file) {
        const FtpOutcome outcome =
            m_link.store(file.localPath, transfer.serverPath, progress(), false);
        keepHash(transfer, outcome);
        if (outcome.stopped()) {
            std::lock_guard lock(m_job.m_lock);
            m_job.m_cutShort.append(transfer.serverPath);
            return false;
        }
        if (!outcome.succeeded())
            return failed(outcome, transfer, file);
        arrivedUnchecked(transfer, file, false);
        return true;
    }

    bool sendViaTemporary(const Transfer& transfer, const UploadPlan::File& file) {
        const QString temporary = folderOf(transfer.serverPath) + u'/' + temporaryName(file.name);
        FtpOutcome outcome = m_link.store(file.localPath, temporary, progress(), true);
        keepHash(transfer, outcome);
        if (outcome.stopped()) {
            std::lock_guard lock(m_job.m_lock);
            m_job.m_cutShort.append(temporary);
            return false;
        }
        if (outcome.succeeded() && outcome.sizeUnproven)
            outcome = sizeByListing(temporary, file.size, transfer.serverPath);
        if (!outcome.succeeded()) {
            m_link.remove(temporary);
            return failed(outcome, transfer, file);
        }
        switch (m_job.replaceLive(m_link, temporary, transfer.serverPath, outcome)) {
        case Replaced::Yes:
            arrivedUnchecked(transfer, file, true);
            return true;
        case Replaced::CannotRename:
            return sendInPlace(transfer, file);
        case Replaced::Stopped: {
            std::lock_guard lock(m_job.m_lock);
            m_job.m_cutShort.append(temporary);
            return false;
        }
        case Replaced::Failed:
            break;
        }
        return failed(outcome, transfer, file);
    }

    // On a server that renames nothing: written over the live file, as classic clients do.
    bool sendInPlace(const Transfer& transfer, const UploadPlan::File& file) {
        m_job.note(&UploadProgress::replacedInPlace, transfer.serverPath);
        FtpOutcome outcome = m_link.store(file.localPath, transfer.serverPath, progress(), true);
        keepHash(transfer, outcome);
        if (outcome.succeeded() && outcome.sizeUnproven)
            outcome = sizeByListing(transfer.serverPath, file.size, transfer.serverPath);
        if (!outcome.succeeded() &&
            (outcome.stopped() || outcome.code == FtpOutcome::kSizeMismatch))
            m_job.note(&UploadProgress::leftIncomplete, transfer.serverPath);
        if (outcome.stopped())
            return false;
        if (!outcome.succeeded())
            return failed(outcome, transfer, file);
        arrivedUnchecked(transfer, file, true);
        return true;
    }

    // The size of a stored file from its folder's listing, on a server without SIZE.
    FtpOutcome sizeByListing(const QString& path, qint64 size, const QString& livePath) {
        QByteArray listing;
        if (m_link.listFolder(folderOf(path), listing).succeeded()) {
            const FolderListing read = ReadFolderListing(listing);
            const auto shown = read.files.constFind(path.section(u'/', -1));
            if (shown != read.files.cend() && shown->size == size)
                return {};
            if (shown != read.files.cend())
                return {FtpOutcome::kSizeMismatch,
                        QCoreApplication::translate("kestrova::Upload",
                                                    "The server kept only %1 of the %2 bytes of "
                                                    "%3. Upload the file again.")
                            .arg(shown->size)
                            .arg(size)
                            .arg(livePath)};
        }
        m_job.note(&UploadProgress::unverified, livePath);
        return {};
    }

    void arrivedUnchecked(const Transfer& transfer, const UploadPlan::File& file, bool confirmed) {
        m_job.sent(file, confirmed, m_slot);
        std::lock_guard lock(m_job.m_lock);
        m_job.m_unchecked[file.folder].append({transfer.index, confirmed});
    }

    bool failed(const FtpOutcome& outcome, const Transfer& transfer, const UploadPlan::File& file) {
        m_job.fail(FailureReport(outcome, kPutFailed, QStringLiteral("FTPPut")) +
                   QStringLiteral("\r\nFile: %1 to %2")
                       .arg(QDir::toNativeSeparators(file.localPath),
                            WithControlsEscaped(transfer.serverPath)));
        return !outcome.stopped();
    }

    UploadJob& m_job;
    RemoteConnection& m_link;
    int m_slot;
};

void UploadJob::sendOverAllConnections(RemoteConnection& link, const ConnectionMaker& connect) {
    const QString key = limitKey(m_server);
    int wanted = std::clamp(m_server.connections, 1, kMostConnections);
    {
        std::lock_guard lock(gLimitsLock);
        wanted = std::min(wanted, gConnectionLimits.value(key, kMostConnections));
    }
    wanted = int(std::min<qsizetype>(wanted, std::max<qsizetype>(m_plan.files.size(), 1)));
    if (m_choices.dryRun)
        wanted = 1;

    // The extra connections log in while this one, logged in first, reads the server, decides
    // the plan and makes the folders; then all send, then all check what arrived. One the server
    // refuses leaves the work to the others. Without the remote folder, nothing is sent at all:
    // the files would land elsewhere on the server.
    std::promise<void> foldersMade;
    const std::shared_future<void> foldersReady = foldersMade.get_future().share();
    std::barrier allSent(wanted);
    std::atomic_int refused = 0;
    std::vector<std::thread> extras;
    for (int slot = 1; slot < wanted; ++slot) {
        extras.emplace_back([this, &connect, &foldersReady, &allSent, &refused, slot] {
            const std::unique_ptr<RemoteConnection> link = connect(false);
            RemoteConnection& extra = *link;
            prepare(extra);
            const FtpOutcome entered = extra.logIn();
            if (!entered.succeeded()) {
                if (extra.refusedAsExtra(entered))
                    ++refused;
                allSent.arrive_and_drop();
                return;
            }
            readFolders(extra);
            foldersReady.wait();
            if (m_remoteFolderMissing || m_choices.dryRun)
                allSent.arrive_and_drop();
            else
                work(extra, slot, allSent);
            extra.quit();
        });
    }
    // One plan, whether or not it is carried out: it is decided from what the server held before
    // anything changed on it, and a dry run ends once it is shown.
    m_remoteFolderMissing = !readServer(link);
    if (!m_remoteFolderMissing)
        decidePlan(link);
    if (!m_remoteFolderMissing && !m_choices.dryRun && !m_stop.requested()) {
        m_remoteFolderMissing = m_rootMissing && !makeRemoteFolder(link);
        if (!m_remoteFolderMissing)
            makeFolders(link);
    }
    foldersMade.set_value();
    if (m_remoteFolderMissing || m_choices.dryRun)
        allSent.arrive_and_drop();
    else
        work(link, 0, allSent);
    // Files gone from the computer go once the new ones are there, so links into them hold
    // for as long as can be. The goodbyes of all connections then overlap.
    if (!m_remoteFolderMissing && !m_choices.dryRun)
        removeGoneFiles(link);
    link.quit();
    for (std::thread& extra : extras)
        extra.join();
    if (refused > 0) {
        std::lock_guard lock(gLimitsLock);
        gConnectionLimits.insert(key, wanted - refused);
    }
}

void UploadJob::work(RemoteConnection& link, int slot, std::barrier<>& allSent) {
    Sender(*this, link, slot).run();
    // A folder is checked once no connection sends into it any more.
    allSent.arrive_and_wait();
    while (const std::optional<QString> folder = nextFolderToCheck())
        checkFolder(link, *folder);
}

std::optional<QString> UploadJob::nextFolderToCheck() {
    std::lock_guard lock(m_lock);
    if (m_stop.requested() || m_unchecked.isEmpty())
        return std::nullopt;
    return m_unchecked.constBegin().key();
}

void UploadJob::checkFolder(RemoteConnection& link, const QString& folder) {
    QList<SentFile> sentFiles;
    {
        std::lock_guard lock(m_lock);
        sentFiles = m_unchecked.take(folder);
    }
    // Files whose size was checked before they went live need only their stamps, for the
    // record: a few are asked for one by one, a round trip each, where a listing takes three.
    if (std::all_of(sentFiles.cbegin(), sentFiles.cend(),
                    [](const SentFile& sent) { return sent.confirmed; }) &&
        (!m_record || sentFiles.size() <= kStampsAskedOneByOne)) {
        for (const SentFile& sentFile : std::as_const(sentFiles)) {
            const UploadPlan::File& file = m_plan.files[sentFile.index];
            ListedFile stamped{file.size, {}, false};
            if (m_record)
                stamped.stamp = link.fineStamp(serverPath(file.folder, file.name));
            arrived(sentFile, stamped);
        }
        return;
    }
    QByteArray listing;
    // The record keeps stamps to the second.
    const bool listedWhole = link.listFolder(serverPath(folder), listing,
                                             m_record ? RemoteConnection::Detail::Stamps
                                                      : RemoteConnection::Detail::NamesAndSizes)
                                 .succeeded();
    const QHash<QString, ListedFile> onServer = ReadFolderListing(listing).files;
    for (const SentFile& sentFile : sentFiles) {
        const UploadPlan::File& file = m_plan.files[sentFile.index];
        const QString path = serverPath(file.folder, file.name);
        const auto shown = onServer.constFind(file.name);
        std::optional<ListedFile> listedFile;
        if (shown != onServer.cend())
            listedFile = *shown;
        // A stamp in whole minutes would prove nothing next time: the file's own is kept.
        if (listedFile && listedFile->coarse && m_record)
            listedFile->stamp = link.fineStamp(path);
        if (sentFile.confirmed) {
            arrived(sentFile, listedFile); // its size was checked before it went live
            continue;
        }
        qint64 stored = listedFile ? listedFile->size : -1;
        // A listing that could not be read, or a name it shows differently: ask for the size.
        if (!listedWhole || stored < 0) {
            const std::optional<qint64> size = link.storedSize(path);
            if (m_stop.pulled())
                return;
            if (!size)
                note(&UploadProgress::unverified, path);
            stored = size.value_or(file.size);
        }
        if (stored == file.size) {
            arrived(sentFile, listedFile);
            continue;
        }
        fail(ErrorReport(
            stored < 0 ? QCoreApplication::translate("kestrova::Upload",
                                                     "The file %1 is not on the server after its "
                                                     "upload. Upload it again.")
                             .arg(WithControlsEscaped(path))
                       : QCoreApplication::translate("kestrova::Upload",
                                                     "The server kept only %1 of the %2 bytes of "
                                                     "%3. Upload the file again.")
                             .arg(stored)
                             .arg(file.size)
                             .arg(WithControlsEscaped(path)),
            QStringLiteral("FTPPut")));
    }
}

void UploadJob::tidyUpAfterStop(const ConnectionMaker& connect) {
    if (m_cutShort.isEmpty() && m_unchecked.isEmpty())
        return;
    // The stopped connections are closed: a brief one of its own removes what they left (files
    // this upload made: temporary ones, and new files in folders it made), and lists the folders
    // of the files sent whole, so that the record keeps what arrived.
    const std::unique_ptr<RemoteConnection> link = connect(true);
    for (const QString& path : std::as_const(m_cutShort))
        if (link->remove(path).succeeded())
            ++m_progress.cutShortRemoved;
    while (!m_unchecked.isEmpty()) {
        const QString folder = m_unchecked.constBegin().key(); // a copy: checking takes it out
        checkFolder(*link, folder);
    }
    link->quit();
}

void UploadJob::status(const QString& line) {
    std::lock_guard lock(m_lock);
    if (m_reporter.status)
        m_reporter.status(line);
}

void UploadJob::fail(const QString& report) {
    std::lock_guard lock(m_lock);
    m_lastError = report;
    m_lastShown = report;
    if (m_reporter.error)
        m_reporter.error(report);
}

void UploadJob::note(QStringList UploadProgress::*list, const QString& path) {
    std::lock_guard lock(m_lock);
    QStringList& paths = m_progress.*list;
    if (!paths.contains(path))
        paths.append(path);
}

void UploadJob::fileStarted(const UploadPlan::File& file) {
    std::lock_guard lock(m_lock);
    m_progress.fileNumber = std::min(m_progress.fileNumber + 1, m_progress.fileCount);
    if (m_reporter.fileStarted)
        m_reporter.fileStarted(file.localPath, file.size);
    if (m_reporter.status)
        m_reporter.status(kUploadingFile + QDir::toNativeSeparators(file.localPath));
    if (m_reporter.progress)
        m_reporter.progress(m_progress);
}

void UploadJob::transferProgress(int slot, qint64 sent) {
    std::lock_guard lock(m_lock);
    m_inFlight[slot] = sent;
    qint64 total = 0;
    for (const qint64 bytes : std::as_const(m_inFlight))
        total += bytes;
    m_progress.bytesSent = std::min(m_completedBytes + total, m_progress.byteCount);
    if (m_reporter.progress)
        m_reporter.progress(m_progress);
}

void UploadJob::sent(const UploadPlan::File& file, bool confirmed, int slot) {
    std::lock_guard lock(m_lock);
    m_completedBytes += file.size;
    m_inFlight.remove(slot);
    if (confirmed) {
        ++m_progress.filesArrived;
        m_progress.bytesArrived += file.size;
    }
}

void UploadJob::arrived(const SentFile& sentFile, const std::optional<ListedFile>& listedFile) {
    std::lock_guard lock(m_lock);
    const UploadPlan::File& file = m_plan.files[sentFile.index];
    // Only a stamp the listing shows beside the right size tells the arrived file later.
    if (listedFile && listedFile->size == file.size && !listedFile->stamp.isEmpty())
        m_arrivedStamps.insert(sentFile.index, listedFile->stamp);
    if (!sentFile.confirmed) {
        ++m_progress.filesArrived;
        m_progress.bytesArrived += file.size;
    }
}

void UploadJob::acted(const PublishAction& action) {
    std::lock_guard lock(m_lock);
    if (action.kind == PublishAction::Kind::Delete)
        ++m_progress.filesDeleted;
    if (m_reporter.acted)
        m_reporter.acted(action);
}

} // namespace kestrova
