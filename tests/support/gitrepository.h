#pragma once

#include <memory>
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kestrova::test {

class ScriptServer;

// A bare git repository in a folder of its own, served over file:// or by the tests' sshd, and
// read and changed with the git command itself, as another clone of the host's would.
class GitTestRepository final {
public:
    GitTestRepository();

    // The repository's folder ("…/site.git").
    QString path() const;
    QString fileUrl() const { return QStringLiteral("file://") + path(); }
    // The repository through the tests' sshd on `port`, as the user running the test.
    QString sshUrl(int port) const;

    // Every file of the branch with its bytes; empty when there is no such branch.
    QMap<QString, QByteArray> files(const QString& branch) const;
    int commitCount(const QString& branch) const;
    // The latest commit's message, author ("Name <email>") and the files it changed.
    QString lastMessage(const QString& branch) const;
    QString lastAuthor(const QString& branch) const;
    QStringList lastChangedFiles(const QString& branch) const;
    // Commits `files` on top of the branch (making it when it is not there) from a clone, and
    // pushes the commit, as another user of the repository does.
    void pushFiles(const QString& branch, const QMap<QString, QByteArray>& files) const;
    // Makes the branch hold exactly what `folder` holds (links as links), with a commit of its
    // own when that changes anything; and writes what the branch holds into `folder`, emptied
    // first. A site on a git host is then checked like one on a server of files.
    void pushTree(const QString& branch, const QString& folder) const;
    void exportTree(const QString& branch, const QString& folder) const;
    // The host refuses every push with this reason (a hook, as a protected branch).
    void refusePushes(const QString& reason) const;

    // Runs git with `arguments`; a failure fails the test unless `mayFail`.
    static QByteArray git(const QStringList& arguments, bool mayFail = false);

private:
    QTemporaryDir m_folder;
};

// Git's smart HTTP over TLS (githttpserver.py) for the bare repositories in `root`, each at
// https://127.0.0.1:PORT/NAME.git, asking every request for `user` with `token` as its password.
class GitHttpsServer final {
public:
    GitHttpsServer(const QString& root, const QString& user, const QString& token);
    ~GitHttpsServer();
    GitHttpsServer(const GitHttpsServer&) = delete;
    GitHttpsServer& operator=(const GitHttpsServer&) = delete;

    bool isRunning() const;
    QString url(const QString& repositoryName) const;
    // The authority that signed the server's certificate, a PEM file.
    QString certificateAuthorityFile() const;

private:
    QTemporaryDir m_certificates;
    std::unique_ptr<ScriptServer> m_server;
};

} // namespace kestrova::test
