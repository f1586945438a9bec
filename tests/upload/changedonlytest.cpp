/*
 * Tests kestrova-cli's upload with --changed-only and --delete against an FTP test server that
 * each test starts itself. The ChangedOnly fixture builds the command line from its address,
 * security and server fields. It runs the CLI with the password, and it finds the publish record
 * that the CLI keeps for one server, user and remote folder. Tests set security and address before
 * calling startServer or arguments, because arguments reads those fields and not the server's own
 * options.
 */
#include "storage/atomicfile.h"
#include "storage/datafolders.h"
#include "tests/support/ftpserver.h"
#include "tests/support/waitfor.h"
#include "tests/upload/changedround.h"
#include "upload/publishrecord.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QProcess>
#include <QThread>

namespace kestrova {
namespace {

using test::CliRun;
using test::FtpTestServer;
using test::PlanLines;
using test::TestFolder;
using test::TreeContents;

// The server and the CLI share this password, so every login in these tests succeeds.
const QString kPassword = QStringLiteral("changed-Pa55word");

class ChangedOnly : public testing::Test, protected test::UploadPlaces {
protected:
    void startServer(FtpTestServer::Security security = FtpTestServer::Security::Plain,
                     FtpTestServer::Mode mode = FtpTestServer::Mode::Normal) {
        // Assigning to server destroys the previous test server object, if there is one. A failing
        // ASSERT ends only this helper, so callers go on after a failed start.
        server = serveRoot(kPassword, security, mode);
        ASSERT_TRUE(server->isRunning());
    }

    QStringList arguments(const QStringList& more) const {
        QStringList all{
            "upload", "--server", address,        "--port", QString::number(server->port()),
            "--user", "tester",   "--remote-dir", "www"};
        // This reads the field, not the server, so --cacert is added only after a test has set
        // security. In the explicit TLS case, "--cacert <authority file>" is added.
        if (security != FtpTestServer::Security::Plain)
            all += QStringList{"--cacert", server->certificateAuthorityFile()};
        return all + more;
    }

    CliRun upload(const QStringList& more) const {
        return test::RunCli(arguments(more), kPassword);
    }

    // Where kestrova-cli keeps its record of what it published to www on this server.
    QString recordFile() const {
        // The record is keyed by address, port, user and "/www", with a leading slash, although
        // --remote-dir is given as "www".
        return PublishRecord::load(
                   DataFolders::ofUser().dataFilePath(QStringLiteral(":published")),
                   {address, server->port(), QStringLiteral("tester"), QStringLiteral("/www")})
            .filePath();
    }

    QString address = QStringLiteral("127.0.0.1");
    FtpTestServer::Security security = FtpTestServer::Security::Plain;
    std::unique_ptr<FtpTestServer> server;
};

// Over plain FTP (read through STAT), FTPS, and a server that lists with LIST alone.
TEST_F(ChangedOnly, SendsWhatChangedAndRemovesOnlyInTheMirroredFolders) {
    const struct {
        const char* label;
        FtpTestServer::Security security;
        FtpTestServer::Mode mode;
        QString address;
    } cases[] = {
        {"plain", FtpTestServer::Security::Plain, FtpTestServer::Mode::Normal, "127.0.0.1"},
        {"explicit TLS", FtpTestServer::Security::ExplicitTls, FtpTestServer::Mode::Normal,
         "ftpes://127.0.0.1"},
        {"LIST alone", FtpTestServer::Security::Plain, FtpTestServer::Mode::ListOnly, "127.0.0.1"},
    };
    // Both trees are wiped and remade for each case. The start files are written before the server
    // starts, because the server must find them at its start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(serverRoot.path()).removeRecursively();
        QDir(local.path()).removeRecursively();
        QDir().mkpath(serverRoot.path());
        QDir().mkpath(local.path());
        security = c.security;
        address = c.address;
        test::WriteChangedOnlyStart(*this);
        // This replaces the previous case's server, so each round meets a fresh one.
        startServer(c.security, c.mode);
        test::CheckChangedOnlyRound(*this,
                                    [this](const QStringList& more) { return upload(more); });
    }
}

// A file row goes into the remote folder without mirroring it: nothing there is removed. Nor is a
// file whose name differs from a local one only in case: on a server that does not tell them
// apart it is the file just sent.
TEST_F(ChangedOnly, DeleteLeavesWhatNoLocalFolderMirrorsOrMayBeTheFileSent) {
    writeSite();
    startServer();
    serverRoot.write(QStringLiteral("www/other.htm"), "someone else's");
    // A single file is sent into www, but www is not mirrored, so other.htm survives.
    const CliRun fileRow = upload({"--delete", local.file("single.txt")});
    ASSERT_EQ(fileRow.status, 0) << fileRow.err.toStdString();
    EXPECT_EQ(PlanLines(fileRow.out), QStringList{"send single.txt"});
    EXPECT_EQ(serverTree("www"), (QStringList{"other.htm", "single.txt"}));

    // This differs from the local css/d.css only in case, so it must be neither deleted nor
    // planned.
    serverRoot.write(QStringLiteral("www/css/D.CSS"), "p{}");
    const CliRun folder = upload({"--delete", local.file("site")});
    ASSERT_EQ(folder.status, 0) << folder.err.toStdString();
    // Uploading the whole site folder makes www a mirror, so other.htm is now deleted.
    EXPECT_TRUE(PlanLines(folder.out).filter("delete").contains("delete other.htm"));
    EXPECT_FALSE(PlanLines(folder.out).join(' ').contains("D.CSS")) << folder.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(serverRoot.file("www/css/D.CSS")));
}

TEST_F(ChangedOnly, ADryRunIntoAMissingRemoteFolderMakesNothing) {
    writeSite();
    startServer();
    const CliRun run =
        test::RunCli(arguments({"--dry-run", "--delete", local.file("site")}), kPassword);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // All four site files are planned, even though www does not exist.
    EXPECT_EQ(PlanLines(run.out),
              (QStringList{"send a.htm", "send b.gif", "send css/d.css", "send img/c.gif"}));
    EXPECT_TRUE(run.out.contains("The remote folder www is not there yet"))
        << run.out.toStdString();
    EXPECT_TRUE(serverTree().isEmpty());
}

// A record that cannot be trusted costs files sent again, never a file left out, and is rebuilt.
TEST_F(ChangedOnly, ARecordMissingDamagedOrOfAnotherServerIsRebuilt) {
    writeSite();
    startServer();
    const QString site = local.file(QStringLiteral("site"));
    ASSERT_EQ(upload({"--changed-only", site}).status, 0);
    const QByteArray record = TestFolder::read(recordFile());
    ASSERT_TRUE(record.contains("a.htm")) << record.toStdString();
    QByteArray otherServer = record;
    // Replacing the port number text with 21 makes the record name a different server.
    otherServer.replace(QByteArray::number(server->port()), "21");
    QByteArray climbing = record;
    // This makes an entry point outside the site folder with "../".
    climbing.replace("\"a.htm\"", "\"../a.htm\"");
    const struct {
        const char* label;
        // An empty optional makes the loop remove the record file instead of writing it.
        std::optional<QByteArray> bytes; // none: no record
    } cases[] = {
        {"missing", std::nullopt},
        {"cut short", record.left(record.size() / 2)},
        {"not a record", "\x01\x02garbage"},
        {"of another server", otherServer},
        {"naming a file outside the folder", climbing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.bytes)
            ASSERT_TRUE(WriteFileAtomically(recordFile(), *c.bytes));
        else
            QFile::remove(recordFile());
        const CliRun resend = upload({"--changed-only", site});
        ASSERT_EQ(resend.status, 0) << resend.err.toStdString();
        // All four site files go again: a.htm, b.gif, css/d.css and img/c.gif.
        EXPECT_EQ(PlanLines(resend.out).size(), 4) << resend.out.toStdString();
        // An empty plan on the following run shows that the record was rebuilt.
        const CliRun after = upload({"--changed-only", site});
        EXPECT_EQ(PlanLines(after.out), QStringList()) << after.out.toStdString();
    }
}

// A stopped upload records what arrived; the next run sends the rest and the trees are equal.
TEST_F(ChangedOnly, AnInterruptedUploadIsCompletedByTheNextRun) {
    writeSite();
    // 2 << 20 gives 2 MiB, large enough that the slow store is still running when the signal
    // comes.
    local.write(QStringLiteral("site/big.bin"), QByteArray(2 << 20, 'b'));
    startServer(FtpTestServer::Security::Plain, FtpTestServer::Mode::SlowStore);
    const QString site = local.file(QStringLiteral("site"));
    QProcess process;
    // The process is started directly rather than through RunCli, so the password has to be put
    // into its environment here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESTROVA_FTP_PASSWORD"), kPassword);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KESTROVA_CLI),
                  arguments({"--changed-only", "--connections", "1", site}));
    // The test waits until big.bin has begun to arrive, so the stop falls in the middle of it.
    ASSERT_TRUE(
        test::waitFor([&] { return QFileInfo(serverRoot.file("www/big.bin")).size() > 0; }));
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(10000));
    // 130 is 128 plus the signal number of SIGINT.
    EXPECT_EQ(process.exitCode(), 130);

    const CliRun next = upload({"--changed-only", site});
    ASSERT_EQ(next.status, 0) << next.err.toStdString();
    // big.bin was only partly stored, so it goes again along with the two files not yet reached.
    EXPECT_EQ(PlanLines(next.out),
              (QStringList{"send big.bin", "send css/d.css", "send img/c.gif"}))
        << "a.htm and b.gif arrived before the stop";
    EXPECT_EQ(TreeContents(serverRoot.file("www")), TreeContents(site));
}

// A file edited during the upload, after the upload began, is recorded by the bytes the server
// got: once the edit is undone, the next upload of changed files sends it again.
TEST_F(ChangedOnly, AFileEditedDuringTheUploadIsRecordedAsItWasSent) {
    // The original and the edit have the same size, so size alone cannot reveal the change.
    const QByteArray original(8192, 'o');
    local.write(QStringLiteral("site/page.htm"), original);
    // Replies a distant 300 ms away: the file is edited while the upload logs in.
    server = std::make_unique<FtpTestServer>(
        serverRoot.path(),
        FtpTestServer::Options{QStringLiteral("tester"), kPassword, FtpTestServer::Security::Plain,
                               FtpTestServer::Mode::Normal, 300});
    ASSERT_TRUE(server->isRunning());
    const QString site = local.file(QStringLiteral("site"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESTROVA_FTP_PASSWORD"), kPassword);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KESTROVA_CLI), arguments({"--changed-only", site}));
    ASSERT_TRUE(process.waitForStarted());
    // After 500 ms the client is still busy with the slowed login, so the edit lands before
    // page.htm is read.
    QThread::msleep(500);
    local.write(QStringLiteral("site/page.htm"), QByteArray(8192, 'e'));
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The server holds the edited bytes, so the first run sent the file as it was after the edit.
    ASSERT_EQ(TestFolder::read(serverRoot.file("www/page.htm")), QByteArray(8192, 'e'));

    local.write(QStringLiteral("site/page.htm"), original); // the edit undone
    const CliRun next = upload({"--changed-only", site});
    ASSERT_EQ(next.status, 0) << next.err.toStdString();
    // Restoring the original content counts as a change against what was recorded, so page.htm is
    // planned again.
    EXPECT_EQ(PlanLines(next.out), QStringList{"send page.htm"}) << next.out.toStdString();
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/page.htm")), original);
}

} // namespace
} // namespace kestrova
