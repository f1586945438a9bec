#pragma once

#include "upload/remoteconnection.h"

#include <memory>

namespace kestrova {

class GitBranch;

// A connection to a git host (GitHub, GitLab or Codeberg Pages): the upload's steps act on the
// copy of the branch that all connections of one upload share, and finish() publishes them as one
// commit, pushed without force. A push is atomic: the host shows the old page or the new one.
//
// Paths are absolute in the branch ("/" is its root). A file is proven unchanged by its blob id,
// and the files a Pages host needs in the remote folder (CNAME, .nojekyll) are never removed as
// gone from the computer.
class GitConnection final : public RemoteConnection {
public:
    explicit GitConnection(std::shared_ptr<GitBranch> branch);

    void setStopSwitch(StopSwitch* stop) override { m_stop = stop; }
    FtpOutcome logIn() override;
    QString loginFolder() const override { return QStringLiteral("/"); }
    QString lastReply() const override { return m_lastError; }
    bool refusedAsExtra(const FtpOutcome&) const override { return false; }
    FtpOutcome enterFolder(const QString& path) override;
    FtpOutcome makeFolder(const QString& path) override;
    FtpOutcome remove(const QString& path) override;
    void hashSentFiles() override { m_hashSentFiles = true; }
    FtpOutcome store(const QString& localPath, const QString& remotePath,
                     const ProgressSink& progress, bool checkSize) override;
    FtpOutcome rename(const QString& from, const QString& to) override;
    bool renameReplacesFiles() const override { return true; }
    std::optional<qint64> storedSize(const QString& path) override;
    // The blob's id: it changes with the content.
    QString fineStamp(const QString& path) override;
    FtpOutcome listFolder(const QString& folder, QByteArray& listing,
                          Detail detail = Detail::Stamps) override;
    void quit() override {}
    std::optional<bool> holdsContentOf(const QString& path, const QString& localPath) override;
    bool hostNeeds(const QString& path) const override;
    FtpOutcome finish(const QString& pageName, bool everyStepDone) override;

private:
    FtpOutcome kept(const FtpOutcome& outcome);

    std::shared_ptr<GitBranch> m_branch;
    StopSwitch* m_stop = nullptr;
    bool m_hashSentFiles = false;
    QString m_lastError;
};

} // namespace kestrova
