// Publishing to a git host: a bare repository over file:// and over SSH to the tests' own sshd,
// pushed to by the upload and read back with the git command.
#include "tests/support/gitrepository.h"
#include "tests/support/sshserver.h"
#include "tests/support/testfiles.h"
#include "tests/upload/clirun.h"
#include "upload/hostkeys.h"
#include "upload/uploadjob.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrova {
namespace {

using test::GitTestRepository;
using test::TestFolder;
using Files = QMap<QString, QByteArray>;

// The branch every fixture upload publishes to and every check reads back.
const QString kBranch = QStringLiteral("gh-pages");

// Each case has a three-file local site, a scratch data folder and a bare repository. It reaches
// the branch through `upload`, which records the plan and the error reports of the latest run.
class GitPublish : public testing::Test {
protected:
    // These three files must match `site` below, which is the branch content expected after a full
    // publish.
    GitPublish() {
        local.write("site/index.htm", "<p>page</p>");
        local.write("site/img/shot.png", "picture");
        local.write("site/css/style.css", "p{}");
    }

    UploadServer settings() const {
        UploadServer server;
        server.address = repository.fileUrl();
        server.branch = kBranch;
        // The local copies of the branch and the known-hosts file live in the data folder, so no
        // case sees another's copies or trusted keys.
        server.gitCopiesFolder = data.file("published/git");
        server.knownHostsFile = data.file("known_hosts");
        return server;
    }

    // Runs one upload of the site folder; the plan's lines land in `plan`.
    QString upload(const UploadServer& server, UploadChoices choices = {},
                   const std::function<void()>& whenPlanned = {}) {
        // Cleared on each call, so `plan` and `errors` describe only the latest run.
        plan.clear();
        errors.clear();
        UploadJob::Reporter reporter;
        reporter.error = [this](const QString& report) { errors.append(report); };
        // Empty unless a case sets it. The SSH cases use it to answer the host-key question.
        reporter.trustHostKey = trust;
        reporter.planned = [this, whenPlanned](const QList<PublishAction>& actions) {
            // Each action becomes "send ", "delete " or "same " followed by its path. Any kind
            // other than Send or Delete reads as "same".
            for (const PublishAction& action : actions)
                plan.append((action.kind == PublishAction::Kind::Send     ? "send "
                             : action.kind == PublishAction::Kind::Delete ? "delete "
                                                                          : "same ") +
                            action.path);
            // Sorted so expectations do not depend on the order the job plans in.
            plan.sort();
            // Runs after the plan is made and before anything is pushed. This gives a case a
            // moment to change the repository meanwhile.
            if (whenPlanned)
                whenPlanned();
        };
        UploadJob job(server, reporter);
        // Uploads the single site folder. The returned text is empty on success and otherwise says
        // what went wrong.
        return job.run({local.file("site")}, choices);
    }

    // Paths are relative to the site folder, or to the remote folder when one is set.
    const Files site{
        {"index.htm", "<p>page</p>"}, {"img/shot.png", "picture"}, {"css/style.css", "p{}"}};
    TestFolder local, data;
    GitTestRepository repository;
    QStringList plan, errors;
    std::function<bool(const HostKey&)> trust;
};

TEST_F(GitPublish, TheFirstPublishMakesTheBranchAndAnUnchangedRepublishMakesNoCommit) {
    // ASSERT, because every later check needs the branch to exist.
    ASSERT_EQ(upload(settings()), QString());
    EXPECT_EQ(repository.files(kBranch), site);
    EXPECT_EQ(repository.commitCount(kBranch), 1);
    EXPECT_EQ(repository.lastMessage(kBranch), "Publish index.htm from Kestrova");
    EXPECT_EQ(plan, (QStringList{"send css/style.css", "send img/shot.png", "send index.htm"}));

    // Sent again, or proven the same by the blobs: no commit either way.
    ASSERT_EQ(upload(settings()), QString());
    UploadChoices changedOnly;
    changedOnly.changedOnly = true;
    ASSERT_EQ(upload(settings(), changedOnly), QString());
    EXPECT_EQ(plan, (QStringList{"same css/style.css", "same img/shot.png", "same index.htm"}));
    EXPECT_EQ(repository.commitCount(kBranch), 1);
}

TEST_F(GitPublish, OneChangeMakesOneCommitOfThatFileAlone) {
    ASSERT_EQ(upload(settings()), QString());
    // A fresh copy of the branch knows the blobs as well as the one that pushed them.
    QFile::rename(data.file("published"), data.file("gone"));
    local.write("site/img/shot.png", "another picture");
    UploadChoices changedOnly;
    changedOnly.changedOnly = true;
    ASSERT_EQ(upload(settings(), changedOnly), QString()) << errors.join('\n').toStdString();
    EXPECT_EQ(plan, (QStringList{"same css/style.css", "same index.htm", "send img/shot.png"}));
    EXPECT_EQ(repository.commitCount(kBranch), 2);
    // The second commit changes only the one file that differs.
    EXPECT_EQ(repository.lastChangedFiles(kBranch), QStringList{"img/shot.png"});
    EXPECT_EQ(repository.files(kBranch).value("img/shot.png"), "another picture");
}

// An upload killed while git wrote a reference leaves the reference locked in the copy.
TEST_F(GitPublish, ACopyLeftLockedByAKilledUploadIsMadeAnew) {
    ASSERT_EQ(upload(settings()), QString());
    const QString copies = data.file("published/git");
    const QStringList made = QDir(copies).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The first upload makes exactly one copy folder, and the lock files are planted inside it.
    ASSERT_EQ(made.size(), 1);
    // Leaves lock files on both the remote-tracking and the local branch reference, as a killed
    // git write would.
    for (const char* ref : {"refs/remotes/origin/gh-pages.lock", "refs/heads/gh-pages.lock"})
        data.write("published/git/" + made[0] + '/' + ref, "locked");
    local.write("site/index.htm", "<p>changed</p>");
    // Succeeds only if the locked copy is set aside and a new one is made. The branch then gains
    // exactly one commit.
    ASSERT_EQ(upload(settings()), QString()) << errors.join('\n').toStdString();
    EXPECT_EQ(repository.files(kBranch).value("index.htm"), "<p>changed</p>");
    EXPECT_EQ(repository.commitCount(kBranch), 2);
}

// The domain and the no-Jekyll mark stay, whatever --delete removes; files outside the remote
// folder are never touched.
TEST_F(GitPublish, DeleteRemovesFilesGoneButKeepsWhatTheHostNeeds) {
    // A branch with host files and stale files under docs, plus one file outside docs.
    repository.pushFiles(kBranch, {{"docs/CNAME", "www.example.com\n"},
                                   {"docs/.nojekyll", ""},
                                   {"docs/old.htm", "gone locally"},
                                   {"docs/img/old.png", "gone locally"},
                                   {"src/main.c", "the product's code"}});
    UploadServer server = settings();
    server.remoteFolder = QStringLiteral("docs");
    UploadChoices choices;
    choices.deleteGone = true;
    ASSERT_EQ(upload(server, choices), QString()) << errors.join('\n').toStdString();
    // The plan deletes only the two stale files. CNAME and .nojekyll are not in it at all, and
    // src/main.c, outside the remote folder, is untouched.
    EXPECT_EQ(plan, (QStringList{"delete img/old.png", "delete old.htm", "send css/style.css",
                                 "send img/shot.png", "send index.htm"}));
    EXPECT_EQ(repository.files(kBranch), (Files{{"docs/CNAME", "www.example.com\n"},
                                                {"docs/.nojekyll", ""},
                                                {"docs/index.htm", "<p>page</p>"},
                                                {"docs/img/shot.png", "picture"},
                                                {"docs/css/style.css", "p{}"},
                                                {"src/main.c", "the product's code"}}));
    // One commit from pushFiles and one from the upload.
    EXPECT_EQ(repository.commitCount(kBranch), 2);
}

TEST_F(GitPublish, ABranchMovedMeanwhileIsFetchedAndBuiltOn) {
    repository.pushFiles(kBranch, {{"CNAME", "www.example.com\n"}});
    // Another clone pushes once the plan is made, before the upload's own push.
    const QString error = upload(settings(), {}, [this] {
        // Moves the branch after planning and before the upload's own push.
        repository.pushFiles(kBranch, {{"news.htm", "pushed meanwhile"}});
    });
    ASSERT_EQ(error, QString()) << errors.join('\n').toStdString();
    Files expected = site;
    expected.insert("CNAME", "www.example.com\n");
    expected.insert("news.htm", "pushed meanwhile");
    EXPECT_EQ(repository.files(kBranch), expected);
    // Nothing rewritten: both earlier commits are below the new one.
    EXPECT_EQ(repository.commitCount(kBranch), 3);
    // The last commit touches only the site's files, so news.htm came from fetching the moved
    // branch.
    EXPECT_EQ(repository.lastChangedFiles(kBranch),
              (QStringList{"css/style.css", "img/shot.png", "index.htm"}));
}

// The branch takes the page whole or not at all.
TEST_F(GitPublish, DryRunsFailedStepsAndRefusedPushesLeaveTheBranchAsItWas) {
    // The file "img" collides with the site's img folder, so a real publish cannot build its tree.
    const Files live{{"index.htm", "live"}, {"img", "a file where the page has a folder"}};
    repository.pushFiles(kBranch, live);
    UploadChoices dryRun;
    dryRun.dryRun = true;
    ASSERT_EQ(upload(settings(), dryRun), QString());
    EXPECT_EQ(plan, (QStringList{"send css/style.css", "send img/shot.png", "send index.htm"}));
    // The dry run reports a full plan and returns no error, yet leaves the branch at the single
    // commit pushFiles made.
    EXPECT_EQ(repository.commitCount(kBranch), 1);

    // The conflict is reported with its path, and the result says nothing was published. The
    // branch keeps exactly the live files.
    const QString failed = upload(settings());
    EXPECT_TRUE(errors.join('\n').contains("/img is a file or a link on the branch"))
        << errors.join('\n').toStdString();
    EXPECT_TRUE(failed.contains("Nothing was published")) << failed.toStdString();
    EXPECT_EQ(repository.files(kBranch), live);
}

TEST_F(GitPublish, AMissingRepositoryABadBranchNameOrATokenInTheClearIsRefused) {
    UploadServer server = settings();
    server.address = repository.fileUrl() + QStringLiteral("-missing");
    const QString missing = upload(server);
    EXPECT_TRUE(missing.contains("was not found")) << missing.toStdString();
    server.address = QStringLiteral("http://127.0.0.1:9/site.git");
    server.password = QStringLiteral("s3cret-token");
    const QString plainHttp = upload(server);
    EXPECT_TRUE(plainHttp.contains("never sent over http://")) << plainHttp.toStdString();
    server = settings();
    // A name holding a refspec is refused. No commit reaches "main", so nothing was pushed under
    // that name.
    server.branch = QStringLiteral("gh-pages:refs/heads/main");
    const QString badName = upload(server);
    EXPECT_TRUE(badName.contains("is not a branch name")) << badName.toStdString();
    EXPECT_EQ(repository.commitCount("main"), 0);
}

TEST_F(GitPublish, TheCommandLinePublishesOnTheBranchItIsGiven) {
    const QStringList options{"upload",       "--server", repository.fileUrl(), "--branch", "pages",
                              "--remote-dir", "docs",     "--changed-only"};
    // A dry run through the command line prints the plan and exits with 0 without committing.
    const test::CliRun dry =
        test::RunCli(options + QStringList{"--dry-run", "--", local.file("site")}, std::nullopt);
    ASSERT_EQ(dry.status, 0) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains("send img/shot.png")) << dry.out.toStdString();
    EXPECT_EQ(repository.commitCount("pages"), 0);
    // The commit's author is the one git is set up with on this computer.
    TestFolder home;
    home.write(".gitconfig", "[user]\n\tname = Vendor Name\n\temail = sales@example.com\n");
    QProcessEnvironment environment;
    environment.insert("HOME", home.path());
    const test::CliRun done =
        test::RunCli(options + QStringList{"--", local.file("site")}, std::nullopt, environment);
    ASSERT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_EQ(repository.lastAuthor("pages"), "Vendor Name <sales@example.com>");
    EXPECT_EQ(repository.files("pages"), (Files{{"docs/index.htm", "<p>page</p>"},
                                                {"docs/img/shot.png", "picture"},
                                                {"docs/css/style.css", "p{}"}}));

    // --branch combined with an FTP server ends with status 2 and names the rule broken.
    const test::CliRun ftp = test::RunCli({"upload", "--server", "ftp.example.com", "--user", "me",
                                           "--branch", "pages", "--", local.file("site")},
                                          QStringLiteral("secret"));
    EXPECT_EQ(ftp.status, 2);
    EXPECT_TRUE(ftp.err.contains("--branch is for git repositories")) << ftp.err.toStdString();
}

// Over HTTPS: a token in the password box, the host's certificate issued by the tests' authority.
TEST_F(GitPublish, PublishesOverHttpsWithATokenAndRefusesAWrongOneOrAnUntrustedCertificate) {
    // Serves the repository's folder over HTTPS and accepts only the user "me" with this token.
    const test::GitHttpsServer https(QFileInfo(repository.path()).absolutePath(), "me",
                                     "s3cret-token");
    ASSERT_TRUE(https.isRunning());
    UploadServer server = settings();
    server.address = https.url("site.git");
    server.user = QStringLiteral("me");
    server.password = QStringLiteral("s3cret-token");
    server.certificateAuthorityFile = https.certificateAuthorityFile();
    const struct {
        const char* name;
        std::function<void(UploadServer&)> change;
        const char* told;
    } refusals[] = {
        {"a wrong token", [](UploadServer& server) { server.password = "wrong"; },
         "refused the login"},
        {"a certificate no trusted authority issued",
         [](UploadServer& server) { server.certificateAuthorityFile.clear(); },
         "could not be verified"},
    };
    // Each refusal changes a copy, so `server` stays good for the final upload.
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        UploadServer changed = server;
        refusal.change(changed);
        const QString error = upload(changed);
        EXPECT_TRUE(error.contains(refusal.told)) << error.toStdString();
        // A refused login or certificate leaves the branch without any commit.
        EXPECT_EQ(repository.commitCount(kBranch), 0);
    }
    ASSERT_EQ(upload(server), QString()) << errors.join('\n').toStdString();
    EXPECT_EQ(repository.files(kBranch), site);
}

// Over SSH to the tests' own sshd: key login, the host key checked as for SFTP.
class GitOverSsh : public GitPublish {
protected:
    GitOverSsh() {
        // Sets HOME for the whole test process, not only for the upload.
        qputenv("HOME", home.path().toUtf8());
        // The test sshd accepts only this key's public half.
        key = test::MakeKeyPair(keys.path(), QStringLiteral("id"));
        ssh = std::make_unique<test::SshTestServer>(QStringList{key + ".pub"});
        EXPECT_TRUE(ssh->isRunning());
    }

    UploadServer sshSettings() const {
        UploadServer server = settings();
        server.address = repository.sshUrl(ssh->port());
        server.keyFile = key;
        return server;
    }

    TestFolder home, keys;
    QString key;
    std::unique_ptr<test::SshTestServer> ssh;
};

TEST_F(GitOverSsh, PublishesOnceTheHostKeyIsTrustedAndNeverAsksAgain) {
    QList<HostKey> asked;
    // Records each host key the job asks about, and trusts it.
    trust = [&asked](const HostKey& key) {
        asked.append(key);
        return true;
    };
    ASSERT_EQ(upload(sshSettings()), QString()) << errors.join('\n').toStdString();
    ASSERT_EQ(asked.size(), 1);
    // Asked once, about the server's own key.
    EXPECT_EQ(asked[0].fingerprint(), ssh->hostKeyFingerprint());
    EXPECT_EQ(repository.files(kBranch), site);

    local.write("site/index.htm", "<p>changed</p>");
    // The second upload does not ask, because the key trusted before is known by then.
    ASSERT_EQ(upload(sshSettings()), QString()) << errors.join('\n').toStdString();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(repository.commitCount(kBranch), 2);
    EXPECT_EQ(repository.lastChangedFiles(kBranch), QStringList{"index.htm"});
}

// Over file:// libgit2 writes into the repository itself; a host's hooks run behind SSH.
TEST_F(GitOverSsh, APushTheHostRefusesIsToldAndChangesNothing) {
    repository.pushFiles(kBranch, {{"index.htm", "live"}});
    repository.refusePushes("protected branch hook declined");
    UploadServer server = sshSettings();
    // Pinning the fingerprint lets the job reach the push without asking, since `trust` is empty
    // here.
    server.hostKeyFingerprint = ssh->hostKeyFingerprint();
    const QString refused = upload(server);
    // The message names the branch and carries the host's own reason.
    EXPECT_TRUE(refused.contains("The host refused the push to the branch gh-pages"))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains("protected branch hook declined")) << refused.toStdString();
    EXPECT_EQ(repository.files(kBranch), (Files{{"index.htm", "live"}}));
}

TEST_F(GitOverSsh, RefusesUnknownHostKeysWrongKeysAndMissingRepositories) {
    const QString stranger = test::MakeKeyPair(keys.path(), QStringLiteral("stranger"));
    const QString otherHost = test::MakeKeyPair(keys.path(), QStringLiteral("otherhost"));
    // Each case starts from the SSH settings. Every case but the first pins the real host key, so
    // it gets past the host check to the step it tests.
    const struct {
        const char* name;
        std::function<void(UploadServer&)> change;
        const char* told;
    } cases[] = {
        {"an unknown host key", [](UploadServer&) {}, "is not known yet"},
        {"a host key other than the pinned one",
         [&](UploadServer& server) {
             server.hostKeyFingerprint = test::FingerprintOf(otherHost + ".pub");
         },
         "not the expected"},
        {"a key the server does not know",
         [&](UploadServer& server) {
             server.hostKeyFingerprint = ssh->hostKeyFingerprint();
             // A key the server was not given is refused at login.
             server.keyFile = stranger;
         },
         "refused the login"},
        {"a missing repository",
         [&](UploadServer& server) {
             server.hostKeyFingerprint = ssh->hostKeyFingerprint();
             server.address += QStringLiteral("-missing");
         },
         "was not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UploadServer server = sshSettings();
        c.change(server);
        const QString error = upload(server);
        EXPECT_TRUE(error.contains(c.told)) << error.toStdString();
        // No case makes a commit.
        EXPECT_EQ(repository.commitCount(kBranch), 0);
    }
}

} // namespace
} // namespace kestrova
