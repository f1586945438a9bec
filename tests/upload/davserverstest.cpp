// The upload against the WebDAV servers hosts run, each as a plain process of its own: the same
// cases over every server and the ways it is reached (HTTPS, plain HTTP, a digest login).
#include "tests/support/davserver.h"
#include "tests/upload/changedround.h"
#include "tests/upload/clirun.h"
#include "tests/upload/uploadfixture.h"

#include <gtest/gtest.h>
#include <QThread>

namespace kestrova {
namespace {

using test::DavTestServer;
using test::RunCli;
using test::TestFolder;
using Kind = DavTestServer::Kind;

struct Setup {
    const char* name;
    DavTestServer::Options options;
};

void PrintTo(const Setup& setup, std::ostream* out) {
    *out << setup.name;
}

const Setup kSetups[] = {
    {"apache", {Kind::Apache}},
    {"apache_http", {Kind::Apache, false}},
    {"apache_digest", {Kind::Apache, true, false, true}},
    {"nginx", {Kind::Nginx}},
    {"rclone", {Kind::Rclone}},
};

class DavServer : public testing::TestWithParam<Setup>, protected test::UploadPlaces {
protected:
    void SetUp() override {
        if (!DavTestServer::isInstalled(GetParam().options.kind))
            GTEST_SKIP() << "the server is not installed: run scripts/install-deps";
        writeSite();
    }

    // What is on the server before the upload is written first: the server's login owns it.
    void start() {
        server = std::make_unique<DavTestServer>(serverRoot.path(), GetParam().options);
        ASSERT_TRUE(server->isRunning());
    }

    QStringList upload(const QString& remoteDir, const QStringList& paths,
                       const QStringList& options = {}, const QString& folder = {}) const {
        QStringList arguments{"upload", "--server",     server->address(folder),
                              "--user", server->user(), "--remote-dir",
                              remoteDir};
        if (GetParam().options.https)
            arguments << "--cacert" << server->certificateAuthorityFile();
        return arguments << options << "--" << paths;
    }

    test::CliRun send(const QString& remoteDir, const QStringList& paths,
                      const QStringList& options = {}) const {
        return RunCli(upload(remoteDir, paths, options), server->password());
    }

    std::unique_ptr<DavTestServer> server;
};

const QStringList kSiteTree{"a.htm", "b.gif", "css/", "css/d.css", "img/", "img/c.gif"};

TEST_P(DavServer, APageGoesThroughItsList) {
    TestFolder home, web;
    const QString page = web.file("index.htm");
    test::GeneratePage(home, page);
    serverRoot.makeFolder("www");
    start();
    const test::CliRun run = send("www", {page + ".files"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree("www"), (QStringList{"Blue_style.css", "index.htm", "shot.png"}));
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/index.htm")), TestFolder::read(page));
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/shot.png")), test::TinyPng());
    // Plain HTTP is said to carry the password unprotected.
    EXPECT_EQ(run.err.contains("unprotected"), !GetParam().options.https) << run.err.toStdString();
}

TEST_P(DavServer, AFolderTreeOfOddNamesArrivesExactly) {
    const QStringList names{"a b.htm",   "café.css",         "日本語/ページ.txt",
                            "-dash.txt", "sub dir/x  y.gif", "100%.txt",
                            "a#b?c.txt", "semi; colon.txt",  "+plus&amp.txt"};
    for (const QString& name : names)
        local.write("odd/" + name, name.toUtf8() + " body");
    start();
    const test::CliRun run = send("", {local.file("odd"), local.file("single.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree(),
              (QStringList{"+plus&amp.txt", "-dash.txt", "100%.txt", "a b.htm", "a#b?c.txt",
                           "café.css", "semi; colon.txt", "single.txt", "sub dir/",
                           "sub dir/x  y.gif", "日本語/", "日本語/ページ.txt"}));
    for (const QString& name : names)
        EXPECT_EQ(TestFolder::read(serverRoot.file(name)), name.toUtf8() + " body");
    // Read back from the server's listing, the odd names are the same files: nothing goes again.
    const test::CliRun again =
        send("", {local.file("odd"), local.file("single.txt")}, {"--changed-only", "--delete"});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(test::PlanLines(again.out), QStringList()) << again.out.toStdString();
}

TEST_P(DavServer, LiveFilesAreReplacedWhole) {
    serverRoot.write("www/a.htm", "old page, longer than the new one");
    serverRoot.write("www/img/c.gif", "old");
    start();
    const test::CliRun run = send("www", {local.file("site")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree("www"), kSiteTree); // no temporary name is left behind
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/a.htm")), "<p>a</p>");
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/img/c.gif")), "GIF89c");
    EXPECT_FALSE(run.err.contains("written over in place")) << run.err.toStdString();
}

// The refused file goes early, so that the others travel after the refusal on the same
// connections.
TEST_P(DavServer, ARefusedFileFailsAloneAndTheOthersArrive) {
    local.write("first/0.txt", "zero");
    local.write("first/locked/shot.png", test::TinyPng());
    const QString locked = serverRoot.makeFolder("locked");
    start();
    // Read-only, the folder takes no file, whoever the server runs as.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
    const test::CliRun run = send("", {local.file("first"), local.file("site")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(serverTree(), (QStringList{"0.txt", "a.htm", "b.gif", "css/", "css/d.css", "img/",
                                         "img/c.gif", "locked/"}));
    EXPECT_TRUE(run.err.contains(local.file("first/locked/shot.png"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("locked/shot.png"));
    EXPECT_TRUE(run.err.contains("HTTP/")) << run.err.toStdString();
    EXPECT_EQ(run.err.count("Error Msg: "), 1) << run.err.toStdString();
}

TEST_P(DavServer, AMissingRemoteFolderIsMadeLevelByLevel) {
    start();
    const test::CliRun run = send("www/new/deeper", {local.file("site")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree("www/new/deeper"), kSiteTree);
}

// As a Nextcloud address names the user's files: the remote folder lies below the address's
// folder, whether or not it begins with "/".
TEST_P(DavServer, TheAddressFolderIsWhereTheRemoteFolderLies) {
    serverRoot.makeFolder("dav/files/tester");
    start();
    for (const char* remoteDir : {"site", "/site"}) {
        const test::CliRun run = RunCli(
            upload(remoteDir, {local.file("site")}, {}, "dav/files/tester/"), server->password());
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }
    EXPECT_EQ(serverTree("dav/files/tester/site"), kSiteTree);
    EXPECT_EQ(serverTree(),
              (QStringList{"dav/", "dav/files/", "dav/files/tester/", "dav/files/tester/site/",
                           "dav/files/tester/site/a.htm", "dav/files/tester/site/b.gif",
                           "dav/files/tester/site/css/", "dav/files/tester/site/css/d.css",
                           "dav/files/tester/site/img/", "dav/files/tester/site/img/c.gif"}));
    const test::CliRun missing =
        RunCli(upload("site", {local.file("site")}, {}, "dav/nobody/"), server->password());
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("The server has no folder /dav/nobody/"))
        << missing.err.toStdString();
}

TEST_P(DavServer, AWrongPasswordIsTheLoginsFailure) {
    start();
    const test::CliRun run = RunCli(upload("", {local.file("single.txt")}), "wrong-word");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("Procedure: FTPLogin")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("401")) << run.err.toStdString();
    EXPECT_TRUE(serverTree().isEmpty());
}

TEST_P(DavServer, SendsWhatChangedAndRemovesOnlyInTheMirroredFolders) {
    test::WriteChangedOnlyStart(*this);
    start();
    test::CheckChangedOnlyRound(*this, [this](const QStringList& more) {
        server->giveToServer();
        return RunCli(upload("www", {}, more), server->password());
    });
}

// A same-size change on the server a moment after the upload is seen by the next upload of
// changed files.
TEST_P(DavServer, ASameSizeChangeOnTheServerSoonAfterTheUploadGoesAgain) {
    start();
    const QStringList changedOnly{"--changed-only"};
    ASSERT_EQ(send("www", {local.file("site")}, changedOnly).status, 0);
    QThread::msleep(1100); // the next second
    serverRoot.write("www/a.htm", "<p>X</p>");
    const test::CliRun again = send("www", {local.file("site")}, changedOnly);
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(test::PlanLines(again.out), QStringList{"send a.htm"}) << again.out.toStdString();
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/a.htm")), "<p>a</p>");
}

INSTANTIATE_TEST_SUITE_P(Servers, DavServer, testing::ValuesIn(kSetups),
                         [](const testing::TestParamInfo<Setup>& info) {
                             return std::string(info.param.name);
                         });

// What an address leads to before any file goes: one Apache over HTTPS, and the site to send.
class DavAddress : public testing::Test, protected test::UploadPlaces {
protected:
    void SetUp() override {
        if (!DavTestServer::isInstalled(Kind::Apache))
            GTEST_SKIP() << "the server is not installed: run scripts/install-deps";
        writeSite();
        server = std::make_unique<DavTestServer>(serverRoot.path(),
                                                 DavTestServer::Options{Kind::Apache});
        ASSERT_TRUE(server->isRunning());
    }

    // An upload of the site that must fail before anything is sent.
    test::CliRun sendNothing(const QStringList& options) const {
        const test::CliRun run = RunCli(QStringList{"upload", "--user", server->user()} + options +
                                            QStringList{"--", local.file("site")},
                                        server->password());
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(serverTree().isEmpty());
        return run;
    }

    std::unique_ptr<DavTestServer> server;
};

// A certificate no trusted authority signed is refused before the password goes out.
TEST_F(DavAddress, AnUntrustedCertificateIsRefused) {
    const test::CliRun run = sendNothing({"--server", server->address()});
    EXPECT_TRUE(run.err.contains("certificate is not trusted")) << run.err.toStdString();
}

// A server that names another address is told of, and the login never follows it there.
TEST_F(DavAddress, ARedirectIsReportedWithItsAddressAndNotFollowed) {
    const test::CliRun run = sendNothing(
        {"--server", server->address("moved/"), "--cacert", server->certificateAuthorityFile()});
    EXPECT_TRUE(run.err.contains("sends the request to another address (HTTP/1.1 301"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("127.0.0.1:%1/").arg(server->port())))
        << run.err.toStdString();
}

} // namespace
} // namespace kestrova
