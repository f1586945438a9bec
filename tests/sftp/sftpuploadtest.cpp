/*
 * Runs UploadJob directly against a local OpenSSH test server and checks host-key trust, logins,
 * refused folders and uploads cut short. The fixture writes the site, makes three client key pairs
 * (plain ed25519, ed25519 with a passphrase, RSA with a passphrase) and starts the server with all
 * three public keys. It points HOME at a test folder so that ~/.ssh/known_hosts is one the test
 * writes. settings() gives each test an UploadServer to change. upload() runs one job, which
 * appends its error reports to `errors` and answers trust questions through the `trust` callback.
 */
#include "tests/support/sshserver.h"
#include "tests/support/systemuser.h"
#include "tests/support/testfiles.h"
#include "tests/upload/uploadfixture.h"
#include "upload/hostkeys.h"
#include "upload/uploadjob.h"

#include <future>
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <thread>
#include <unistd.h>

namespace kestrova {
namespace {

using test::SshTestServer;
using test::TestFolder;

// The passphrase of both the locked ed25519 key and the RSA key.
const QString kPassphrase = QStringLiteral("open sesame");

// Uploads over SFTP to a real OpenSSH server, straight through the upload job.
class SftpUpload : public testing::Test, protected test::UploadPlaces {
protected:
    SftpUpload() {
        writeSite();
        // The user's own known-hosts file is one of the test's.
        qputenv("HOME", home.path().toUtf8());
        plainKey = test::MakeKeyPair(keys.path(), QStringLiteral("plain"));
        lockedKey = test::MakeKeyPair(keys.path(), QStringLiteral("locked"),
                                      QStringLiteral("ed25519"), kPassphrase);
        rsaKey = test::MakeKeyPair(keys.path(), QStringLiteral("rsa"), QStringLiteral("rsa"),
                                   kPassphrase);
        server = std::make_unique<SshTestServer>(
            QStringList{plainKey + ".pub", lockedKey + ".pub", rsaKey + ".pub"});
        EXPECT_TRUE(server->isRunning());
    }

    // The settings come back by value, so each test changes its own copy. knownHostsFile is
    // Kestrova's own file in `data`, separate from ~/.ssh/known_hosts.
    UploadServer settings(const QString& remoteFolder = QStringLiteral("www")) const {
        UploadServer settings;
        settings.address = QStringLiteral("sftp://127.0.0.1");
        settings.port = server->port();
        settings.user = qEnvironmentVariable("USER", QStringLiteral("root"));
        settings.remoteFolder = serverRoot.file(remoteFolder);
        settings.keyFile = plainKey;
        settings.knownHostsFile = ownKnownHosts();
        return settings;
    }
    // The path of Kestrova's own known-hosts file; the refusal tests expect its bytes to be
    // unchanged.
    QString ownKnownHosts() const { return data.file(QStringLiteral("known_hosts")); }

    // Runs one upload; `trust` answers a question about an unknown key.
    QString upload(const UploadServer& server, const QStringList& paths,
                   const std::function<bool(const HostKey&)>& trust = {}) {
        // A new job for each call, so two uploads share only the files on disk. run() returns the
        // error text, and an empty string means success.
        UploadJob job(server, reporter(trust));
        return job.run(paths);
    }
    UploadJob::Reporter reporter(const std::function<bool(const HostKey&)>& trust) {
        UploadJob::Reporter reporter;
        // Reports gather across uploads; tests with several cases clear the list at the start of
        // each.
        reporter.error = [this](const QString& report) { errors.append(report); };
        reporter.trustHostKey = trust;
        return reporter;
    }

    TestFolder home, keys, data;
    QString plainKey, lockedKey, rsaKey;
    std::unique_ptr<SshTestServer> server;
    QStringList errors;
};

TEST_F(SftpUpload, MirrorsAFolderTreeAfterTheKeyIsTrustedAndReplacesLiveFilesWhole) {
    QList<HostKey> asked;
    const auto trust = [&asked](const HostKey& key) {
        asked.append(key);
        return true;
    };
    // Kestrova's file holds another server's key already, its last line without a line end.
    const QString other = test::MakeKeyPair(keys.path(), QStringLiteral("other"));
    data.write(QStringLiteral("known_hosts"),
               "example.com " + TestFolder::read(other + ".pub").trimmed());
    const QStringList paths{local.file("site"), local.file("single.txt")};
    ASSERT_EQ(upload(settings(), paths, trust), QString()) << errors.join("\n").toStdString();
    // The first upload asks exactly once, about the server's ed25519 host key.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].fingerprint(), server->hostKeyFingerprint());
    EXPECT_EQ(asked[0].type(), QStringLiteral("ssh-ed25519"));
    EXPECT_EQ(serverTree("www"), (QStringList{"a.htm", "b.gif", "css/", "css/d.css", "img/",
                                              "img/c.gif", "single.txt"}));
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/img/c.gif")), "GIF89c");
    // The check reads both files, ~/.ssh/known_hosts and Kestrova's own, and the key accepted by
    // `trust` must now count as Known.
    EXPECT_TRUE(KnownHosts(KnownHosts::userFile(), ownKnownHosts()).check(asked[0]).verdict ==
                KnownHosts::Verdict::Known);

    // Known now: not asked again. The live files are replaced, longer and shorter.
    local.write(QStringLiteral("site/a.htm"), "<p>a, much longer than it was</p>");
    local.write(QStringLiteral("site/img/c.gif"), "G");
    ASSERT_EQ(upload(settings(), paths, trust), QString()) << errors.join("\n").toStdString();
    // Still one question: the key stored by the first upload is known now.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(serverTree("www"), (QStringList{"a.htm", "b.gif", "css/", "css/d.css", "img/",
                                              "img/c.gif", "single.txt"}));
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/a.htm")), "<p>a, much longer than it was</p>");
    EXPECT_EQ(TestFolder::read(serverRoot.file("www/img/c.gif")), "G");
}

TEST_F(SftpUpload, LogsInWithKeysWithAndWithoutPassphraseAndRefusesWrongOnes) {
    const QString stranger = test::MakeKeyPair(keys.path(), QStringLiteral("stranger"));
    // Each case logs in with one client key; `logsIn` says whether single.txt should arrive.
    const struct {
        const char* name;
        QString key;
        QString passphrase;
        bool logsIn;
    } cases[] = {
        {"ed25519 without passphrase", plainKey, {}, true},
        {"ed25519 with its passphrase", lockedKey, kPassphrase, true},
        {"RSA with its passphrase", rsaKey, kPassphrase, true},
        {"ed25519 with a wrong passphrase", lockedKey, QStringLiteral("wrong"), false},
        {"a key the server does not know", stranger, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // A separate remote folder, "keys", holds this test's uploads.
        UploadServer server = settings(QStringLiteral("keys"));
        server.keyFile = c.key;
        server.keyPassphrase = c.passphrase;
        // The host key is pinned, so no trust question arises and only the login is tested.
        server.hostKeyFingerprint = this->server->hostKeyFingerprint();
        const QString error = upload(server, {local.file("single.txt")});
        EXPECT_EQ(error.isEmpty(), c.logsIn) << error.toStdString();
        EXPECT_EQ(QFile::exists(serverRoot.file("keys/single.txt")), c.logsIn);
        if (!c.logsIn) {
            EXPECT_TRUE(error.contains("The server refused the login as")) << error.toStdString();
        }
        // The file is removed so that the next case's exists check starts from false.
        QFile::remove(serverRoot.file("keys/single.txt"));
    }
}

TEST_F(SftpUpload, LogsInWithThePasswordAndRefusesAWrongOne) {
    QString whyNot;
    // The test needs a system account that can log in with a password; without one the test is
    // skipped and gives the reason.
    const std::optional<test::SystemTestUser> user = test::PrepareSystemTestUser(&whyNot);
    if (!user)
        GTEST_SKIP() << "no login with a password on this machine: " << whyNot.toStdString();
    // This second server is started with no client keys and with the `true` flag, for the password
    // logins.
    const SshTestServer passwords({}, true);
    ASSERT_TRUE(passwords.isRunning());
    // A folder of the user's own, for this test alone.
    const QString remote = user->home + QStringLiteral("/sftp-password-%1").arg(passwords.port());
    QDir().mkpath(remote);
    // The folder is handed to the test user, who logs in and must be able to write into it.
    ASSERT_EQ(::chown(QFile::encodeName(remote).constData(), user->uid, user->gid), 0);
    UploadServer server = settings();
    server.port = passwords.port();
    server.user = user->name;
    server.keyFile.clear();
    server.remoteFolder = remote + QStringLiteral("/www");
    server.hostKeyFingerprint = passwords.hostKeyFingerprint();

    // The wrong password is the right one with "wrong-" in front; the error must not contain it.
    server.password = QStringLiteral("wrong-%1").arg(user->password);
    const QString refused = upload(server, {local.file("site")});
    EXPECT_TRUE(refused.contains("The server refused the login as " + user->name +
                                 ". Check the user name and password."))
        << refused.toStdString();
    EXPECT_FALSE(refused.contains(server.password));
    // After the refused login the remote folder must not exist.
    EXPECT_FALSE(QFileInfo::exists(server.remoteFolder));

    server.password = user->password;
    EXPECT_EQ(upload(server, {local.file("site")}), QString()) << errors.join("\n").toStdString();
    const QStringList files{"a.htm", "b.gif", "css/d.css", "img/c.gif"};
    QStringList arrived;
    for (const QString& file : files)
        if (TestFolder::read(server.remoteFolder + u'/' + file) ==
            TestFolder::read(local.file("site/" + file)))
            arrived << file;
    EXPECT_EQ(arrived, files);
    QDir(remote).removeRecursively();
}

TEST_F(SftpUpload, AKeyThatIsNotTheKnownOneSendsNothing) {
    const QString otherKey = test::MakeKeyPair(keys.path(), QStringLiteral("impostor"));
    const QString otherFingerprint = test::FingerprintOf(otherKey + ".pub");
    // Keeps the host-name and key-type fields of the server's own line (fields 0 and 1) and swaps
    // in the impostor's key from field 1 of its .pub. The result is the right name with a wrong
    // key.
    QString otherLine = server->knownHostsLine();
    otherLine = otherLine.section(u' ', 0, 1) + u' ' +
                TestFolder::read(otherKey + ".pub").split(' ').value(1) + u'\n';
    const struct {
        const char* name;
        QString knownHosts;
        QString pinned;
        bool trustAsked;
        QStringList named;
    } cases[] = {
        {"a changed key", otherLine, {}, false, {"identity", "attack", otherFingerprint}},
        {"a key other than the pinned one",
         {},
         otherFingerprint,
         false,
         {"attack", otherFingerprint}},
        {"an unknown key not trusted", {}, {}, true, {"not known yet", "not trusted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        data.write(QStringLiteral("known_hosts"), c.knownHosts.toUtf8());
        UploadServer server = settings();
        server.hostKeyFingerprint = c.pinned;
        bool asked = false;
        // The trust callback records that it was asked and always says no.
        const QString error = upload(server, {local.file("site")}, [&asked](const HostKey&) {
            asked = true;
            return false;
        });
        EXPECT_EQ(asked, c.trustAsked);
        for (const QString& word : c.named + QStringList{this->server->hostKeyFingerprint()})
            EXPECT_TRUE(error.contains(word))
                << word.toStdString() << " in " << error.toStdString();
        EXPECT_TRUE(serverTree().isEmpty());
        EXPECT_EQ(TestFolder::read(ownKnownHosts()), c.knownHosts.toUtf8());
    }
}

// The known-hosts files are read as OpenSSH reads them, against a server with a key of each
// common type.
TEST_F(SftpUpload, HostKeysCountAsOpenSshCountsThem) {
    // The server holds host keys of three types, so a known-hosts line can match one type and not
    // the others.
    const SshTestServer many({plainKey + ".pub"}, false, {"ed25519", "ecdsa", "rsa"});
    ASSERT_TRUE(many.isRunning());
    const QString ed25519 = test::PublicKeyOf(many.hostKeyFile("ed25519") + ".pub");
    const QString name = QStringLiteral("[127.0.0.1]:%1").arg(many.port());
    // Builds one known-hosts line: the marker, such as "@revoked " or "@cert-authority ", then the
    // names, a space, the key and a newline.
    const auto line = [](const QString& names, const QString& key, const char* marker = "") {
        return (QString::fromLatin1(marker) + names + u' ' + key + u'\n').toUtf8();
    };
    // What ssh's UpdateHostKeys leaves: every key of the server, here under port 22's name.
    QByteArray port22;
    for (const char* type : {"ed25519", "ecdsa", "rsa"})
        port22 += line("127.0.0.1", test::PublicKeyOf(many.hostKeyFile(type) + ".pub"));
    // A 521-bit ecdsa key that the server does not have.
    const QString absent = test::PublicKeyOf(
        test::MakeKeyPair(keys.path(), "p521", QStringLiteral("ecdsa"), {}, 521) + ".pub");
    // 100 KiB that cycles through nine characters, some of them control and high bytes, with no
    // newline, so the whole buffer is a single line.
    QByteArray garbage(100 * 1024, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char(" ~x\x01\xff|,@["[i % 9]);

    // Sent: the file arrived. AskedAndRefused: the trust question was asked and answered no.
    // Refused: the upload was rejected without asking.
    enum Outcome { Sent, AskedAndRefused, Refused };
    const struct {
        const char* name;
        QByteArray userFile;
        QByteArray ownFile;
        Outcome outcome;
        QStringList named;
        QString pinned;
    } cases[] = {
        {"only the ed25519 key known", line(name, ed25519), {}, Sent, {}, {}},
        {"the ed25519 key known in Kestrova's file, after another server's hashed RSA key",
         {},
         test::HashedKnownHosts(line("example.com", test::PublicKeyOf(rsaKey + ".pub"))) +
             line(name, ed25519),
         Sent,
         {},
         {}},
        {"a hashed entry", test::HashedKnownHosts(line(name, ed25519)), {}, Sent, {}, {}},
        {"the entry after a 100 KB garbage line and a certificate authority",
         garbage + '\n' + line(name, ed25519, "@cert-authority ") + line(name, ed25519),
         {},
         Sent,
         {},
         {}},
        {"the key under a wildcard pattern", line("[127.0.0.?]:*", ed25519), {}, Sent, {}, {}},
        {"the key under a pattern that leaves the server out",
         line("*,![127.0.0.1]:*", ed25519),
         {},
         AskedAndRefused,
         {"not known yet"},
         {}},
        {"the key as a certificate authority only",
         line("*", ed25519, "@cert-authority "),
         {},
         AskedAndRefused,
         {"not known yet"},
         {}},
        {"keys known for port 22 only", port22, {}, AskedAndRefused, {"not known yet"}, {}},
        {"hashed keys known for port 22 only",
         test::HashedKnownHosts(port22),
         {},
         AskedAndRefused,
         {"not known yet"},
         {}},
        {"a known key type the server does not have",
         line(name, absent),
         {},
         AskedAndRefused,
         {"not known yet"},
         {}},
        {"the key revoked after its entry",
         line(name, ed25519) + line(name, ed25519, "@revoked "),
         {},
         Refused,
         {"REVOKED HOST KEY DETECTED", KnownHosts::userFile()},
         {}},
        {"the key revoked for every server, known in Kestrova's file",
         line("*", ed25519, "@revoked "),
         line(name, ed25519),
         Refused,
         {"REVOKED HOST KEY DETECTED"},
         {}},
        {"the pinned key revoked",
         line("*", test::PublicKeyOf(many.hostKeyFile("ecdsa") + ".pub"), "@revoked "),
         {},
         Refused,
         {"REVOKED HOST KEY DETECTED"},
         many.hostKeyFingerprint("ecdsa")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // Both files are rewritten for each case, so nothing carries over from the one before.
        home.write(QStringLiteral(".ssh/known_hosts"), c.userFile);
        data.write(QStringLiteral("known_hosts"), c.ownFile);
        UploadServer server = settings();
        server.port = many.port();
        // Only the last case pins a key (the server's ecdsa key); the others leave the pin empty.
        server.hostKeyFingerprint = c.pinned;
        bool asked = false;
        const QString error = upload(server, {local.file("single.txt")}, [&asked](const HostKey&) {
            asked = true;
            return false;
        });
        EXPECT_EQ(error.isEmpty(), c.outcome == Sent) << error.toStdString();
        EXPECT_EQ(asked, c.outcome == AskedAndRefused);
        // The file reaches www only when the outcome is Sent.
        EXPECT_EQ(serverTree("www"), c.outcome == Sent ? QStringList{"single.txt"} : QStringList());
        for (const QString& word : c.named)
            EXPECT_TRUE(error.contains(word))
                << word.toStdString() << " in " << error.toStdString();
        // Kestrova's own file stays byte for byte as written, whatever the outcome.
        EXPECT_EQ(TestFolder::read(ownKnownHosts()), c.ownFile);
        QDir(serverRoot.file("www")).removeRecursively();
    }
}

TEST_F(SftpUpload, ARefusedFolderFailsItsFilesAlone) {
    // A file stands where the folder img should be made: the server refuses the folder.
    serverRoot.write(QStringLiteral("www/img"), "a file");
    UploadServer server = settings();
    server.hostKeyFingerprint = this->server->hostKeyFingerprint();
    const QString error = upload(server, {local.file("site")});
    EXPECT_TRUE(error.contains("c.gif")) << error.toStdString();
    EXPECT_TRUE(error.contains("The server refused it")) << error.toStdString();
    // The other files still arrive; "img" has no trailing slash because it is still the file
    // written above.
    EXPECT_EQ(serverTree("www"), (QStringList{"a.htm", "b.gif", "css/", "css/d.css", "img"}));
}

// A large file keeps the upload busy long enough to act in its middle.
class SftpUploadCutShort : public SftpUpload {
protected:
    // 96 MiB of 'x', so the upload is still running when the test acts.
    SftpUploadCutShort() {
        local.write(QStringLiteral("big.bin"), QByteArray(96 * 1024 * 1024, 'x'));
    }

    // Starts the upload of big.bin, waits until bytes flow, and does `interrupt`.
    QString uploadInterrupted(const std::function<void(UploadJob& job)>& interrupt) {
        UploadServer server = settings();
        server.hostKeyFingerprint = this->server->hostKeyFingerprint();
        // An atomic flag, because the progress callback runs on the job's thread and the flag is
        // read on this one.
        std::atomic_bool flowing = false;
        UploadJob::Reporter reporter = this->reporter({});
        reporter.progress = [&flowing](const UploadProgress& progress) {
            if (progress.bytesSent > 0)
                flowing = true;
        };
        UploadJob job(server, reporter);
        // job.run is started on another thread, so this thread can wait and then interrupt it.
        std::future<QString> result = std::async(
            std::launch::async, [&job, this] { return job.run({local.file("big.bin")}); });
        // Busy-waits until progress reports bytes sent or the job has already ended. In the second
        // case the check below fails instead of the loop spinning forever.
        while (!flowing &&
               result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            ;
        EXPECT_TRUE(flowing);
        interrupt(job);
        // The job gets 30 s to end after the interruption before the check fails.
        EXPECT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        return result.get();
    }
};

TEST_F(SftpUploadCutShort, StopEndsTheUploadAndRemovesTheFileCutShort) {
    // requestStop is called from the test thread while run() goes on in the other one.
    uploadInterrupted([](UploadJob& job) { job.requestStop(); });
    // An empty www means the big.bin that was cut short was removed.
    EXPECT_EQ(serverTree("www"), QStringList());
}

TEST_F(SftpUploadCutShort, AServerThatGoesAwayMidUploadIsReported) {
    // Stopping the server during the transfer makes the error name "Procedure: FTPPut" and ask the
    // user to check the connection.
    const QString error = uploadInterrupted([this](UploadJob&) { server->stop(); });
    EXPECT_TRUE(error.contains("Procedure: FTPPut")) << error.toStdString();
    EXPECT_TRUE(error.contains("Check the connection")) << error.toStdString();
}

} // namespace
} // namespace kestrova
