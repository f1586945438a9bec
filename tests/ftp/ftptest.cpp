/*
 * Tests the FTP upload client against FtpTestServer on the local machine, and the lower-level
 * FtpConnection, listing parser and reply reader beside it. The fixture starts a server that
 * serves the folder remote, connects an FTP object whose status lines it collects, and after each
 * test checks that neither those lines nor any report passed through seen() holds the password.
 * Failure reports are CRLF-joined lines: the message, the procedure, a blank line and the error
 * source. Servers that misbehave are covered by one parameterised suite, one server mode per case.
 */
#include "upload/ftp.h"

#include "tests/support/ftpserver.h"
#include "tests/support/testfiles.h"
#include "upload/ftpconnection.h"
#include "upload/ftplisting.h"
#include "upload/ftpreply.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

namespace kestrova::test {
namespace {

using Security = FtpTestServer::Security;
using Mode = FtpTestServer::Mode;

// A distinctive password, so a plain substring check finds it wherever it leaks into a line or
// report.
const QString kPassword = QStringLiteral("Pa55-w0rd-never-shown");

// Seeding the generator with the size makes the same size give the same bytes on every run.
QByteArray RandomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A report splits into four lines, such as "Error Msg: 550 ...", "Procedure: FTPPut", an empty
// line and "Error Source: FTP Class".
QStringList ReportLines(const QString& report) {
    return report.split(QStringLiteral("\r\n"));
}

// A server serving `remote`, a local folder, and the status lines and reports of every FTP object
// the test makes, which must never show the password.
class FtpTest : public testing::Test {
protected:
    // Assigning a new server destroys any earlier one, so a test may start servers of different
    // kinds in turn.
    void startServer(Security security = Security::Plain, Mode mode = Mode::Normal) {
        m_server = std::make_unique<FtpTestServer>(
            remote.path(),
            FtpTestServer::Options{.password = kPassword, .security = security, .mode = mode});
        ASSERT_TRUE(m_server->isRunning());
    }

    std::unique_ptr<FTP> connect(const QString& scheme = {}, const QString& password = kPassword,
                                 qint16 timeout = 0) {
        // Every status line the client emits lands in statusLines for TearDown's password check.
        auto ftp = std::make_unique<FTP>([this](const QString& line) { statusLines << line; });
        QString error;
        EXPECT_TRUE(ftp->FTPInit(scheme + QStringLiteral("127.0.0.1"), QStringLiteral("tester"),
                                 password, timeout, m_server->port(), {}, error))
            << error.toStdString();
        return ftp;
    }

    // Every report a test checks goes through here, so the password check sees it.
    QString seen(const QString& report) {
        reports << report;
        return report;
    }

    // Runs after every test body, including one ended early by a failed ASSERT, so the password
    // check is never skipped.
    void TearDown() override {
        for (const QString& text : statusLines + reports)
            EXPECT_FALSE(text.contains(kPassword)) << text.toStdString();
    }

    QString remoteFile(const QString& relative) const { return remote.file(relative); }

    TestFolder remote;
    TestFolder local;
    QStringList statusLines;
    QStringList reports;
    std::unique_ptr<FtpTestServer> m_server;
};

// 300 KiB of random bytes, so a dropped or altered byte shows in the comparison with the stored
// file.
TEST_F(FtpTest, PutSendsTheFileByteExactIntoTheCurrentFolderAndShowsItsPath) {
    startServer();
    const QByteArray content = RandomBytes(300 * 1024);
    local.write(QStringLiteral("site/index.htm"), content);
    auto ftp = connect();
    QList<qint64> progress;
    ftp->setProgressSink([&](qint64 sent, qint64 total) {
        EXPECT_EQ(total, content.size());
        progress << sent;
    });

    // A sentinel: a successful FTPPut must leave the error text unwritten.
    QString error = QStringLiteral("untouched");
    ASSERT_TRUE(
        ftp->FTPPut(local.file(QStringLiteral("site/")), QStringLiteral("index.htm"), {}, error));
    EXPECT_EQ(error, QStringLiteral("untouched"));
    ftp->FTPClose();

    EXPECT_EQ(TestFolder::read(remoteFile(QStringLiteral("index.htm"))), content);
    // The last status line names the full local path of the file being uploaded.
    EXPECT_EQ(statusLines.constLast(), QStringLiteral("Uploading File : \r\n") +
                                           local.file(QStringLiteral("site/index.htm")));
    ASSERT_FALSE(progress.isEmpty());
    // The last progress call reports the whole size, 300 * 1024 = 307200 bytes.
    EXPECT_EQ(progress.constLast(), content.size());
}

TEST_F(FtpTest, PutIntoANamedRemoteFolderKeepsTheNameAsItIs) {
    startServer();
    remote.makeFolder(QStringLiteral("www/img"));
    // Umlaut, space, '#', "%20" and '?' must reach the server unencoded and undecoded, so the
    // stored name equals the local one.
    local.write(QStringLiteral("ä b#1%20?.gif"), "GIF89a");
    auto ftp = connect();
    QString error;
    ASSERT_TRUE(ftp->FTPPut(local.path() + QLatin1Char('/'), QStringLiteral("ä b#1%20?.gif"),
                            QStringLiteral("www/img"), error))
        << seen(error).toStdString();
    EXPECT_EQ(TestFolder::read(remoteFile(QStringLiteral("www/img/ä b#1%20?.gif"))), "GIF89a");
}

TEST_F(FtpTest, TheCurrentFolderCarriesOverAndSurvivesARefusedChange) {
    startServer();
    remote.makeFolder(QStringLiteral("www"));
    local.write(QStringLiteral("page.htm"), "<html>");
    auto ftp = connect();
    QString error;
    ASSERT_TRUE(ftp->FTPCreateRemoteFolder(QStringLiteral("www/docs"), error));
    ASSERT_TRUE(ftp->FTPChangeRemoteFolder(QStringLiteral("www"), error));
    // The refused change must leave the current folder at www, which the next put shows.
    EXPECT_FALSE(ftp->FTPChangeRemoteFolder(QStringLiteral("missing"), error));
    seen(error);
    ASSERT_TRUE(
        ftp->FTPPut(local.path() + QLatin1Char('/'), QStringLiteral("page.htm"), {}, error));
    ASSERT_TRUE(ftp->FTPChangeRemoteFolder(QStringLiteral("docs"), error));
    ASSERT_TRUE(
        ftp->FTPPut(local.path() + QLatin1Char('/'), QStringLiteral("page.htm"), {}, error));

    EXPECT_EQ(TestFolder::read(remoteFile(QStringLiteral("www/page.htm"))), "<html>");
    EXPECT_EQ(TestFolder::read(remoteFile(QStringLiteral("www/docs/page.htm"))), "<html>");
    // No page.htm in the login folder proves neither the refused change nor anything after it fell
    // back there.
    EXPECT_FALSE(QFile::exists(remoteFile(QStringLiteral("page.htm"))));
    EXPECT_TRUE(statusLines.contains(QStringLiteral("Creating Remote Folder www/docs")));
    EXPECT_TRUE(statusLines.contains(QStringLiteral("Changing remote directory to missing")));
}

TEST_F(FtpTest, ChangingIntoAMissingFolderReportsTheServersReply) {
    startServer();
    auto ftp = connect();
    QString error;
    ASSERT_FALSE(ftp->FTPChangeRemoteFolder(QStringLiteral("missing"), error));
    const QStringList lines = ReportLines(seen(error));
    // Four lines: the server's reply, the procedure, an empty line and the error source.
    ASSERT_EQ(lines.size(), 4) << error.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Error Msg: 550 "))) << error.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Procedure: FTPChangeRemoteFolder"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("Error Source: FTP Class"));

    // A later success leaves the report in place.
    const QString report = error;
    EXPECT_TRUE(ftp->FTPCreateRemoteFolder(QStringLiteral("made"), error));
    EXPECT_EQ(error, report);
}

TEST_F(FtpTest, CreatingAFolderThatExistsIsNoError) {
    startServer();
    remote.makeFolder(QStringLiteral("www"));
    auto ftp = connect();
    QString error = QStringLiteral("untouched");
    // www exists already; making it again still counts as success and writes nothing into error.
    EXPECT_TRUE(ftp->FTPCreateRemoteFolder(QStringLiteral("www"), error));
    EXPECT_TRUE(ftp->FTPCreateRemoteFolder(QStringLiteral("new"), error));
    EXPECT_EQ(error, QStringLiteral("untouched"));
    EXPECT_TRUE(QDir(remoteFile(QStringLiteral("new"))).exists());
}

TEST_F(FtpTest, AWrongPasswordIsReportedByTheFirstCommand) {
    startServer();
    // FTPInit succeeds here despite the wrong password (connect's EXPECT would fail otherwise), so
    // the refused login shows up on the first command.
    auto ftp = connect({}, QStringLiteral("wrong-password"));
    QString error;
    // Not even a folder that cannot be made may pass for made when the login failed.
    EXPECT_FALSE(ftp->FTPCreateRemoteFolder(QStringLiteral("www"), error));
    const QStringList lines = ReportLines(seen(error));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Error Msg: The server refused the login")))
        << error.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("user name and password")));
    EXPECT_EQ(lines[1], QStringLiteral("Procedure: FTPCreateRemoteFolder"));
    // The refused password itself must not be echoed into the report.
    EXPECT_FALSE(error.contains(QStringLiteral("wrong-password")));
}

TEST_F(FtpTest, ARefusedFolderTakesNoFile) {
    startServer();
    remote.makeFolder(QStringLiteral("refused"));
    local.write(QStringLiteral("a.htm"), "a");
    auto ftp = connect();
    QString error;
    // The test server lets the client into "refused" but answers 550 to a store there.
    ASSERT_TRUE(ftp->FTPChangeRemoteFolder(QStringLiteral("refused"), error));
    EXPECT_FALSE(ftp->FTPPut(local.path() + QLatin1Char('/'), QStringLiteral("a.htm"), {}, error));
    const QStringList lines = ReportLines(seen(error));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Error Msg: 550 "))) << error.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Procedure: FTPPut"));
    EXPECT_FALSE(QFile::exists(remoteFile(QStringLiteral("refused/a.htm"))));
}

// A line break in a name would end the command early and start another one on the server.
TEST_F(FtpTest, NamesWithLineBreaksNeverReachTheServer) {
    startServer();
    remote.write(QStringLiteral("keep.htm"), "keep");
    const QString name = QStringLiteral("x\r\nDELE keep.htm");
    local.write(name, "x");
    auto ftp = connect();
    QString error;
    EXPECT_FALSE(ftp->FTPChangeRemoteFolder(name, error));
    // The change is refused with a report about the line break, before any command goes out.
    EXPECT_TRUE(seen(error).contains(QStringLiteral("line break"))) << error.toStdString();
    EXPECT_FALSE(ftp->FTPCreateRemoteFolder(name, error));
    EXPECT_FALSE(ftp->FTPPut(local.path() + QLatin1Char('/'), name, {}, error));
    EXPECT_EQ(ReportLines(seen(error)).value(1), QStringLiteral("Procedure: FTPPut"));
    // keep.htm still existing proves the DELE hidden in the name never reached the server.
    EXPECT_TRUE(QFile::exists(remoteFile(QStringLiteral("keep.htm"))));
}

TEST_F(FtpTest, PutAllSendsTheMatchingFilesOfAFolder) {
    startServer();
    local.write(QStringLiteral("site/a.htm"), "a");
    local.write(QStringLiteral("site/B.HTM"), "b");
    local.write(QStringLiteral("site/c.gif"), "c");
    local.write(QStringLiteral("site/sub/d.htm"), "d");
    auto ftp = connect();
    QString error;
    ASSERT_TRUE(
        ftp->FTPPutAll(local.file(QStringLiteral("site/")), QStringLiteral(".htm"), {}, error))
        << seen(error).toStdString();
    // Pattern ".htm" matches without regard to case, so B.HTM goes too, while c.gif and sub/d.htm
    // do not. QDir::Name sorts with case, which puts "B.HTM" before "a.htm".
    EXPECT_EQ(QDir(remote.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("B.HTM"), QStringLiteral("a.htm")}));
}

TEST_F(FtpTest, PutAllOverAFolderWithoutFilesFindsNone) {
    startServer();
    local.makeFolder(QStringLiteral("empty"));
    local.makeFolder(QStringLiteral("folders-only/sub"));
    local.write(QStringLiteral("unmatched/a.gif"), "a");
    auto ftp = connect();
    const struct {
        const char* folder;
        const char* pattern;
    } cases[] = {{"empty/", ""}, {"folders-only/", ""}, {"unmatched/", ".htm"}};
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ftp->FTPPutAll(local.file(QLatin1String(c.folder)), QLatin1String(c.pattern),
                                    {}, error));
        // These give the bare text "No files found.", not a four-line report.
        EXPECT_EQ(error, QStringLiteral("No files found.")) << c.folder;
    }
    QString error;
    EXPECT_FALSE(ftp->FTPPutAll(local.file(QStringLiteral("missing/")), {}, {}, error));
    // A missing local folder is a real failure and gets a full report naming FTPPutAll.
    EXPECT_EQ(ReportLines(seen(error)).value(1), QStringLiteral("Procedure: FTPPutAll"));
}

TEST_F(FtpTest, PutAllStopsAtTheFirstFileThatFails) {
    startServer();
    // A remote folder where the second file would go makes the server refuse that file.
    remote.makeFolder(QStringLiteral("2.htm"));
    for (const char* name : {"1.htm", "2.htm", "3.htm"})
        local.write(QStringLiteral("site/") + QLatin1String(name), name);
    auto ftp = connect();
    QString error;
    EXPECT_FALSE(ftp->FTPPutAll(local.file(QStringLiteral("site/")), {}, {}, error));
    // The report is the one from the FTPPut call that failed inside FTPPutAll, not one of its own.
    EXPECT_EQ(ReportLines(seen(error)).value(1), QStringLiteral("Procedure: FTPPut"));
    EXPECT_TRUE(QFile::exists(remoteFile(QStringLiteral("1.htm"))));
    // These checks rely on the files going out in the order 1, 2, 3: 1.htm arrived and 3.htm was
    // never tried.
    EXPECT_FALSE(QFile::exists(remoteFile(QStringLiteral("3.htm"))));
}

TEST_F(FtpTest, AServerThatGoesAwayMidUploadEndsTheCommandWithAReport) {
    startServer();
    // 64 MiB keeps the upload running across many progress calls, so the server can be stopped
    // while data is still flowing.
    local.write(QStringLiteral("big.bin"), QByteArray(64 * 1024 * 1024, 'x'));
    local.write(QStringLiteral("next.htm"), "next");
    auto ftp = connect({}, kPassword, 5);
    QString error;
    // Changing into "." makes the login happen now, before the progress sink can stop the server.
    ASSERT_TRUE(ftp->FTPChangeRemoteFolder(QStringLiteral("."), error));
    // The first progress call with data sent stops the server, ending the transfer from the
    // server's side partway through.
    ftp->setProgressSink([this](qint64 sent, qint64) {
        if (sent > 0 && m_server->isRunning())
            m_server->stop();
    });

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(
        ftp->FTPPut(local.path() + QLatin1Char('/'), QStringLiteral("big.bin"), {}, error));
    EXPECT_EQ(ReportLines(seen(error)).value(1), QStringLiteral("Procedure: FTPPut"));
    EXPECT_FALSE(
        ftp->FTPPut(local.path() + QLatin1Char('/'), QStringLiteral("next.htm"), {}, error));
    seen(error);
    ftp->FTPClose();
    // The whole sequence must finish in under 5000 ms, well inside what waiting out the time limit
    // of 5 passed to FTPInit could take.
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(FtpTest, GetFetchesFilesUnderUpperCaseNames) {
    startServer();
    remote.write(QStringLiteral("docs/A.TXT"), "alpha");
    remote.write(QStringLiteral("docs/B.TXT"), "beta");
    remote.write(QStringLiteral("docs/NOTE.MD"), "note");
    remote.write(QStringLiteral("docs/X.TXT"), "x");
    // An older read-only copy is replaced.
    const QString older = local.write(QStringLiteral("X.TXT"), "old");
    // Read-only for its owner, so the fetch must replace a file it could not write into in place.
    QFile::setPermissions(older, QFile::ReadOwner);
    auto ftp = connect();
    QString error;

    ASSERT_TRUE(
        ftp->FTPGet(local.path(), QStringLiteral("X.TXT"), QStringLiteral("docs"), error, true))
        << seen(error).toStdString();
    EXPECT_EQ(TestFolder::read(older), "x");

    // "b.txt" matches B.TXT without regard to case, and only that file: A.TXT stays absent.
    ASSERT_TRUE(
        ftp->FTPGetAll(local.path(), QStringLiteral("b.txt"), QStringLiteral("docs"), error))
        << seen(error).toStdString();
    EXPECT_EQ(TestFolder::read(local.file(QStringLiteral("B.TXT"))), "beta");
    EXPECT_FALSE(QFile::exists(local.file(QStringLiteral("A.TXT"))));

    // An empty remote folder means the current one, still docs from the calls before, so A.TXT
    // comes and NOTE.MD, missing ".txt", does not.
    ASSERT_TRUE(ftp->FTPGetAll(local.path(), QStringLiteral(".txt"), {}, error));
    EXPECT_EQ(TestFolder::read(local.file(QStringLiteral("A.TXT"))), "alpha");
    EXPECT_FALSE(QFile::exists(local.file(QStringLiteral("NOTE.MD"))));

    EXPECT_FALSE(ftp->FTPGet(local.path(), QStringLiteral("NONE.TXT"), {}, error, false));
    EXPECT_EQ(ReportLines(seen(error)).value(1), QStringLiteral("Procedure: FTPGet"));
    EXPECT_FALSE(QFile::exists(local.file(QStringLiteral("NONE.TXT"))));

    remote.makeFolder(QStringLiteral("empty"));
    // A folder that exists but is empty gives the bare "No files found.", while a missing one
    // below gives a full report.
    EXPECT_FALSE(ftp->FTPGetAll(local.path(), {}, QStringLiteral("/empty"), error));
    EXPECT_EQ(error, QStringLiteral("No files found."));
    EXPECT_FALSE(ftp->FTPGetAll(local.path(), {}, QStringLiteral("/missing"), error));
    EXPECT_EQ(ReportLines(seen(error)).value(1), QStringLiteral("Procedure: FTPGetAll"));
}

TEST_F(FtpTest, SecureUploadsArriveWhole) {
    const struct {
        Security security;
        const char* scheme;
    } cases[] = {{Security::ExplicitTls, "ftpes://"}, {Security::ImplicitTls, "ftps://"}};
    // One MiB plus 17 bytes, so the last block of the transfer is a partial one.
    const QByteArray content = RandomBytes(1024 * 1024 + 17);
    local.write(QStringLiteral("big.bin"), content);
    for (const auto& c : cases) {
        // In the second case www already exists from the first, which FTPCreateRemoteFolder treats
        // as success.
        startServer(c.security);
        auto ftp = std::make_unique<FTP>();
        // Trusting the test server's own certificate authority lets the TLS handshake succeed.
        ftp->setCertificateAuthorityFile(m_server->certificateAuthorityFile());
        QString error;
        ASSERT_TRUE(ftp->FTPInit(QLatin1String(c.scheme) + QStringLiteral("127.0.0.1"),
                                 QStringLiteral("tester"), kPassword, 0, m_server->port(), {},
                                 error));
        ASSERT_TRUE(ftp->FTPCreateRemoteFolder(QStringLiteral("www"), error));
        ASSERT_TRUE(ftp->FTPChangeRemoteFolder(QStringLiteral("www"), error));
        // Three rounds over the same name check that every overwrite arrives whole, not only the
        // first.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(
                ftp->FTPPut(local.path() + QLatin1Char('/'), QStringLiteral("big.bin"), {}, error))
                << c.scheme << seen(error).toStdString();
            EXPECT_EQ(TestFolder::read(remoteFile(QStringLiteral("www/big.bin"))), content);
        }
        ftp->FTPClose();
    }
}

TEST_F(FtpTest, AnUntrustedCertificateIsRefused) {
    startServer(Security::ExplicitTls);
    // No certificate authority file is set, so the test server's certificate cannot be verified.
    auto ftp = connect(QStringLiteral("ftpes://"));
    QString error;
    EXPECT_FALSE(ftp->FTPChangeRemoteFolder(QStringLiteral("www"), error));
    EXPECT_TRUE(ReportLines(seen(error))[0].startsWith(
        QStringLiteral("Error Msg: The server's certificate is not trusted")))
        << error.toStdString();
}

// A control connection that drops after the folder was changed would come back in the login
// folder; no later command may then run there.
TEST_F(FtpTest, ALostConnectionNeverSendsFilesToTheLoginFolder) {
    startServer();
    remote.makeFolder(QStringLiteral("www"));
    const QString page = local.write(QStringLiteral("page.htm"), "<html>");
    FtpConnection::Settings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.user = QStringLiteral("tester");
    settings.password = kPassword;
    settings.port = m_server->port();
    FtpConnection connection(settings);
    ASSERT_TRUE(connection.command("CWD www").succeeded());
    connection.command("QUIT"); // the server closes the connection
    // The first try may still meet the closed connection; none may log in again and store.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_FALSE(connection.store(page, QStringLiteral("./page.htm"), {}).succeeded());
    // The connection stays marked as lost: it neither reconnects nor passes for working.
    const FtpOutcome outcome = connection.command("CWD www");
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_TRUE(outcome.info.contains(QStringLiteral("connection to the server was lost")))
        << outcome.info.toStdString();
    EXPECT_FALSE(QFile::exists(remoteFile(QStringLiteral("page.htm"))));
}

// Servers that misbehave as real ones do: each case is one mode of the test server, a command
// that meets it, and the report that must come of it.
struct MisbehaviourCase {
    const char* name;
    Mode mode;
    bool succeeds;
    const char* report; // part of the first report line, for a failure
};

// Reuses the fixture's server, client and password check for every case.
class FtpMisbehaviour : public FtpTest, public testing::WithParamInterface<MisbehaviourCase> {};

TEST_P(FtpMisbehaviour, NothingIsReportedAsDoneThatWasNot) {
    const MisbehaviourCase& c = GetParam();
    startServer(Security::Plain, c.mode);
    local.write(QStringLiteral("page.htm"), RandomBytes(10240));
    remote.makeFolder(QStringLiteral("www"));
    // A short time limit keeps the silent server's case quick; the greeting's own limit is
    // the shorter of the two.
    const std::unique_ptr<FTP> ftp = connect({}, kPassword, 3);
    QElapsedTimer clock;
    clock.start();
    QString error;
    // The && skips the put once the folder change has failed, as with mixed_cwd.
    const bool done = ftp->FTPChangeRemoteFolder(QStringLiteral("www"), error) &&
                      ftp->FTPPut(local.path() + u'/', QStringLiteral("page.htm"), {}, error);
    EXPECT_EQ(done, c.succeeds) << error.toStdString();
    // Under 10 seconds for every case, the silent one included.
    EXPECT_LT(clock.elapsed(), 10000);
    if (!c.succeeds) {
        EXPECT_TRUE(seen(error).contains(QLatin1String(c.report))) << error.toStdString();
        // Nothing landed where it did not belong: not in the login folder, not cut short.
        EXPECT_FALSE(QFileInfo::exists(remoteFile(QStringLiteral("page.htm"))));
    } else {
        EXPECT_EQ(TestFolder::read(remoteFile(QStringLiteral("www/page.htm"))),
                  TestFolder::read(local.file(QStringLiteral("page.htm"))));
    }
    ftp->FTPClose();
}

INSTANTIATE_TEST_SUITE_P(Modes, FtpMisbehaviour,
                         testing::Values(MisbehaviourCase{"silent", Mode::Silent, false,
                                                          "The server 127.0.0.1 does not answer"},
                                         MisbehaviourCase{"short_store", Mode::ShortStore, false,
                                                          "kept only 1000 of the 10240 bytes"},
                                         MisbehaviourCase{"mixed_cwd", Mode::MixedCwd, false,
                                                          "550 No such directory."},
                                         MisbehaviourCase{"no_size", Mode::NoSize, true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line break in the user name or the password is refused before any connection is made.
TEST(FtpInit, ALineBreakInTheLoginNeverReachesTheServer) {
    for (const auto& [user, password] :
         {std::pair{QStringLiteral("tester\r\nDELE index.htm"), kPassword},
          std::pair{QStringLiteral("tester"), kPassword + QStringLiteral("\nDELE index.htm")}}) {
        FTP ftp;
        QString error;
        EXPECT_FALSE(ftp.FTPInit(QStringLiteral("127.0.0.1"), user, password, 0, 21, {}, error));
        EXPECT_TRUE(error.contains("holds a line break")) << error.toStdString();
        // The second password starts with kPassword, which must not appear in the error either.
        EXPECT_FALSE(error.contains(kPassword));
    }
}

TEST(FtpInit, AnAddressThatIsNoServerNameIsRefused) {
    for (const char* address : {"", "http://example.com", "example.com/www", "user@example.com"}) {
        FTP ftp;
        QString error;
        EXPECT_FALSE(
            ftp.FTPInit(QLatin1String(address), QStringLiteral("u"), kPassword, 0, 0, {}, error))
            << address;
        const QStringList lines = ReportLines(error);
        EXPECT_EQ(lines.value(0), QStringLiteral("Error Msg: Error initializing FTP connection."));
        // The report names FTPInitError as its procedure, not FTPInit.
        EXPECT_EQ(lines.value(1), QStringLiteral("Procedure: FTPInitError"));
        EXPECT_FALSE(error.contains(kPassword));
    }
}

// Lines may end in CRLF or LF alone, empty lines are dropped, and a last line without a break is
// still a name.
TEST(FtpListing, NamesAreTheListingsLines) {
    const struct {
        QByteArray listing;
        QStringList names;
    } cases[] = {
        {"", {}},
        {"\r\n", {}},
        {"A.HTM\r\nB.GIF\r\n", {"A.HTM", "B.GIF"}},
        {"A.HTM\r\nB", {"A.HTM", "B"}},
        {"A.HTM\nB.GIF\n\r\n", {"A.HTM", "B.GIF"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNamesOfListing(c.listing), c.names) << c.listing.toStdString();
}

// One listing mixes machine (MLSD) lines, Unix long lines and Windows DIR lines; "total 12"
// becomes nothing.
TEST(FtpListing, FoldersAndFilesWithSizesAndStampsOfMachineUnixAndWindowsListings) {
    const QByteArray listing =
        "type=dir;modify=20261216095138; img\r\n"
        "modify=20261216095138;perm=radfwMT;size=6;type=file;unique=fe0; f x.txt\r\n"
        "drwxr-xr-x   2 root     root         4096 Dec 16 09:51 css\r\n"
        "-rw-r--r--   1 root     root        30720 Dec 16 09:51 index.htm\r\n"
        "-rw-r--r--   1 root     root           12 Jan  3  2025 old.htm\r\n"
        "lrwxrwxrwx   1 root     root            9 Dec 16 09:51 link -> index.htm\r\n"
        "type=OS.unix=slink:;size=15;modify=20261216214652; shared\r\n"
        "type=OS.unix=symlink;size=15;modify=20261216214652; theme\r\n"
        "12-16-26  09:51AM       <DIR>          pictures\r\n"
        "12-16-26  09:52PM                 1234 iis page.htm\r\n"
        "12-16-2026  21:53                   77 iis4.gif\r\n"
        "total 12\r\n"
        // A server whose machine listing follows links: its LIST, read after, shows the link.
        "type=dir;modify=20261216095138; store\r\n"
        "lrwxrwxrwx   1 root     root            9 Dec 16 09:51 store -> ../store\r\n";
    const FolderListing read = ReadFolderListing(listing);
    // "store" is a folder in the machine line but a link in the Unix line after it, and it ends up
    // among the links only.
    EXPECT_EQ(read.folders, (QSet<QString>{"img", "css", "pictures"}));
    // Links come from Unix lines starting with 'l', whose name stops before " -> ", and from the
    // machine types OS.unix=slink and OS.unix=symlink.
    EXPECT_EQ(read.links, (QSet<QString>{"link", "shared", "theme", "store"}));
    // Whole-minute stamps are marked: a change within the minute keeps them.
    EXPECT_EQ(read.files,
              (QHash<QString, ListedFile>{{"f x.txt", {6, "20261216095138", false}},
                                          {"index.htm", {30720, "Dec 16 09:51", true}},
                                          {"old.htm", {12, "Jan 3 2025", true}},
                                          {"iis page.htm", {1234, "12-16-26 09:52PM", true}},
                                          {"iis4.gif", {77, "12-16-2026 21:53", true}}}));
    // The check ignores case and covers links too ("Shared" finds the link "shared"), but it is no
    // prefix match: "index.html" is not found.
    EXPECT_TRUE(read.holdsAnyCase("INDEX.HTM"));
    EXPECT_TRUE(read.holdsAnyCase("Shared"));
    EXPECT_FALSE(read.holdsAnyCase("index.html"));
}

// No name a server lists may lead out of the folder it lists, whatever the server means by it.
TEST(FtpListing, NamesThatLeadOutOfTheFolderAreLeftOut) {
    const QByteArray listing = "type=file;size=1; ..\r\n"
                               "type=file;size=1; ../up.htm\r\n"
                               "-rw-r--r-- 1 o g 1 Dec 16 09:51 /etc/passwd\r\n"
                               "12-16-26  09:51AM  1 ..\\win.htm\r\n"
                               "drwxr-xr-x 2 o g 4096 Dec 16 09:51 ..\r\n"
                               "type=dir; sub/../..\r\n"
                               "type=file;size=1; ...\r\n";
    const FolderListing read = ReadFolderListing(listing);
    // Only "..." stays: "..", "../up.htm", "/etc/passwd", "..\win.htm", the ".." folder and
    // "sub/../.." are all left out.
    EXPECT_EQ(read.files.keys(), QStringList{"..."});
    EXPECT_TRUE(read.folders.isEmpty());
}

// Found by the listing fuzz target: a Unix line whose file name holds "; " after facts such as
// "type=file;size=99" must not be read as a machine (MLSD) line under another name and size.
TEST(FtpListing, AUnixLineIsReadAsUnixWhateverItsNameHolds) {
    const QByteArray line =
        "-rw-r--r--   1 owner group 7 Dec 16 09:51 a;type=file;size=99; index.htm\r\n";
    // The Unix size 7 wins over the "size=99" fact inside the name.
    EXPECT_EQ(ReadFolderListing(line).files,
              (QHash<QString, ListedFile>{
                  {"a;type=file;size=99; index.htm", {7, "Dec 16 09:51", true}}}));
}

// lastCode is the code of the line that ended the reply, and replyOpen tells whether a multi-line
// reply is still unended. A line with no code, such as "hello", gives 0 and leaves no reply open.
TEST(FtpReply, ItsCodeIsItsLastLinesCode) {
    const struct {
        const char* label;
        QList<QByteArray> lines;
        int code;
        bool open;
    } cases[] = {
        {"one line", {"250 CWD ok.\r\n"}, 250, false},
        {"several lines",
         {"230-Welcome\r\n", " to the host\r\n", "230 Logged in.\r\n"},
         230,
         false},
        {"refusal after a hopeful start",
         {"250-CWD ok\r\n", "550 No such directory.\r\n"},
         550,
         false},
        {"a code inside, not at the end", {"211-Features:\r\n", "211-x\r\n", " MLSD\r\n"}, 0, true},
        {"never ended", {"250-CWD ok\r\n"}, 0, true},
        {"no code at all", {"hello\r\n"}, 0, false},
    };
    for (const auto& c : cases) {
        FtpReplyReader reader;
        for (const QByteArray& line : c.lines)
            reader.takeLine(line);
        EXPECT_EQ(reader.lastCode(), c.code) << c.label;
        EXPECT_EQ(reader.replyOpen(), c.open) << c.label;
    }
}

TEST(FtpReply, ControlCharactersFromTheServerAreShownNotObeyed) {
    FtpReplyReader reader;
    reader.takeLine("550 \x1b[2J\x1b]0;owned\x07 refused\r\n");
    // The trailing CRLF is dropped, and each control byte is stored as a backslash, "x" and two
    // hex digits.
    EXPECT_EQ(reader.replies().value(0), "550 \\x1b[2J\\x1b]0;owned\\x07 refused");
}

} // namespace
} // namespace kestrova::test
