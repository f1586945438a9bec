/*
 * Gives git tests a bare repository in a temporary folder to act as the remote, plus
 * GitHttpsServer, which serves repositories over HTTPS through githttpserver.py. Every operation
 * runs the git command through git(). That call sets a fixed author name and email, waits up to a
 * minute, records a test failure on a failed exit unless mayFail is set, and returns standard
 * output. Queries read refs/heads/<branch> directly. pushFiles and pushTree act as another clone
 * by committing in a throwaway folder and pushing. exportTree writes a branch's files out, and
 * refusePushes installs a pre-receive hook. A branch with no commits reads as 0 commits and no
 * files.
 */
#include "tests/support/gitrepository.h"

#include "tests/support/scriptserver.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace kestrova::test {

// Bare, so tests can push to any branch without a checked-out work tree getting in the way.
GitTestRepository::GitTestRepository() {
    git({"init", "-q", "--bare", path()});
}

QString GitTestRepository::path() const {
    return m_folder.filePath(QStringLiteral("site.git"));
}

QString GitTestRepository::sshUrl(int port) const {
    return QStringLiteral("ssh://%1@127.0.0.1:%2%3")
        .arg(qEnvironmentVariable("USER", QStringLiteral("root")))
        .arg(port)
        .arg(path());
}

// The -c options come before the subcommand, so they apply to commits made by it. Standard output
// is returned even after a failure, which callers with mayFail rely on when reading empty output.
QByteArray GitTestRepository::git(const QStringList& arguments, bool mayFail) {
    QProcess process;
    // The test's own identity, whatever the machine's configuration says.
    process.start(QStringLiteral("git"),
                  QStringList{"-c", "user.name=Other Clone", "-c", "user.email=other@example.com"} +
                      arguments);
    process.waitForFinished(60000);
    if (!mayFail && (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0))
        ADD_FAILURE() << "git " << arguments.join(u' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// -z ends each entry with NUL, so paths are given unquoted. An entry is "mode type id\tpath", and
// the third space-separated field is the blob id read with cat-file. The empty piece after the
// last NUL has no tab and is skipped. A missing branch gives no output and so an empty map.
QMap<QString, QByteArray> GitTestRepository::files(const QString& branch) const {
    QMap<QString, QByteArray> files;
    const QByteArray listing =
        git({"-C", path(), "ls-tree", "-r", "-z", "refs/heads/" + branch}, true);
    for (const QByteArray& line : listing.split('\0')) {
        // "mode type id\tpath"
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        const QList<QByteArray> fields = line.first(tab).split(' ');
        files.insert(QString::fromUtf8(line.mid(tab + 1)),
                     git({"-C", path(), "cat-file", "blob", QString::fromLatin1(fields.value(2))}));
    }
    return files;
}

// For a missing branch rev-list fails with no output, and toInt of an empty array gives 0.
int GitTestRepository::commitCount(const QString& branch) const {
    return git({"-C", path(), "rev-list", "--count", "refs/heads/" + branch}, true)
        .trimmed()
        .toInt();
}

QString GitTestRepository::lastMessage(const QString& branch) const {
    return QString::fromUtf8(
               git({"-C", path(), "log", "-1", "--format=%B", "refs/heads/" + branch}))
        .trimmed();
}

QString GitTestRepository::lastAuthor(const QString& branch) const {
    return QString::fromUtf8(
               git({"-C", path(), "log", "-1", "--format=%an <%ae>", "refs/heads/" + branch}))
        .trimmed();
}

// An empty --format drops the commit header so only file names remain. -m with --first-parent
// makes a merge list its changes against its first parent. Sorting makes the result independent of
// git's order.
QStringList GitTestRepository::lastChangedFiles(const QString& branch) const {
    QStringList changed =
        QString::fromUtf8(git({"-C", path(), "show", "--name-only", "--format=", "-m",
                               "--first-parent", "refs/heads/" + branch}))
            .split(u'\n', Qt::SkipEmptyParts);
    changed.sort();
    return changed;
}

// Starts from the branch tip when the branch has commits, otherwise from an empty history. Files
// are written over that checkout, so files not named stay as they were. Keys with folders, such as
// "css/a.css", get their folders made first. The commit sits on the fetched tip, so pushing the
// detached HEAD to the branch is a fast-forward.
void GitTestRepository::pushFiles(const QString& branch,
                                  const QMap<QString, QByteArray>& files) const {
    const QTemporaryDir clone;
    const QString work = clone.filePath(QStringLiteral("work"));
    git({"init", "-q", work});
    if (commitCount(branch) > 0) {
        git({"-C", work, "fetch", "-q", path(), "refs/heads/" + branch});
        git({"-C", work, "checkout", "-q", "FETCH_HEAD"});
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString file = work + u'/' + it.key();
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(it.value()) != it.value().size())
            ADD_FAILURE() << "cannot write " << file.toStdString();
    }
    git({"-C", work, "add", "-A"});
    git({"-C", work, "commit", "-q", "-m", "Another clone's change"});
    git({"-C", work, "push", "-q", path(), "HEAD:refs/heads/" + branch});
}

// Commits the folder's exact contents. A separate git dir uses the folder as its work tree. reset
// --soft moves HEAD to the branch tip but leaves the new repository's index empty, so after "add
// -A" files absent from the folder count as deleted. diff --cached --quiet exits 0 when the index
// matches HEAD, and then nothing is committed or pushed.
void GitTestRepository::pushTree(const QString& branch, const QString& folder) const {
    const QTemporaryDir clone;
    const QStringList work{"--git-dir", clone.filePath(QStringLiteral("git")), "--work-tree",
                           folder};
    git({"init", "-q", "--bare", clone.filePath(QStringLiteral("git"))});
    const bool exists = commitCount(branch) > 0;
    if (exists) {
        git(work + QStringList{"fetch", "-q", path(), "refs/heads/" + branch});
        git(work + QStringList{"reset", "-q", "--soft", "FETCH_HEAD"});
    }
    // The index starts empty, so it ends holding the folder and nothing else.
    git(work + QStringList{"add", "-A", "."});
    if (exists && QProcess::execute(QStringLiteral("git"),
                                    work + QStringList{"diff", "--cached", "--quiet", "HEAD"}) == 0)
        return;
    git(work + QStringList{"commit", "-q", "-m", "The live site"});
    git(work + QStringList{"push", "-q", path(), "HEAD:refs/heads/" + branch});
}

// The folder is emptied and remade first, so it ends holding only the branch's files, or nothing
// for a branch without commits. The paths reach sh as $0, $1 and $2, so spaces in them need no
// quoting inside the command string.
void GitTestRepository::exportTree(const QString& branch, const QString& folder) const {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (commitCount(branch) == 0)
        return;
    QProcess::execute(QStringLiteral("sh"),
                      {"-c", QStringLiteral("git -C \"$0\" archive \"$1\" | tar -x -C \"$2\""),
                       path(), "refs/heads/" + branch, folder});
}

// A pre-receive hook that exits 1 makes git refuse every push. The reason is echoed to standard
// error, which git relays to the pushing client. The owner execute bit is needed for git to run
// the hook.
void GitTestRepository::refusePushes(const QString& reason) const {
    const QString hook = path() + QStringLiteral("/hooks/pre-receive");
    QFile file(hook);
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write the hook";
    file.write(QStringLiteral("#!/bin/sh\necho '%1' >&2\nexit 1\n").arg(reason).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The root's repositories are served by name, as url shows. The certificates folder is passed so
// the script can write its own certificate authority there.
GitHttpsServer::GitHttpsServer(const QString& root, const QString& user, const QString& token)
    : m_server(std::make_unique<ScriptServer>(QStringLiteral("githttpserver.py"),
                                              QStringList{"--root", root, "--user", user, "--token",
                                                          token, "--certificates",
                                                          m_certificates.path()})) {}

GitHttpsServer::~GitHttpsServer() = default;

bool GitHttpsServer::isRunning() const {
    return m_server->isRunning();
}

QString GitHttpsServer::url(const QString& repositoryName) const {
    return QStringLiteral("https://127.0.0.1:%1/%2").arg(m_server->port()).arg(repositoryName);
}

QString GitHttpsServer::certificateAuthorityFile() const {
    return m_server->certificateAuthorityFile();
}

} // namespace kestrova::test
