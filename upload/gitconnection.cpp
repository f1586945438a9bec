/*
 * Hands each of one upload's connection steps to a GitBranch that the other connections share, and
 * keeps the text of every failed outcome as the last reply. logIn() fetches the branch, the steps
 * after it change the branch's files in memory, and finish() turns them into one pushed commit, or
 * refuses when a step failed. The stop switch set on the connection goes to the branch for
 * fetching, storing and publishing.
 */
#include "upload/gitconnection.h"

#include "upload/ftp.h"
#include "upload/gitbranch.h"
#include "upload/stopswitch.h"

#include <QCoreApplication>

namespace kestrova {

GitConnection::GitConnection(std::shared_ptr<GitBranch> branch) : m_branch(std::move(branch)) {}

// Records a failed outcome's text for lastReply() and returns every outcome unchanged; a success
// leaves an earlier error in place.
FtpOutcome GitConnection::kept(const FtpOutcome& outcome) {
    if (!outcome.succeeded())
        m_lastError = outcome.info;
    return outcome;
}

// Only the first fetch on the shared branch talks to the host; later connections of the upload get
// its stored outcome.
FtpOutcome GitConnection::logIn() {
    return kept(m_branch->fetch(m_stop));
}

FtpOutcome GitConnection::enterFolder(const QString& path) {
    if (m_branch->isFolder(path))
        return {};
    return kept({FTP::kServerErrorReply,
                 QCoreApplication::translate("kestrova::Upload", "The branch has no folder %1.")
                     .arg(path)});
}

FtpOutcome GitConnection::makeFolder(const QString& path) {
    return kept(m_branch->makeFolder(path));
}

FtpOutcome GitConnection::remove(const QString& path) {
    return kept(m_branch->remove(path));
}

// Whether the sent file's SHA-256 is given follows hashSentFiles(), if it was called on this
// connection beforehand.
FtpOutcome GitConnection::store(const QString& localPath, const QString& remotePath,
                                const ProgressSink& progress, bool) {
    // The blob holds exactly the bytes read: there is no size to check.
    return kept(m_branch->store(localPath, remotePath, progress, m_hashSentFiles, m_stop));
}

FtpOutcome GitConnection::rename(const QString& from, const QString& to) {
    return kept(m_branch->rename(from, to));
}

std::optional<qint64> GitConnection::storedSize(const QString& path) {
    const std::optional<GitBranch::Entry> file = m_branch->file(path);
    // A path with no file gives -1, not an empty optional.
    return file ? file->size : -1;
}

QString GitConnection::fineStamp(const QString& path) {
    const std::optional<GitBranch::Entry> file = m_branch->file(path);
    return file ? QString::fromLatin1(file->id.toHex()) : QString();
}

FtpOutcome GitConnection::listFolder(const QString& folder, QByteArray& listing, Detail) {
    return kept(m_branch->list(folder, listing));
}

std::optional<bool> GitConnection::holdsContentOf(const QString& path, const QString& localPath) {
    return m_branch->holds(path, localPath);
}

bool GitConnection::hostNeeds(const QString& path) const {
    // The custom domain, and the word that the page is served as it is (no Jekyll): a branch
    // without them loses the domain or the page's underscore folders.
    return path == QLatin1String("CNAME") || path == QLatin1String(".nojekyll");
}

FtpOutcome GitConnection::finish(const QString& pageName, bool everyStepDone) {
    // A stop requested while steps were left undone is reported as stopped rather than as a
    // failure, and is not kept as the last reply.
    if (!everyStepDone && m_stop && m_stop->requested())
        return {FtpOutcome::kStopped, QStringLiteral("Stopped.")};
    if (!everyStepDone)
        return kept({FTP::kServerErrorReply,
                     QCoreApplication::translate("kestrova::Upload",
                                                 "Nothing was published: a step above failed, and "
                                                 "the branch takes the page whole or not at all. "
                                                 "Correct what failed and upload again.")});
    return kept(m_branch->publish(pageName, m_stop));
}

} // namespace kestrova
