// The upload against the FTP servers web hosts run, each as a plain process of its own: the same
// cases over every server and every kind of connection it offers.
#include "tests/support/realftpserver.h"
#include "tests/support/systemuser.h"
#include "tests/upload/changedround.h"
#include "tests/upload/clirun.h"
#include "tests/upload/uploadfixture.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QThread>

namespace kestrova {
namespace {

using test::FtpTestServer;
using test::RealFtpServer;
using test::RunCli;
using test::TestFolder;
using Security = FtpTestServer::Security;

// One cell of the test grid: which server program runs, and how the connection to it is secured.
struct Setup {
    RealFtpServer::Kind kind;
    Security security;
};

// Every row instantiates each TEST_P below once: three rows for vsftpd, three for ProFTPD and two
// for Pure-FTPd, eight runs of every case in all.
const Setup kSetups[] = {
    {RealFtpServer::Kind::Vsftpd, Security::Plain},
    {RealFtpServer::Kind::Vsftpd, Security::ExplicitTls},
    {RealFtpServer::Kind::Vsftpd, Security::ImplicitTls},
    {RealFtpServer::Kind::ProFtpd, Security::Plain},
    {RealFtpServer::Kind::ProFtpd, Security::ExplicitTls},
    {RealFtpServer::Kind::ProFtpd, Security::ImplicitTls},
    // Pure-FTPd has no implicit TLS.
    {RealFtpServer::Kind::PureFtpd, Security::Plain},
    {RealFtpServer::Kind::PureFtpd, Security::ExplicitTls},
};

// gtest finds this PrintTo by argument-dependent lookup and uses it to show a parameter in failure
// messages: the server's name, a space, then its security argument.
void PrintTo(const Setup& setup, std::ostream* out) {
    *out << RealFtpServer::name(setup.kind).toStdString() << ' '
         << test::ScriptArgument(setup.security).toStdString();
}

// gtest test names may hold only letters, digits and underscores, so any dash is removed from the
// server's name and an underscore joins it to the security argument.
std::string SetupName(const testing::TestParamInfo<Setup>& info) {
    QString name = RealFtpServer::name(info.param.kind).remove(u'-') + u'_' +
                   test::ScriptArgument(info.param.security);
    return name.toStdString();
}

class RealServer : public testing::TestWithParam<Setup>, protected test::UploadPlaces {
protected:
    // A missing server program or a login that cannot be prepared skips the test rather than
    // failing it; writeSite runs only once both checks pass.
    void SetUp() override {
        if (!RealFtpServer::isInstalled(GetParam().kind))
            GTEST_SKIP() << "the server is not unpacked: run scripts/install-deps";
        QString whyNot;
        // When no user can be prepared, whyNot receives the reason, which becomes the skip
        // message.
        login = test::PrepareSystemTestUser(&whyNot);
        if (!login)
            GTEST_SKIP() << whyNot.toStdString();
        writeSite();
    }

    // What is on the server before the upload is written first: the login owns it.
    void start(int sessionLimit = 0) {
        // Each test calls this after writing whatever the server should hold at the start, so
        // those files exist when the server starts for the login; the connection-limit test passes
        // 1 as the session limit.
        server = std::make_unique<RealFtpServer>(
            serverRoot.path(), *login,
            RealFtpServer::Options{GetParam().kind, GetParam().security, sessionLimit});
        ASSERT_TRUE(server->isRunning());
    }

    QStringList upload(const QString& remoteDir, const QStringList& paths,
                       const QStringList& options = {}) const {
        const QString scheme = GetParam().security == Security::ExplicitTls   ? "ftpes://"
                               : GetParam().security == Security::ImplicitTls ? "ftps://"
                                                                              : "";
        QStringList arguments{
            "upload", "--server",  scheme + "127.0.0.1", "--port", QString::number(server->port()),
            "--user", login->name, "--remote-dir",       remoteDir};
        // Only TLS setups pass the test server's certificate authority, so the CLI can verify the
        // server's certificate.
        if (GetParam().security != Security::Plain)
            arguments << "--cacert" << server->certificateAuthorityFile();
        // "--" ends the options, so any path that begins with a dash is still read as a path.
        return arguments << options << "--" << paths;
    }

    // The password travels to RunCli apart from the arguments; the wrong-password test builds the
    // arguments with upload and hands RunCli a different password.
    test::CliRun send(const QString& remoteDir, const QStringList& paths,
                      const QStringList& options = {}) const {
        return RunCli(upload(remoteDir, paths, options), login->password);
    }

    // login stays empty until SetUp succeeds, and server stays null until start is called.
    std::optional<test::SystemTestUser> login;
    std::unique_ptr<RealFtpServer> server;
};

// The site folder as serverTree reports it: sorted, with each folder ending in a slash and listed
// before its contents.
const QStringList kSiteTree{"a.htm", "b.gif", "css/", "css/d.css", "img/", "img/c.gif"};

// Only the page's ".files" path is given, yet the expected tree holds index.htm beside the two
// files the page uses.
TEST_P(RealServer, APageGoesThroughItsList) {
    TestFolder home, web;
    const QString page = web.file("index.htm");
    test::GeneratePage(home, page);
    // www is made before start, so the login owns it, as it would own any file that exists before
    // the server starts.
    serverRoot.makeFolder("www");
    start();
    const test::CliRun run = send("www", {page + ".files"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree("www"), (QStringList{"Blue_style.css", "index.htm", "shot.png"}));
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/index.htm")), TestFolder::read(page));
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/shot.png")), test::TinyPng());
}

// The names cover spaces, accented letters, non-Latin script, a leading dash, a double space and a
// percent sign.
TEST_P(RealServer, AFolderTreeOfOddNamesArrivesExactly) {
    const QStringList names{"a b.htm",   "café.css",         "日本語/ページ.txt",
                            "-dash.txt", "sub dir/x  y.gif", "100%.txt"};
    for (const QString& name : names)
        local.write("odd/" + name, name.toUtf8() + " body");
    start();
    // An empty remote folder sends both the folder "odd" and a lone file into the login's starting
    // folder.
    const test::CliRun run = send("", {local.file("odd"), local.file("single.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree(),
              (QStringList{"-dash.txt", "100%.txt", "a b.htm", "café.css", "single.txt", "sub dir/",
                           "sub dir/x  y.gif", "日本語/", "日本語/ページ.txt"}));
    for (const QString& name : names)
        EXPECT_EQ(TestFolder::read(serverRoot.file(name)), name.toUtf8() + " body");
}

TEST_P(RealServer, LiveFilesAreReplacedWhole) {
    // The old page is longer than the new one, so a replacement written without truncation would
    // keep the old tail and fail the check below.
    serverRoot.write("www/a.htm", "old page, longer than the new one");
    serverRoot.write("www/img/c.gif", "old");
    start();
    const test::CliRun run = send("www", {local.file("site")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree("www"), kSiteTree); // no temporary name is left behind
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/a.htm")), "<p>a</p>");
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/img/c.gif")), "GIF89c");
}

// The refused file goes early, so that the others travel after the refusal on the same
// connections.
TEST_P(RealServer, ARefusedFileFailsAloneAndTheOthersArrive) {
    local.write("first/0.txt", "zero");
    local.write("first/locked/shot.png", test::TinyPng());
    start();
    // Because it is made after start, the folder is not given to the login, and storing into it is
    // refused.
    serverRoot.makeFolder("locked"); // made after the start: it belongs to another user
    const test::CliRun run = send("", {local.file("first"), local.file("site")});
    // Status 2 is the upload's failure even though most files arrive.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(serverTree(), (QStringList{"0.txt", "a.htm", "b.gif", "css/", "css/d.css", "img/",
                                         "img/c.gif", "locked/"}));
    EXPECT_TRUE(run.err.contains(local.file("first/locked/shot.png"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("locked/shot.png"));
    // The server's 55x reply must appear, and exactly one error message must be reported, for the
    // one refused file.
    EXPECT_TRUE(run.err.contains(QRegularExpression("\\b55[0-9] "))) << run.err.toStdString();
    EXPECT_EQ(run.err.count("Error Msg: "), 1) << run.err.toStdString();
}

TEST_P(RealServer, AMissingRemoteFolderIsMade) {
    start();
    const test::CliRun run = send("www/new/deeper", {local.file("site")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree("www/new/deeper"), kSiteTree);
}

TEST_P(RealServer, AFolderThatCannotBeMadeIsNamed) {
    start();
    // The folder belongs to another user, so "www" cannot be created under it, and no other entry
    // appears.
    serverRoot.makeFolder("locked");
    const test::CliRun run = send("locked/www", {local.file("site")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("locked/www")) << run.err.toStdString();
    EXPECT_EQ(serverTree(), QStringList{"locked/"});
}

TEST_P(RealServer, AWrongPasswordIsTheLoginsFailure) {
    start();
    // Asserting "Procedure: FTPLogin" makes sure the failure is reported at login, before anything
    // is written.
    const test::CliRun run = RunCli(upload("", {local.file("single.txt")}), "wrong-word");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("Procedure: FTPLogin")) << run.err.toStdString();
    EXPECT_TRUE(serverTree().isEmpty());
}

// Beyond its limit vsftpd and Pure-FTPd answer 421, ProFTPD closes the connection unanswered.
TEST_P(RealServer, ConnectionsBeyondTheServersLimitAreDoneWithout) {
    // The server accepts a single session while the CLI asks for four connections; the upload must
    // still finish with the whole tree.
    start(1);
    const test::CliRun run = send("", {local.file("site")}, {"--connections", "4"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree(), kSiteTree);
}

TEST_P(RealServer, SendsWhatChangedAndRemovesOnlyInTheMirroredFolders) {
    test::WriteChangedOnlyStart(*this);
    start();
    test::CheckChangedOnlyRound(*this, [this](const QStringList& more) {
        // No paths are given here, so the local paths and any flags all come from the helper
        // through `more`.
        return RunCli(upload("www", {}, more), login->password);
    });
}

// A same-size change on the server a moment after the upload is seen by the next upload of
// changed files, though a listing's stamps may be whole minutes (vsftpd, ProFTPD's STAT).
TEST_P(RealServer, ASameSizeChangeOnTheServerSoonAfterTheUploadGoesAgain) {
    start();
    const QStringList changedOnly{"--changed-only"};
    ASSERT_EQ(send("www", {local.file("site")}, changedOnly).status, 0);
    // The 1100 ms pause moves the clock past one second, so the change falls in a later second but
    // most likely the same minute.
    QThread::msleep(1100); // the next second, most likely the same minute
    // "<p>X</p>" has the same eight bytes as "<p>a</p>", so the file's size cannot reveal the
    // change.
    serverRoot.write("www/a.htm", "<p>X</p>");
    const test::CliRun again = send("www", {local.file("site")}, changedOnly);
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(test::PlanLines(again.out), QStringList{"send a.htm"}) << again.out.toStdString();
    // The second upload must put the local bytes back in place of the server-side edit.
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/a.htm")), "<p>a</p>");
}

// Each row of kSetups becomes one named instance, for example a Plain or TLS variant of one
// server.
INSTANTIATE_TEST_SUITE_P(Servers, RealServer, testing::ValuesIn(kSetups), SetupName);

} // namespace
} // namespace kestrova
