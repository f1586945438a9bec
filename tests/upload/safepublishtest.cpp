// Publishing never destroys a live site, on every kind of server the engine speaks to and the
// ways hosts configure them: renames refused, renames over a file refused, letter case ignored,
// dot-files hidden from listings, listings refused, no SIZE command. For each, a live site on the
// server, then an upload; the dry run's plan against what the real run does; and a series of stops
// at random moments (Ctrl+C and kill -9), after each of which every live file holds its old bytes
// or its whole new ones and the next plain run makes the server equal to the disk.
#include "tests/support/davserver.h"
#include "tests/support/ftpserver.h"
#include "tests/support/realftpserver.h"
#include "tests/support/sshserver.h"
#include "tests/support/systemuser.h"
#include "tests/upload/clirun.h"
#include "tests/upload/uploadfixture.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <unistd.h>

namespace kestrova {
namespace {

using test::CliRun;
using test::DavTestServer;
using test::FtpTestServer;
using test::RealFtpServer;
using test::SshTestServer;
using test::TestFolder;
using Mode = FtpTestServer::Mode;

struct ServerKind {
    enum class Family { Fixture, Real, Ssh, Dav };
    const char* name;
    Family family;
    Mode mode = Mode::Normal;
    RealFtpServer::Kind real = RealFtpServer::Kind::Vsftpd;
    bool refuseRenames = false;
    DavTestServer::Kind dav = DavTestServer::Kind::Apache;
    // Whether the server renames nothing, so that live files are written over in place.
    bool writesInPlace() const { return refuseRenames || mode == Mode::NoRename; }
};

void PrintTo(const ServerKind& kind, std::ostream* out) {
    *out << kind.name;
}

using Family = ServerKind::Family;
const ServerKind kKinds[] = {
    {"fixture", Family::Fixture},
    {"fixture_no_rename", Family::Fixture, Mode::NoRename},
    {"fixture_no_rename_over", Family::Fixture, Mode::NoRenameOver},
    {"fixture_case_insensitive", Family::Fixture, Mode::CaseInsensitive},
    {"fixture_hidden_dot_files", Family::Fixture, Mode::HiddenDotFiles},
    {"fixture_no_listing", Family::Fixture, Mode::NoListing},
    {"fixture_no_size", Family::Fixture, Mode::NoSize},
    {"vsftpd", Family::Real, Mode::Normal, RealFtpServer::Kind::Vsftpd},
    {"vsftpd_no_rename", Family::Real, Mode::Normal, RealFtpServer::Kind::Vsftpd, true},
    {"proftpd", Family::Real, Mode::Normal, RealFtpServer::Kind::ProFtpd},
    {"proftpd_no_rename", Family::Real, Mode::Normal, RealFtpServer::Kind::ProFtpd, true},
    {"pureftpd", Family::Real, Mode::Normal, RealFtpServer::Kind::PureFtpd},
    {"pureftpd_no_rename", Family::Real, Mode::Normal, RealFtpServer::Kind::PureFtpd, true},
    {"sftp", Family::Ssh},
    {"sftp_no_rename", Family::Ssh, Mode::Normal, RealFtpServer::Kind::Vsftpd, true},
    {"apache_dav", Family::Dav, Mode::Normal, {}, false, DavTestServer::Kind::Apache},
    {"apache_dav_no_move", Family::Dav, Mode::Normal, {}, true, DavTestServer::Kind::Apache},
    {"nginx_dav", Family::Dav, Mode::Normal, {}, false, DavTestServer::Kind::Nginx},
    {"nginx_dav_no_move", Family::Dav, Mode::Normal, {}, true, DavTestServer::Kind::Nginx},
    {"rclone_dav", Family::Dav, Mode::Normal, {}, false, DavTestServer::Kind::Rclone},
};

const QByteArray kFixturePassword = "secret";

QByteArray RandomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          size / qsizetype(sizeof(quint32)));
    return bytes;
}

// A name this program gives a file for a moment.
bool IsOurs(const QString& path) {
    const QString name = path.section(u'/', -1);
    return name.startsWith(u'.') &&
           (name.endsWith(".kestrova-part") || name.endsWith(".kestrova-old"));
}

class SafePublish : public testing::TestWithParam<ServerKind>, protected test::UploadPlaces {
protected:
    void SetUp() override {
        const ServerKind& kind = GetParam();
        if (kind.family == Family::Real && !RealFtpServer::isInstalled(kind.real))
            GTEST_SKIP() << "the server is not unpacked: run scripts/install-deps";
        if (kind.family == Family::Dav && !DavTestServer::isInstalled(kind.dav))
            GTEST_SKIP() << "the server is not installed: run scripts/install-deps";
        // As root, the WebDAV server runs as the login, which must own what the test writes.
        if (kind.family == Family::Real || (kind.family == Family::Dav && ::geteuid() == 0)) {
            QString whyNot;
            login = test::PrepareSystemTestUser(&whyNot);
            if (!login)
                GTEST_SKIP() << whyNot.toStdString();
        }
        if (kind.family == Family::Ssh) {
            key = test::MakeKeyPair(keys.path(), QStringLiteral("id"));
            ssh = std::make_unique<SshTestServer>(
                QStringList{key + ".pub"}, false, QStringList{"ed25519"},
                kind.refuseRenames ? "rename,posix-rename" : QString());
            ASSERT_TRUE(ssh->isRunning());
        }
    }

    void start() {
        const ServerKind& kind = GetParam();
        giveToLogin();
        if (kind.family == Family::Fixture)
            fixture = serveRoot(QString::fromLatin1(kFixturePassword),
                                FtpTestServer::Security::Plain, kind.mode);
        else if (kind.family == Family::Real)
            real = std::make_unique<RealFtpServer>(
                serverRoot.path(), *login,
                RealFtpServer::Options{kind.real, FtpTestServer::Security::Plain, 0,
                                       kind.refuseRenames});
        else if (kind.family == Family::Dav)
            dav = std::make_unique<DavTestServer>(
                serverRoot.path(), DavTestServer::Options{kind.dav, true, kind.refuseRenames});
        ASSERT_TRUE(kind.family != Family::Real || real->isRunning());
        ASSERT_TRUE(kind.family != Family::Dav || dav->isRunning());
    }

    // The server's files must be the login's, as a host's account owns its web folder.
    void giveToLogin() const {
        if (!login)
            return;
        const auto give = [this](const QString& path) {
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), login->uid, login->gid), 0);
        };
        give(serverRoot.path());
        QDirIterator it(serverRoot.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            give(it.next());
    }

    QStringList arguments(const QStringList& options) const {
        const ServerKind& kind = GetParam();
        QStringList arguments{"upload"};
        if (kind.family == Family::Ssh)
            arguments << "--server"
                      << "sftp://127.0.0.1"
                      << "--port" << QString::number(ssh->port()) << "--user"
                      << qEnvironmentVariable("USER", QStringLiteral("root")) << "--identity" << key
                      << "--hostkey" << ssh->hostKeyFingerprint() << "--remote-dir"
                      << serverRoot.file("www");
        else if (kind.family == Family::Dav)
            arguments << "--server" << dav->address() << "--cacert"
                      << dav->certificateAuthorityFile() << "--user" << dav->user()
                      << "--remote-dir"
                      << "www";
        else
            arguments << "--server"
                      << "127.0.0.1"
                      << "--port" << QString::number(fixture ? fixture->port() : real->port())
                      << "--user" << (fixture ? QStringLiteral("tester") : login->name)
                      << "--remote-dir"
                      << "www";
        return arguments << options << "--" << local.file("site");
    }

    std::optional<QString> password() const {
        if (dav)
            return dav->password();
        if (fixture)
            return QString::fromLatin1(kFixturePassword);
        if (login)
            return login->password;
        return std::nullopt;
    }

    CliRun send(const QStringList& options = {}) const {
        return test::RunCli(arguments(options), password());
    }

    // The kestrova-cli upload, ended after `delay` ms by `signal` (or let finish).
    CliRun sendStopped(int signal, int delay) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (password())
            environment.insert(QStringLiteral("KESTROVA_FTP_PASSWORD"), *password());
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral(KESTROVA_CLI), arguments({}));
        process.waitForStarted();
        if (!process.waitForFinished(delay))
            ::kill(pid_t(process.processId()), signal);
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The server tree without our own leftovers, and the leftovers alone.
    // Apache receives a PUT into a temporary file of its own, which it removes once it sees that
    // a killed upload's connection is gone: no live file.
    QMap<QString, QByteArray> live() const {
        QMap<QString, QByteArray> files = test::TreeContents(serverRoot.file("www"));
        for (auto it = files.begin(); it != files.end();)
            it = IsOurs(it.key()) || it.key().section(u'/', -1).startsWith(".davfs.tmp")
                     ? files.erase(it)
                     : std::next(it);
        return files;
    }
    QStringList leftovers() const {
        QStringList ours;
        for (const QString& path : test::TreeContents(serverRoot.file("www")).keys())
            if (IsOurs(path))
                ours.append(path);
        return ours;
    }

    std::optional<test::SystemTestUser> login;
    std::unique_ptr<FtpTestServer> fixture;
    std::unique_ptr<RealFtpServer> real;
    TestFolder keys;
    QString key;
    std::unique_ptr<SshTestServer> ssh;
    std::unique_ptr<DavTestServer> dav;
};

// A live site, and a new one that changes every file, adds one and names a hidden one.
struct Site {
    QMap<QString, QByteArray> old, fresh;
};

Site WriteSites(const test::UploadPlaces& places, qsizetype pageSize) {
    Site site;
    site.old = {{"index.htm", RandomBytes(pageSize)},
                {".htaccess", "Require all denied\n"},
                {"img/shot.png", "old picture"}};
    site.fresh = {{"index.htm", RandomBytes(pageSize + 1000)},
                  {".htaccess", "Require all granted\n"},
                  {"img/shot.png", "new picture, longer"},
                  {"img/new.png", "added"}};
    for (auto it = site.old.cbegin(); it != site.old.cend(); ++it)
        places.serverRoot.write("www/" + it.key(), it.value());
    for (auto it = site.fresh.cbegin(); it != site.fresh.cend(); ++it)
        places.local.write("site/" + it.key(), it.value());
    return site;
}

TEST_P(SafePublish, ReplacesTheLiveSiteWholeAndLeavesNothingElse) {
    const Site site = WriteSites(*this, 300 * 1024);
    start();
    const CliRun run = send();
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(test::TreeContents(serverRoot.file("www")), site.fresh);
    EXPECT_EQ(run.err.contains("written over in place"), GetParam().writesInPlace())
        << run.err.toStdString();
}

// The plan comes from the server as it was: a dry run prints it, and the real run does exactly
// that. Nothing is removed in a folder reached through a link, or past a letter case difference.
TEST_P(SafePublish, TheRealRunDoesWhatTheDryRunShowedAndNeverDeletesThroughALink) {
    WriteSites(*this, 1000);
    serverRoot.write("www/gone.htm", "gone locally");
    serverRoot.write("www/img/gone.png", "gone locally");
    serverRoot.write("store/private.txt", "outside the remote folder");
    // WebDAV has no links: Apache leaves them out of its listings and writes through them, as an
    // FTP server shows them; nginx lists a linked folder as a folder of its own, and rclone
    // neither lists nor follows links, so no client can tell a link there.
    const bool links =
        GetParam().family != Family::Dav || GetParam().dav == DavTestServer::Kind::Apache;
    if (links) {
        ASSERT_TRUE(QFile::link("../store", serverRoot.file("www/shared")));
        local.write("site/shared/theme.css", "css");
    }
    serverRoot.write("www/images/kept.png", "a case-only difference");
    local.write("site/Images/other.png", "other");
    start();
    const auto actions = [](const QString& output) {
        QStringList lines;
        for (const QString& line : output.split(u'\n'))
            if (line.startsWith("send ") || line.startsWith("delete "))
                lines.append(line);
        lines.sort();
        return lines;
    };
    const CliRun dry = send({"--delete", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err.toStdString();
    const CliRun done = send({"--delete"});
    ASSERT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_EQ(actions(done.out), actions(dry.out)) << dry.out.toStdString();
    // A server that lists nothing gives no proof that a file is gone.
    EXPECT_EQ(actions(done.out).contains("delete img/gone.png"), GetParam().mode != Mode::NoListing)
        << done.out.toStdString();
    EXPECT_EQ(TestFolder::read(serverRoot.file("store/private.txt")), "outside the remote folder");
    if (links) {
        EXPECT_EQ(TestFolder::read(serverRoot.file("store/theme.css")), "css");
        EXPECT_TRUE(QFileInfo(serverRoot.file("www/shared")).isSymLink());
    }
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/images/kept.png")), "a case-only difference");
}

// Stops at random moments, by Ctrl+C and by kill -9: every live file holds its old bytes or its
// whole new ones; only where the server renames nothing may a file be incomplete, and then the
// stop's report names it. The next plain run makes the server equal to the disk.
TEST_P(SafePublish, StopsAtRandomMomentsNeverLeaveALiveFileHalfWritten) {
    const Site site = WriteSites(*this, 8 * 1024 * 1024);
    start();
    const ServerKind& kind = GetParam();
    constexpr int kStops = 8;
    for (int round = 0; round < kStops; ++round) {
        // Back to the live site, whatever the last round left.
        for (auto it = site.old.cbegin(); it != site.old.cend(); ++it)
            serverRoot.write("www/" + it.key(), it.value());
        QFile::remove(serverRoot.file("www/img/new.png"));
        for (const QString& ours : leftovers())
            QFile::remove(serverRoot.file("www/" + ours));
        giveToLogin();
        const int signal = round % 4 == 3 ? SIGKILL : SIGINT;
        const int delay = QRandomGenerator::global()->bounded(20, 400);
        const CliRun stopped = sendStopped(signal, delay);
        SCOPED_TRACE(QStringLiteral("round %1: %2 after %3 ms")
                         .arg(round)
                         .arg(signal == SIGKILL ? "kill -9" : "Ctrl+C")
                         .arg(delay)
                         .toStdString());
        // A WebDAV server carries out a request it received whole after the client is gone, and
        // Apache's MOVE removes the file it replaces an instant before its rename: the server
        // is read once that has settled.
        if (kind.family == Family::Dav)
            QThread::msleep(300);
        const QMap<QString, QByteArray> now = live();
        for (auto it = site.old.cbegin(); it != site.old.cend(); ++it) {
            const QByteArray held = now.value(it.key());
            const bool whole = held == it.value() || held == site.fresh.value(it.key());
            if (whole)
                continue;
            // Written in place, and either named by the stop's report or killed outright.
            EXPECT_TRUE(kind.writesInPlace()) << it.key().toStdString() << " was damaged";
            if (signal == SIGINT) {
                EXPECT_TRUE(stopped.err.contains(it.key())) << stopped.err.toStdString();
            }
        }
        for (const QString& path : now.keys())
            EXPECT_TRUE(site.fresh.contains(path)) << path.toStdString() << " is left over";
        if (signal == SIGINT && stopped.status == 130) {
            EXPECT_EQ(leftovers(), QStringList()) << stopped.out.toStdString();
        }
    }
    const CliRun plain = send();
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_EQ(live(), site.fresh);
    if (kind.mode != Mode::HiddenDotFiles && kind.mode != Mode::NoListing) {
        EXPECT_EQ(leftovers(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, SafePublish, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<ServerKind>& info) {
                             return std::string(info.param.name);
                         });

// A server without SIZE that keeps only part of a file and says all went well: the new page
// never takes the live one's place.
TEST(SafePublishCutShort, ACutShortReplacementNeverGoesLive) {
    test::UploadPlaces places;
    const QByteArray old = "the live page";
    places.serverRoot.write("www/index.htm", old);
    places.local.write("site/index.htm", RandomBytes(50000));
    const auto server = places.serveRoot(QString::fromLatin1(kFixturePassword),
                                         FtpTestServer::Security::Plain, Mode::ShortStoreNoSize);
    const CliRun run =
        test::RunCli({"upload", "--server", "127.0.0.1", "--port", QString::number(server->port()),
                      "--user", "tester", "--remote-dir", "www", "--", places.local.file("site")},
                     QString::fromLatin1(kFixturePassword));
    EXPECT_EQ(run.status, 2) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("kept only 1000 of the 50000 bytes")) << run.err.toStdString();
    EXPECT_EQ(places.serverTree("www"), QStringList{"index.htm"});
    EXPECT_EQ(TestFolder::read(places.serverRoot.file("www/index.htm")), old);
}

} // namespace
} // namespace kestrova
