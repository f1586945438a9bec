#include "storage/keyring.h"

#include "storage/datafolders.h"
#include "storage/passwordprotector.h"
#include "tests/support/secretservice.h"
#include "tests/support/sshserver.h"
#include "tests/support/waitfor.h"
#include "tests/upload/clirun.h"
#include "tests/upload/uploadfixture.h"
#include "uploadwindow/frmuploadinfo.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrova {
namespace {

using test::SecretServiceSession;
using test::TestFolder;
using Message = std::pair<QMessageBox::Icon, QString>;

const QString kPassword = QStringLiteral("pa55-Word!");
const QString kNoKeyring = QStringLiteral("The desktop's keyring could not be reached: the "
                                          "password is kept protected in Kestrova's settings.");

TEST(SecretKey, NamesKindUserHostAndPortAlike) {
    const struct {
        const char* address;
        int port;
        const char* user;
        const char* key;
    } cases[] = {
        {"files.example.com", 0, "maker", "ftp://maker@files.example.com:21"},
        {"ftp://files.example.com/", 21, "maker", "ftp://maker@files.example.com:21"},
        {" FTPES://Files.Example.COM ", 0, "maker", "ftpes://maker@files.example.com:21"},
        {"ftps://files.example.com", 0, "maker", "ftps://maker@files.example.com:990"},
        {"sftp://files.example.com", 2222, "maker", "sftp://maker@files.example.com:2222"},
        {"ftp://files.example.com:2121", 0, "maker", "ftp://maker@files.example.com:2121"},
        {"127.0.0.1", 2121, "me@example.com", "ftp://me%40example.com@127.0.0.1:2121"},
        {"s3://bucket.example.com/site", 0, "AKIA", "s3://AKIA@bucket.example.com"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(
            ServerSecretKey(QString::fromUtf8(row.address), row.port, QString::fromUtf8(row.user)),
            QString::fromUtf8(row.key))
            << row.address;
    EXPECT_EQ(KeyFileSecretKey(QStringLiteral("/home/me/.ssh/../.ssh/id_ed25519")),
              QStringLiteral("file:///home/me/.ssh/id_ed25519"));
}

// The upload window over a keyring of its own: a real Secret Service, or none at all.
class KeyringWindow : public testing::Test, protected test::UploadPlaces {
protected:
    std::unique_ptr<FrmUploadInfo> open() {
        auto window = std::make_unique<FrmUploadInfo>(DataFolders(home.path()),
                                                      PasswordProtector(keys.file("upload.key")));
        window->setMessageSink([this](QMessageBox::Icon icon, const QString& text) {
            messages.append({icon, text});
        });
        window->show();
        return window;
    }
    static QLineEdit* box(FrmUploadInfo& window, const char* name) {
        return window.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static QString status(FrmUploadInfo& window) {
        return window.findChild<QPlainTextEdit*>(QStringLiteral("txtStatus"))->toPlainText();
    }
    // Cancel saves the settings; the window goes once the keyring has answered.
    static void close(FrmUploadInfo& window) {
        window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        EXPECT_TRUE(test::waitFor([&window] { return !window.isVisible(); }));
    }
    void fill(FrmUploadInfo& window, const QString& server, const QString& port) const {
        box(window, "txtServerName")->setText(server);
        box(window, "txtServerPort")->setText(port);
        box(window, "txtUserId")->setText(QStringLiteral("tester"));
        box(window, "txtPassword")->setText(kPassword);
        box(window, "txtRemoteDir")->setText(QStringLiteral("/"));
    }
    QByteArray settings() const { return TestFolder::read(home.file("ftpinfo.ini")); }
    // The test server, with the window's settings for it saved, password and all.
    std::unique_ptr<test::FtpTestServer> serverWithPasswordSaved() {
        writeSite();
        auto server = serveRoot(kPassword);
        EXPECT_TRUE(server->isRunning());
        const auto window = open();
        fill(*window, QStringLiteral("127.0.0.1"), QString::number(server->port()));
        close(*window);
        return server;
    }

    // With no keyring to take it, the password is sealed in the settings as before, the user is
    // told, and it still logs in.
    void expectSealedAndStillWorking() {
        const auto server = serverWithPasswordSaved();
        EXPECT_TRUE(settings().contains("txtPassword=kvsb1:")) << settings().constData();
        EXPECT_FALSE(settings().contains(kPassword.toUtf8()));
        EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Information, kNoKeyring}}));
        messages.clear();

        const auto window = open();
        EXPECT_EQ(box(*window, "txtPassword")->text(), kPassword);
        EXPECT_TRUE(test::waitFor([&] { return status(*window).contains(kNoKeyring); }));
        window->addFileRow(local.file(QStringLiteral("single.txt")));
        window->findChild<QPushButton*>(QStringLiteral("cmdUploadAll"))->click();
        EXPECT_TRUE(test::waitFor([&] { return !window->isUploading(); }));
        EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, QStringLiteral("Upload Over")}}));
        EXPECT_EQ(TestFolder::read(serverRoot.file(QStringLiteral("single.txt"))), "single");
        close(*window);
        EXPECT_EQ(messages.size(), 1) << "told once, when the window opened";
    }

    TestFolder home, keys;
    QList<Message> messages;
};

// A private session bus with GNOME Keyring on it; skipped with a note where none can be started.
template <SecretServiceSession::Collection collection> class WithKeyring : public KeyringWindow {
protected:
    void SetUp() override {
        session = std::make_unique<SecretServiceSession>(collection);
        if (!session->problem().isEmpty())
            GTEST_SKIP() << "No keyring to test with: " << session->problem().toStdString();
    }
    std::unique_ptr<SecretServiceSession> session;
};
using UnlockedKeyring = WithKeyring<SecretServiceSession::Collection::Unlocked>;
using LockedKeyring = WithKeyring<SecretServiceSession::Collection::Locked>;

TEST_F(UnlockedKeyring, ThePasswordIsKeptInTheKeyringReadBackAndForgotten) {
    const QString key = QStringLiteral("ftpes://tester@files.example.com:21");
    {
        const auto window = open();
        fill(*window, QStringLiteral("ftpes://Files.Example.com"), QString());
        close(*window);
    }
    EXPECT_EQ(session->lookup(key), kPassword);
    EXPECT_TRUE(settings().contains("txtServerName=ftpes://Files.Example.com\r\n"));
    EXPECT_FALSE(settings().contains(kPassword.toUtf8()));
    EXPECT_TRUE(settings().contains("txtPassword=kvkeyring:\r\n")) << "nothing sealed either";
    EXPECT_TRUE(messages.isEmpty());
    {
        const auto window = open();
        EXPECT_TRUE(
            test::waitFor([&] { return box(*window, "txtPassword")->text() == kPassword; }));
        box(*window, "txtPassword")->clear();
        close(*window);
    }
    EXPECT_EQ(session->lookup(key), std::nullopt);
    const auto window = open();
    test::waitFor([] { return false; }, 300); // a late answer would fill the box
    EXPECT_EQ(box(*window, "txtPassword")->text(), QString());
    EXPECT_EQ(status(*window), QString());
}

TEST_F(UnlockedKeyring, SealedSecretsOfAnEarlierVersionMoveIntoTheKeyring) {
    const PasswordProtector protector(keys.file("upload.key"));
    const QString keyFile = keys.file(QStringLiteral("id_ed25519"));
    home.write(QStringLiteral("ftpinfo.ini"),
               "[TEXT]\r\ntxtServerName=sftp://files.example.com\r\ntxtUserId=tester\r\n"
               "txtPassword=" +
                   protector.protect(kPassword)->stored.toUtf8() +
                   "\r\ntxtKeyFile=" + keyFile.toUtf8() + "\r\ntxtKeyPassphrase=" +
                   protector.protect(QStringLiteral("open sesame"))->stored.toUtf8() + "\r\n");
    {
        const auto window = open();
        EXPECT_EQ(box(*window, "txtPassword")->text(), kPassword);
        close(*window);
    }
    EXPECT_EQ(session->lookup(QStringLiteral("sftp://tester@files.example.com:22")), kPassword);
    EXPECT_EQ(session->lookup(KeyFileSecretKey(keyFile)), QStringLiteral("open sesame"));
    EXPECT_TRUE(settings().contains("txtPassword=kvkeyring:\r\n")) << settings().constData();
    EXPECT_TRUE(settings().contains("txtKeyPassphrase=kvkeyring:\r\n"));
    EXPECT_TRUE(messages.isEmpty());
    const auto window = open();
    EXPECT_TRUE(test::waitFor([&] { return box(*window, "txtPassword")->text() == kPassword; }));
    EXPECT_FALSE(status(*window).contains(kNoKeyring));
}

TEST_F(KeyringWindow, WithoutASessionBusThePasswordStaysSealed) {
    test::WithoutSessionBus();
    expectSealedAndStillWorking();
}

TEST_F(LockedKeyring, ThePasswordStaysSealed) {
    expectSealedAndStillWorking();
}

TEST_F(UnlockedKeyring, KestrovaCliTakesTheEnvironmentFirstThenTheKeyring) {
    const auto server = serverWithPasswordSaved();
    const QStringList upload{
        "upload", "--server", "127.0.0.1",    "--port", QString::number(server->port()),
        "--user", "tester",   "--remote-dir", "/",      local.file(QStringLiteral("single.txt"))};
    QProcessEnvironment bus;
    bus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    const test::CliRun kept = test::RunCli(upload, std::nullopt, bus);
    EXPECT_EQ(kept.status, 0) << kept.err.toStdString();
    EXPECT_EQ(TestFolder::read(serverRoot.file(QStringLiteral("single.txt"))), "single");

    const test::CliRun overridden = test::RunCli(upload, QStringLiteral("not-the-password"), bus);
    EXPECT_NE(overridden.status, 0) << "the variable comes before the keyring";
}

TEST_F(UnlockedKeyring, KestrovaCliTakesAKeyFilesPassphraseFromTheKeyring) {
    writeSite();
    const QString passphrase = QStringLiteral("key-Pa55phrase");
    const QString lockedKey = test::MakeKeyPair(keys.path(), QStringLiteral("locked"),
                                                QStringLiteral("ed25519"), passphrase);
    const test::SshTestServer server(QStringList{lockedKey + ".pub"});
    ASSERT_TRUE(server.isRunning());
    ASSERT_TRUE(session->store(KeyFileSecretKey(lockedKey), passphrase));

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("HOME"), home.path());
    const test::CliRun run = test::RunCli(
        {"upload", "--server", "sftp://127.0.0.1", "--port", QString::number(server.port()),
         "--user", qEnvironmentVariable("USER", QStringLiteral("root")), "--identity", lockedKey,
         "--hostkey", server.hostKeyFingerprint(), "--remote-dir", serverRoot.path(),
         local.file(QStringLiteral("single.txt"))},
        std::nullopt, environment);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(TestFolder::read(serverRoot.file(QStringLiteral("single.txt"))), "single");
}

} // namespace
} // namespace kestrova
