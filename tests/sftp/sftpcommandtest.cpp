/*
 * Runs the command-line upload over SFTP against a local SSH test server and checks the exit
 * status and output of each run. The fixture writes the site and makes two ed25519 client key
 * pairs, one plain and one locked with a passphrase. It then starts the server with both public
 * keys. cli() builds the fixed part of the command line (server, port, user, remote folder www),
 * adds the options each test gives, and points HOME at a test folder. Each run's
 * ~/.ssh/known_hosts is therefore one the test writes.
 */
#include "tests/support/sshserver.h"
#include "tests/support/testfiles.h"
#include "tests/upload/changedround.h"
#include "tests/upload/clirun.h"
#include "tests/upload/uploadfixture.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using test::SshTestServer;
using test::TestFolder;

// The passphrase of `lockedKey`. The passphrase test also checks that this string never shows up
// in the command's output.
const QString kPassphrase = QStringLiteral("key-Pa55phrase");

// kestrova-cli upload over SFTP, run as a user would, with standard input that is no terminal.
class SftpCommand : public testing::Test, protected test::UploadPlaces {
protected:
    SftpCommand() {
        writeSite();
        plainKey = test::MakeKeyPair(keys.path(), QStringLiteral("plain"));
        lockedKey = test::MakeKeyPair(keys.path(), QStringLiteral("locked"),
                                      QStringLiteral("ed25519"), kPassphrase);
        server =
            std::make_unique<SshTestServer>(QStringList{plainKey + ".pub", lockedKey + ".pub"});
        EXPECT_TRUE(server->isRunning());
    }

    test::CliRun cli(const QStringList& options, QProcessEnvironment extra = {}) const {
        // `extra` starts empty unless a test passes variables, such as KESTROVA_KEY_PASSPHRASE;
        // HOME is always added to it.
        extra.insert(QStringLiteral("HOME"), home.path()); // its ~/.ssh/known_hosts
        // The user is $USER, or "root" when that is unset. The caller's options come after the
        // fixed ones, so its --hostkey, --identity and paths end the command line.
        return test::RunCli(QStringList{"upload", "--server", "sftp://127.0.0.1", "--port",
                                        QString::number(server->port()), "--user",
                                        qEnvironmentVariable("USER", QStringLiteral("root")),
                                        "--remote-dir", serverRoot.file("www")} +
                                options,
                            std::nullopt, extra);
    }

    TestFolder home, keys, project, web;
    QString plainKey, lockedKey;
    std::unique_ptr<SshTestServer> server;
};

TEST_F(SftpCommand, SendsOnlyToAServerWhoseKeyIsKnownOrPinned) {
    // The fingerprint of a fresh key the server does not hold, used as a wrong pin.
    const QString other = test::FingerprintOf(test::MakeKeyPair(keys.path(), "other") + ".pub");
    // Status 0 means the files were sent; status 2 means the server's key was refused and nothing
    // was sent.
    const struct {
        const char* name;
        QStringList hostKey;
        QByteArray knownHosts;
        int status;
    } cases[] = {
        {"the pinned key", {"--hostkey", server->hostKeyFingerprint()}, {}, 0},
        {"a key in ~/.ssh/known_hosts", {}, server->knownHostsLine().toUtf8(), 0},
        {"a key other than the pinned one", {"--hostkey", other}, {}, 2},
        {"a key not known", {}, {}, 2},
    };
    // A generated page with every file it needs, and a folder tree.
    const QString page = web.file(QStringLiteral("index.htm"));
    // Writes the page and the dependency list `page + ".files"`, which each case uploads together
    // with the site folder.
    test::GeneratePage(project, page);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // known_hosts is rewritten for every case. An empty array clears it, so a line from the
        // case before does not carry over.
        home.write(QStringLiteral(".ssh/known_hosts"), c.knownHosts);
        const test::CliRun run = cli(
            c.hostKey + QStringList{"--identity", plainKey, page + ".files", local.file("site")});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        if (c.status == 0) {
            EXPECT_EQ(serverTree("www"),
                      (QStringList{"Blue_style.css", "a.htm", "b.gif", "css/", "css/d.css", "img/",
                                   "img/c.gif", "index.htm", "shot.png"}));
            EXPECT_EQ(TestFolder::read(serverRoot.file("www/index.htm")), TestFolder::read(page));
            EXPECT_TRUE(run.out.endsWith("Upload Over\n"));
        } else {
            EXPECT_TRUE(serverTree().isEmpty());
            // A refusal names the fingerprint the server actually showed.
            EXPECT_TRUE(run.err.contains(server->hostKeyFingerprint())) << run.err.toStdString();
        }
        QDir(serverRoot.file("www")).removeRecursively();
    }
}

TEST_F(SftpCommand, AsksForAPassphraseOnlyWhenTheKeyHasOne) {
    const QStringList pinned{"--hostkey", server->hostKeyFingerprint(), local.file("single.txt")};
    QProcessEnvironment passphrase;
    // The passphrase goes in through the environment; it is passed only to the `locked` run below.
    passphrase.insert(QStringLiteral("KESTROVA_KEY_PASSPHRASE"), kPassphrase);

    const test::CliRun unlocked = cli(QStringList{"--identity", plainKey} + pinned);
    EXPECT_EQ(unlocked.status, 0) << unlocked.err.toStdString();
    const test::CliRun locked = cli(QStringList{"--identity", lockedKey} + pinned, passphrase);
    EXPECT_EQ(locked.status, 0) << locked.err.toStdString();
    EXPECT_FALSE(locked.out.contains(kPassphrase) || locked.err.contains(kPassphrase));

    // Same key, no variable: standard input is no terminal, so the command ends with status 2, and
    // its error names the variable to set.
    const test::CliRun nobodyToAsk = cli(QStringList{"--identity", lockedKey} + pinned);
    EXPECT_EQ(nobodyToAsk.status, 2);
    EXPECT_TRUE(nobodyToAsk.err.contains("KESTROVA_KEY_PASSPHRASE"))
        << nobodyToAsk.err.toStdString();

    // A .pub file given as the identity is refused, with status 2 and "holds no private key".
    const test::CliRun noKeyFile = cli(QStringList{"--identity", plainKey + ".pub"} + pinned);
    EXPECT_EQ(noKeyFile.status, 2);
    EXPECT_TRUE(noKeyFile.err.contains("holds no private key")) << noKeyFile.err.toStdString();
}

TEST_F(SftpCommand, SendsWhatChangedAndRemovesOnlyInTheMirroredFolders) {
    // The shared helpers write the starting files and check each round. The lambda puts the pin
    // and the plain key in front of the round's own options.
    test::WriteChangedOnlyStart(*this);
    test::CheckChangedOnlyRound(*this, [this](const QStringList& more) {
        return cli(QStringList{"--hostkey", server->hostKeyFingerprint(), "--identity", plainKey} +
                   more);
    });
}

} // namespace
} // namespace kestrova
