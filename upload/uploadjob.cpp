#include "upload/uploadjob.h"

#include "upload/ftp.h"

#include <QDir>
#include <QFileInfo>

namespace kestrova {

namespace {

const QString kUploadingFile = QStringLiteral("Uploading File : \r\n");
const QString kParentFolder = QStringLiteral("..");
const QString kCurrentFolder = QStringLiteral(".");

// The entries of a local folder in the order both the count and the walk use.
QFileInfoList filesOf(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
}

QFileInfoList subfoldersOf(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder that a link leads back into while it is being walked would be walked for ever.
bool walkingAlready(const QSet<QString>& walking, const QFileInfo& folder) {
    return walking.contains(folder.canonicalFilePath());
}

void measureFolder(const QString& folder, QSet<QString>& walking, UploadProgress& total) {
    walking.insert(QFileInfo(folder).canonicalFilePath());
    for (const QFileInfo& file : filesOf(folder)) {
        ++total.fileCount;
        total.byteCount += file.size();
    }
    for (const QFileInfo& subfolder : subfoldersOf(folder))
        if (!walkingAlready(walking, subfolder))
            measureFolder(subfolder.absoluteFilePath(), walking, total);
    walking.remove(QFileInfo(folder).canonicalFilePath());
}

} // namespace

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

UploadProgress UploadJob::measure(const QStringList& paths) {
    UploadProgress total;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            QSet<QString> walking;
            measureFolder(info.absoluteFilePath(), walking, total);
        } else if (info.isFile()) {
            ++total.fileCount;
            total.byteCount += info.size();
        }
    }
    return total;
}

QString UploadJob::run(const QStringList& paths) {
    m_lastError.clear();
    m_lastShown.clear();
    m_progress = measure(paths);
    m_currentFileSize = 0;
    if (m_reporter.progress)
        m_reporter.progress(m_progress);

    m_ftp = std::make_unique<FTP>([this](const QString& line) { onStatus(line); });
    m_ftp->setProgressSink([this](qint64 sent, qint64) { onBytes(sent); });
    m_ftp->setArrivalSink([this](const QString&, qint64 size) { onArrived(size); });
    if (!m_server.certificateAuthorityFile.isEmpty())
        m_ftp->setCertificateAuthorityFile(m_server.certificateAuthorityFile);

    if (!m_ftp->FTPInit(m_server.address, m_server.user, m_server.password, 0, m_server.port, {},
                        m_lastError))
        showError();
    // An empty remote folder is the login folder; changing into it still proves the login
    // before any row is sent.
    else if (!m_ftp->FTPChangeRemoteFolder(m_server.remoteFolder.isEmpty() ? kCurrentFolder
                                                                           : m_server.remoteFolder,
                                           m_lastError))
        showError();
    // Without the connection or the remote folder, the files would land elsewhere on the server.
    if (m_lastError.isEmpty())
        for (const QString& path : paths)
            uploadPath(path);
    m_ftp->FTPClose();
    m_ftp.reset();

    // A folder's failed file shows only when a later subfolder meets it; never leave it unsaid.
    if (!m_lastError.isEmpty() && m_lastError != m_lastShown)
        showError();
    // The bar ends at what arrived: all of it, or what came before a failure.
    m_progress.bytesSent = m_progress.bytesArrived;
    if (m_reporter.progress)
        m_reporter.progress(m_progress);
    return m_lastError;
}

void UploadJob::uploadPath(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        QSet<QString> walking;
        uploadFolder(info.absoluteFilePath(), walking);
    } else if (info.isFile()) {
        if (!m_ftp->FTPPut(info.absolutePath() + u'/', info.fileName(), {}, m_lastError)) {
            showError();
            if (m_reporter.status)
                m_reporter.status(QString());
        }
    }
}

void UploadJob::uploadFolder(const QString& folder, QSet<QString>& walking) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    walking.insert(canonical);
    // A failure here is met, and shown, at the first subfolder (or at the end of the upload).
    m_ftp->FTPPutAll(folder + u'/', {}, {}, m_lastError);
    for (const QFileInfo& subfolder : subfoldersOf(folder)) {
        if (walkingAlready(walking, subfolder))
            continue;
        m_ftp->FTPCreateRemoteFolder(subfolder.fileName(), m_lastError);
        const bool entered = m_ftp->FTPChangeRemoteFolder(subfolder.fileName(), m_lastError);
        if (!m_lastError.isEmpty()) {
            showError();
            if (entered)
                m_ftp->FTPChangeRemoteFolder(kParentFolder, m_lastError);
            break;
        }
        uploadFolder(subfolder.absoluteFilePath(), walking);
        m_ftp->FTPChangeRemoteFolder(kParentFolder, m_lastError);
    }
    walking.remove(canonical);
}

void UploadJob::showError() {
    m_lastShown = m_lastError;
    if (m_reporter.error)
        m_reporter.error(m_lastError);
}

void UploadJob::onStatus(const QString& line) {
    if (line.startsWith(kUploadingFile)) {
        m_currentFileSize = QFileInfo(line.mid(kUploadingFile.size())).size();
        m_progress.fileNumber = std::min(m_progress.fileNumber + 1, m_progress.fileCount);
        m_progress.bytesSent = m_progress.bytesArrived;
        if (m_reporter.progress)
            m_reporter.progress(m_progress);
    }
    if (m_reporter.status)
        m_reporter.status(line);
}

void UploadJob::onBytes(qint64 sent) {
    m_progress.bytesSent = m_progress.bytesArrived + std::clamp<qint64>(sent, 0, m_currentFileSize);
    if (m_reporter.progress)
        m_reporter.progress(m_progress);
}

void UploadJob::onArrived(qint64 size) {
    ++m_progress.filesArrived;
    m_progress.bytesArrived += size;
}

} // namespace kestrova
