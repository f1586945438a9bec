/*
 * Runs the command-line upload tool as its own process against a local test FTP server, then
 * checks its exit status, what it printed and which files reached the server's root folder. The
 * UploadCommand fixture writes a local site when it is built. startServer must run before upload()
 * builds an argument list, because upload() reads the server's port. RunCli runs the tool with a
 * password or with none. The tests cover dependency lists, checking pages first, TLS, failures,
 * one-connection servers, replacing live files, Ctrl+C, short stores and escaped server names. Two
 * more tests check the password prompt through a pseudo-terminal and the ports ParseServerPort
 * accepts.
 */
#include "tests/support/waitfor.h"
#include "tests/upload/clirun.h"
#include "tests/upload/uploadfixture.h"
#include "upload/uploadjob.h"

#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace kestrova {
namespace {

using test::FtpTestServer;
using test::TestFolder;

// Serves as the server's login password and as the text that must never appear in what the tool
// prints.
const QString kPassword = QStringLiteral("cli-Pa55word");

using test::CliRun;
using test::RunCli;

class UploadCommand : public testing::Test, protected test::UploadPlaces {
protected:
    // writeSite lays out the local files the tree checks below expect: a.htm, b.gif, css/d.css and
    // img/c.gif under site, with single.txt beside site.
    UploadCommand() { writeSite(); }

    // Replaces any earlier server, so a test can call it again with another mode; a failed ASSERT
    // in this void helper ends only the helper, not the test that called it.
    void startServer(FtpTestServer::Security security = FtpTestServer::Security::Plain,
                     FtpTestServer::Mode mode = FtpTestServer::Mode::Normal) {
        server = serveRoot(kPassword, security, mode);
        ASSERT_TRUE(server->isRunning());
    }

    // Paths come last so a test can append options such as --strict after them; index 2 holds the
    // host, which a test overwrites with a URL.
    QStringList upload(const QString& remoteDir, const QStringList& paths) const {
        return QStringList{
                   "upload", "--server", "127.0.0.1",    "--port", QString::number(server->port()),
                   "--user", "tester",   "--remote-dir", remoteDir} +
               paths;
    }

    // Stays null until startServer runs or a test builds a server itself.
    std::unique_ptr<FtpTestServer> server;
};

// Gives the tool the page's dependency list, not the page; the list brings the page and both of
// its files, so progress ends at file 3 of 3.
TEST_F(UploadCommand, SendsAGeneratedPageWithEverythingItsListNames) {
    TestFolder home, web;
    const QString page = web.file("index.htm");
    // Judging by the tree expected below, GeneratePage leaves the page with a stylesheet, an image
    // and the list named after the page.
    test::GeneratePage(home, page);

    startServer();
    serverRoot.makeFolder(QStringLiteral("www"));
    const CliRun run = RunCli(upload(QStringLiteral("www"), {page + ".files"}), kPassword);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree(QStringLiteral("www")),
              (QStringList{"Blue_style.css", "index.htm", "shot.png"}));
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/index.htm")), TestFolder::read(page));
    EXPECT_TRUE(run.out.contains("Changing remote directory to www\n"));
    EXPECT_TRUE(run.out.contains("Uploading File : " + page + "\n"));
    EXPECT_TRUE(run.out.contains("Progress: file 3 of 3,"));
    EXPECT_TRUE(run.out.endsWith("Upload Over\n"));
    EXPECT_FALSE(run.out.contains(kPassword));
}

// A page's files in a subfolder of its folder go to the same place below the remote folder.
TEST_F(UploadCommand, APagesFilesKeepTheirFolderBelowTheRemoteFolder) {
    TestFolder web;
    const QString page =
        web.write("index.htm", "<img src=img/shot.png alt=x><link rel=stylesheet href=style.css>");
    web.write("img/shot.png", test::TinyPng());
    web.write("style.css", "p{}");
    // The list opens with a "::" comment line, ends its lines in CRLF and names each file by its
    // full local path.
    web.write("index.htm.files", ":: List of dependency files\r\n" + page.toUtf8() + "\r\n" +
                                     web.file("img/shot.png").toUtf8() + "\r\n" +
                                     web.file("style.css").toUtf8() + "\r\n");
    startServer();
    serverRoot.makeFolder(QStringLiteral("www"));
    const CliRun run = RunCli(upload(QStringLiteral("www"), {page + ".files"}), kPassword);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // serverTree lists a folder with a trailing slash, sorted just ahead of the files inside it.
    EXPECT_EQ(serverTree("www"), (QStringList{"img/", "img/shot.png", "index.htm", "style.css"}));
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/img/shot.png")), test::TinyPng());
}

// A page edited in another editor sends what it names now, its list brought up to date first; a
// file reached through a link out of the page's folder, or a list's line that leads out of it, is
// named as an error and never sent.
TEST_F(UploadCommand, WhatThePageNamesGoesOnlineAndNothingElse) {
    TestFolder web;
    const QString secret = web.write("outside/secret.txt", "secret");
    const QString page = web.write("site/index.htm", "<title>x</title><img src=img/later.png alt=x>"
                                                     "<img src=beside.png alt=x>"
                                                     "<a href=theme/secret.txt>key</a>");
    // theme is a link to the folder outside, so theme/secret.txt resolves to a file outside the
    // page's folder.
    ASSERT_TRUE(QFile::link(web.file("outside"), web.file("site/theme")));
    web.write("site/img/later.png", test::TinyPng());
    web.write("site/beside.png", test::TinyPng());
    // The stale list names only the page, so later.png and beside.png can only be found by reading
    // the page again.
    web.write("site/index.htm.files", page.toUtf8() + "\r\n");
    web.write("site/notes.txt", "notes");
    // This list has one line that climbs out through ".." and one plain relative line.
    const QString loose = web.write("site/more.files", "../outside/secret.txt\r\nnotes.txt\r\n");
    startServer();
    serverRoot.makeFolder(QStringLiteral("www"));
    const QStringList paths{page + ".files", loose};

    const CliRun strict =
        RunCli(upload(QStringLiteral("www"), paths) + QStringList{"--strict"}, kPassword);
    EXPECT_EQ(strict.status, 2);
    EXPECT_TRUE(strict.err.contains(page + ": error: <a> href=\"theme/secret.txt\" climbs out of "
                                           "the page's folder"))
        << strict.err.toStdString();
    EXPECT_TRUE(strict.err.contains(loose + ": error: the list names " + secret +
                                    ", which climbs out of the page's folder"));
    EXPECT_TRUE(serverTree(QStringLiteral("www")).isEmpty());

    // Without --strict both errors are reported again, but everything else is sent: the page, its
    // two images and notes.txt from the loose list, never secret.txt.
    const CliRun run = RunCli(upload(QStringLiteral("www"), paths), kPassword);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree(QStringLiteral("www")),
              (QStringList{"beside.png", "img/", "img/later.png", "index.htm", "notes.txt"}));
}

// A page in the queue is checked first: its findings are printed, and with --strict an error
// keeps everything from being sent.
TEST_F(UploadCommand, APageIsCheckedFirstAndStrictSendsNothingWhenItHasErrors) {
    TestFolder web;
    // The page names an image that does not exist, so checking it finds an error.
    const QString page = web.write("index.htm", "<title>Acme</title><img src=gone.png alt=x>");
    startServer();
    // An empty remote folder sends files to the server's root folder.
    const CliRun strict = RunCli(upload(QString(), {page}) + QStringList{"--strict"}, kPassword);
    EXPECT_EQ(strict.status, 2);
    EXPECT_TRUE(strict.err.contains(page + ": error: <img> src=\"gone.png\" names"))
        << strict.err.toStdString();
    EXPECT_TRUE(strict.err.contains("a page in the queue has errors, so nothing was sent"));
    EXPECT_TRUE(serverTree().isEmpty());

    // Without --strict the finding still goes to stderr, but the page is sent and the status is 0.
    const CliRun anyway = RunCli(upload(QString(), {page}), kPassword);
    EXPECT_EQ(anyway.status, 0) << anyway.err.toStdString();
    EXPECT_TRUE(anyway.err.contains(page + ": error: <img>"));
    EXPECT_EQ(serverTree(), QStringList{"index.htm"});
}

TEST_F(UploadCommand, FoldersKeepTheirTreeAndFilesGoAlone) {
    // The server speaks explicit TLS; below, the host is replaced with an ftpes URL.
    startServer(FtpTestServer::Security::ExplicitTls);
    QStringList arguments = upload(QString(), {local.file("site"), local.file("single.txt")});
    arguments[2] = QStringLiteral("ftpes://127.0.0.1");
    // With no certificate authority to check against, the server's certificate is refused: status
    // 2, and nothing is sent.
    const CliRun untrusted = RunCli(arguments, kPassword);
    EXPECT_EQ(untrusted.status, 2);
    EXPECT_TRUE(serverTree().isEmpty());

    // The same arguments succeed once --cacert names the authority that signed the server's
    // certificate.
    const CliRun run =
        RunCli(arguments + QStringList{"--cacert", server->certificateAuthorityFile()}, kPassword);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // A folder's contents land directly in the remote folder, without the name site.
    EXPECT_EQ(serverTree(), (QStringList{"a.htm", "b.gif", "css/", "css/d.css", "img/", "img/c.gif",
                                         "single.txt"}));
}

TEST_F(UploadCommand, FailsWithStatusTwoAndAClearMessage) {
    startServer();
    // A wrong password must fail at the FTPLogin step, and the wrong password must not show in
    // either output.
    const CliRun wrong = RunCli(upload(QString(), {local.file("single.txt")}), "wrong-word");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.contains("Error Msg: "));
    EXPECT_TRUE(wrong.err.contains("Procedure: FTPLogin")) << wrong.err.toStdString();
    EXPECT_TRUE(wrong.err.contains("the upload did not complete"));
    EXPECT_FALSE(wrong.err.contains("wrong-word") || wrong.out.contains("wrong-word"))
        << wrong.err.toStdString() << wrong.out.toStdString();

    serverRoot.makeFolder("refused"); // takes no new folders
    const CliRun refused = RunCli(upload(QStringLiteral("refused/www"), {local.file("single.txt")}),
                                  kPassword); // no such folder, and none can be made
    EXPECT_EQ(refused.status, 2);
    // Failing to make the missing remote folder is reported under FTPChangeRemoteFolder.
    EXPECT_TRUE(refused.err.contains("Procedure: FTPChangeRemoteFolder"));

    // Each case must end with status 2 and print its message; a password of nullopt means the tool
    // gets none.
    struct Case {
        const char* label;
        QStringList arguments;
        std::optional<QString> password;
        QString message;
    };
    // The bad-port case fails at argument checking, since 70000 lies above 65535; its host and
    // path are never used.
    const QList<Case> cases{
        {"no password", upload(QString(), {local.file("single.txt")}), std::nullopt,
         "no password. Set the environment variable KESTROVA_FTP_PASSWORD"},
        {"missing path", upload(QString(), {local.file("gone.txt")}), kPassword,
         local.file("gone.txt") + " does not exist"},
        {"no path", upload(QString(), {}), kPassword, "give at least one PATH"},
        {"path like an option", upload(QString(), {"-dash.txt"}), kPassword,
         "a path that begins with \"-\" needs \"--\" before it"},
        {"bad port",
         {"upload", "--server", "h", "--user", "u", "--port", "70000", "x"},
         kPassword,
         "Please enter a port number from 1 to 65535, or 0 for the standard port."},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.arguments, c.password);
        EXPECT_EQ(run.status, 2) << c.label;
        EXPECT_TRUE(run.err.contains(c.message)) << c.label << ": " << run.err.toStdString();
    }
    // Only the folder made above remains, so none of the failed runs left a file behind.
    EXPECT_EQ(serverTree(), QStringList{"refused/"});
}

TEST_F(UploadCommand, AServerThatTakesOneConnectionStillGetsEverything) {
    // Built directly so it accepts one connection per address, while the tool is asked for three.
    server = std::make_unique<FtpTestServer>(
        serverRoot.path(), FtpTestServer::Options{.user = QStringLiteral("tester"),
                                                  .password = kPassword,
                                                  .maxConnectionsPerAddress = 1});
    ASSERT_TRUE(server->isRunning());
    const CliRun run = RunCli(upload("www", {local.file("site"), local.file("single.txt")}) +
                                  QStringList{"--connections", "3"},
                              kPassword);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree("www"), (QStringList{"a.htm", "b.gif", "css/", "css/d.css", "img/",
                                              "img/c.gif", "single.txt"}));
    // 421 is the FTP reply a server sends when it turns a connection away; it must not surface as
    // an error.
    EXPECT_FALSE(run.err.contains("421")) << run.err.toStdString();
}

// Against a server that lists folders with STAT, and one that has only LIST (as vsftpd).
TEST_F(UploadCommand, LiveFilesAreReplacedWholeThroughATemporaryName) {
    for (const FtpTestServer::Mode mode :
         {FtpTestServer::Mode::Normal, FtpTestServer::Mode::ListOnly}) {
        // Clearing www before each mode keeps files from the previous round out of this round's
        // checks.
        QDir(serverRoot.file("www")).removeRecursively();
        startServer(FtpTestServer::Security::Plain, mode);
        // Old content sits at both paths, so each file is a replacement of a live one.
        serverRoot.write("www/single.txt", "old single");
        serverRoot.write("www/img/c.gif", "old gif");
        const CliRun run =
            RunCli(upload("www", {local.file("single.txt"), local.file("site")}), kPassword);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(TestFolder::read(serverRoot.file("www/single.txt")), "single");
        EXPECT_EQ(TestFolder::read(serverRoot.file("www/img/c.gif")), "GIF89c");
        // The exact tree also shows that no temporary name was left behind after the replacement.
        EXPECT_EQ(serverTree("www"), (QStringList{"a.htm", "b.gif", "css/", "css/d.css", "img/",
                                                  "img/c.gif", "single.txt"}));
    }
}

// Where the listing does not show a file, its SIZE is asked for, in binary mode as ProFTPD
// needs.
TEST_F(UploadCommand, AFileTheListingHidesIsCheckedByItsSize) {
    // This mode leaves some files out of its listings, so whether they exist must be learned by
    // asking for their size.
    startServer(FtpTestServer::Security::Plain, FtpTestServer::Mode::HiddenFiles);
    const CliRun run = RunCli(upload("www", {local.file("site")}), kPassword);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(serverTree("www"),
              (QStringList{"a.htm", "b.gif", "css/", "css/d.css", "img/", "img/c.gif"}));
}

TEST_F(UploadCommand, CtrlCStopsWithStatus130AndLeavesNoFileCutShort) {
    // SlowStore keeps the transfer of the 4 MiB file (4 << 20 = 4194304 bytes) running long enough
    // to interrupt it.
    startServer(FtpTestServer::Security::Plain, FtpTestServer::Mode::SlowStore);
    const QString big = local.write("big.bin", QByteArray(4 << 20, 'b'));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESTROVA_FTP_PASSWORD"), kPassword);
    process.setProcessEnvironment(environment);
    // Uses QProcess instead of RunCli so the test can signal the tool while the upload is still
    // running.
    process.start(QStringLiteral(KESTROVA_CLI), upload(QString(), {big}));
    // Waits until the server has received some bytes, so the interrupt lands mid-transfer.
    ASSERT_TRUE(test::waitFor([&] { return QFileInfo(serverRoot.file("big.bin")).size() > 0; }));
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(10000));
    // The tool must stop within two seconds and exit with 130, which by shell convention is 128
    // plus SIGINT's number 2.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(process.readAllStandardOutput().contains("Stopped: 0 of 1 file"));
    // Bytes had already arrived, yet nothing remains under any name.
    EXPECT_TRUE(serverTree().isEmpty()) << serverTree().join(' ').toStdString();
}

TEST_F(UploadCommand, AfterAFailureItCountsOnlyWhatArrived) {
    // In ShortStore mode the server keeps 1000 bytes of each store; 10240 bytes prints as 10.00
    // KiB because 10240 / 1024 = 10.
    startServer(FtpTestServer::Security::Plain, FtpTestServer::Mode::ShortStore);
    const QString big = local.write("big.bin", QByteArray(10240, 'b'));
    const CliRun run = RunCli(upload(QString(), {big}), kPassword);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("kept only 1000 of the 10240 bytes")) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Sent 0 of 1 file (0 bytes of 10.00 KiB) before the upload "
                                 "stopped."))
        << run.out.toStdString();
}

// A server's names can hold terminal escape sequences: the plan, the lines of what was done and
// the reports show them escaped, never for the terminal to obey. The folder "refused" takes no
// removal, so one removal fails and is reported.
TEST_F(UploadCommand, ServerNamesReachTheTerminalWithTheirControlCharactersEscaped) {
    // With --delete, server files the local site lacks are removed; both names below carry
    // terminal escape sequences.
    startServer(FtpTestServer::Security::Plain, FtpTestServer::Mode::ListOnly);
    local.write("site/refused/e.htm", "e");
    const QString clears = QStringLiteral("\x1b[2J\x1b]0;owned\x07.htm");
    const QString red = QStringLiteral("refused/\x1b[31mred.htm");
    serverRoot.write(clears, "old");
    serverRoot.write(red, "old");
    const QStringList arguments = upload("/", {local.file("site"), "--delete"});

    // The dry run prints the plan with each escape byte written out as the text \x1b.
    const CliRun dryRun = RunCli(arguments + QStringList{"--dry-run"}, kPassword);
    EXPECT_EQ(dryRun.status, 0) << dryRun.err.toStdString();
    EXPECT_TRUE(dryRun.out.contains("delete \\x1b[2J\\x1b]0;owned\\x07.htm\n"))
        << dryRun.out.toStdString();
    EXPECT_TRUE(dryRun.out.contains("delete refused/\\x1b[31mred.htm\n"))
        << dryRun.out.toStdString();

    // The real run deletes the first file, fails on the one under refused (status 2) and names it
    // escaped in the error report.
    const CliRun run = RunCli(arguments, kPassword);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.contains("delete \\x1b[2J\\x1b]0;owned\\x07.htm\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("File: /refused/\\x1b[31mred.htm")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(serverRoot.file(clears)));
    EXPECT_TRUE(QFile::exists(serverRoot.file(red)));
    // Neither run may print a raw escape byte (0x1b) in either stream.
    for (const CliRun& printed : {dryRun, run})
        EXPECT_FALSE((printed.out + printed.err).contains(QChar(0x1b)));
}

// Reads what the program wrote to its terminal until `text` shows or a few seconds pass.
bool waitForTerminalText(int terminal, const QByteArray& text) {
    QByteArray seen;
    // Up to 100 polls of at most 100 ms each, so a silent program is given up on after about ten
    // seconds.
    for (int tries = 0; tries < 100 && !seen.contains(text); ++tries) {
        pollfd ready{terminal, POLLIN, 0};
        // Reading only after poll reports data keeps read from blocking the loop.
        if (::poll(&ready, 1, 100) > 0) {
            char buffer[256];
            const ssize_t n = ::read(terminal, buffer, sizeof buffer);
            // A read of zero or an error adds nothing, and the loop goes on until its tries run
            // out.
            if (n > 0)
                seen.append(buffer, n);
        }
    }
    // Searches everything read so far, because the text can be split across reads.
    return seen.contains(text);
}

TEST(PasswordPrompt, CtrlCShowsTypingAgainAndNoCoreDumpHoldsThePassword) {
    const QByteArray program = QFile::encodeName(QStringLiteral(KESTROVA_CLI));
    int terminal = -1;
    // forkpty gives the child a pseudo-terminal, so the tool prompts on a real terminal whose
    // settings the test can read from the other end.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    // In the child, removing the password variable forces a prompt; the tool's own path serves as
    // an existing PATH, and execl returns only on failure, giving 127.
    if (child == 0) {
        ::unsetenv("KESTROVA_FTP_PASSWORD");
        ::execl(program.constData(), program.constData(), "upload", "--server", "127.0.0.1",
                "--user", "tester", KESTROVA_CLI, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Terminal settings are read only once the prompt is showing, by which point echo should
    // already be off.
    ASSERT_TRUE(waitForTerminalText(terminal, "Password for tester"));
    termios hidden{};
    ::tcgetattr(terminal, &hidden);
    EXPECT_FALSE(hidden.c_lflag & ECHO) << "the password is typed unseen";
    // simplified collapses the runs of spaces in /proc limits, so "0 0" means a soft and a hard
    // core size limit of zero.
    const QByteArray limits =
        TestFolder::read(QStringLiteral("/proc/%1/limits").arg(child)).simplified();
    EXPECT_TRUE(limits.contains("Max core file size 0 0")) << limits.toStdString();

    ::write(terminal, "\x03", 1); // Ctrl+C
    // The 0x03 byte written to the terminal reaches the child as SIGINT; the child must die of
    // that signal, and echo must be back on afterwards.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    termios after{};
    ::tcgetattr(terminal, &after);
    EXPECT_TRUE(after.c_lflag & ECHO) << "the terminal shows typing again";
    ::close(terminal);
}

// A blank box or "0" means the standard port and surrounding spaces are trimmed, while values
// outside 0 to 65535, fractions and words give nullopt.
TEST(ServerPort, TheWholeRangeAndAnEmptyBoxAreAccepted) {
    const struct {
        const char* text;
        std::optional<int> port;
    } cases[] = {{"", 0},
                 {"  ", 0},
                 {"0", 0},
                 {"21", 21},
                 {" 2121 ", 2121},
                 {"40000", 40000},
                 {"65535", 65535},
                 {"65536", std::nullopt},
                 {"-1", std::nullopt},
                 {"21.5", std::nullopt},
                 {"ftp", std::nullopt}};
    // Quoting the text in the failure message makes the blank cases visible.
    for (const auto& c : cases)
        EXPECT_EQ(ParseServerPort(QString::fromLatin1(c.text)), c.port) << '"' << c.text << '"';
}

} // namespace
} // namespace kestrova
