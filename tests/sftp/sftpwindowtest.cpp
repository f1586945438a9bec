/*
 * Drives the upload window end to end against a local SSH test server that accepts only a
 * passphrase-locked ed25519 key. The fixture prepares the upload places, the key pair and the
 * server before each test. open() builds a window over a temporary home folder and collects its
 * message boxes in a list instead of showing them. The test fills the connection boxes, passes the
 * page check, answers the passphrase dialog and then the host-key question, and checks the
 * uploaded tree, known_hosts and the stored settings. A second window built on the same home must
 * then upload again without asking anything.
 */
#include "storage/datafolders.h"
#include "storage/passwordprotector.h"
#include "tests/support/pagecheckanswer.h"
#include "tests/support/sshserver.h"
#include "tests/support/waitfor.h"
#include "tests/upload/uploadfixture.h"
#include "uploadwindow/frmuploadinfo.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace kestrova {
namespace {

using test::SshTestServer;
using test::TestFolder;
using Message = std::pair<QMessageBox::Icon, QString>;

// The passphrase that locks the test key; the test types it into the dialog and then requires that
// ftpinfo.ini never holds it in plain form.
const QString kPassphrase = QStringLiteral("window-Pa55phrase");

// Inherits local, serverRoot and serverTree from test::UploadPlaces; home and keys are members, so
// they exist before the constructor body uses keys.path().
class SftpWindow : public testing::Test, protected test::UploadPlaces {
protected:
    SftpWindow() {
        writeSite();
        // Only the public half goes to the server, so no upload can log in unless the window first
        // unlocks the private key with the passphrase.
        lockedKey = test::MakeKeyPair(keys.path(), QStringLiteral("locked"),
                                      QStringLiteral("ed25519"), kPassphrase);
        // The server authorises only lockedKey's .pub file; EXPECT rather than ASSERT lets a
        // server that failed to start show up as later failures instead of aborting construction.
        server = std::make_unique<SshTestServer>(QStringList{lockedKey + ".pub"});
        EXPECT_TRUE(server->isRunning());
    }

    // Each call builds a fresh window over the same home folder and the same password key file in
    // keys, so what one window saves is what the next one loads.
    std::unique_ptr<FrmUploadInfo> open() {
        auto window = std::make_unique<FrmUploadInfo>(
            DataFolders(home.path()), PasswordProtector(keys.file(QStringLiteral("upload.key"))));
        // The lambda captures this, so every window must be gone before the fixture is destroyed;
        // messages are appended in arrival order and compared as a whole list.
        window->setMessageSink([this](QMessageBox::Icon icon, const QString& text) {
            messages.append({icon, text});
        });
        window->show();
        return window;
    }
    // Sets a line edit found by its object name directly, with no key events, as if the user had
    // typed the text.
    static void type(FrmUploadInfo& window, const char* box, const QString& text) {
        window.findChild<QLineEdit*>(QString::fromLatin1(box))->setText(text);
    }
    static void waitForUpload(FrmUploadInfo& window) {
        // EXPECT records a timeout as a failure but lets the test continue to its own checks.
        EXPECT_TRUE(test::waitFor([&window] { return !window.isUploading(); }));
    }
    template <typename Dialog>
    static Dialog* waitForDialog(FrmUploadInfo& window, const QString& name) {
        Dialog* found = nullptr;
        // The assignment inside the predicate keeps the dialog once it appears; after a timeout
        // found stays nullptr, which callers ASSERT against.
        EXPECT_TRUE(test::waitFor([&] { return (found = window.findChild<Dialog*>(name)); }));
        return found;
    }

    // With KESTROVA_ROAD_SCREENSHOTS naming a folder, the window and its question are left there
    // side by side as sftp-upload.png.
    static void screenshot(QWidget& window, QWidget& question) {
        const QString folder = qEnvironmentVariable("KESTROVA_ROAD_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        const QPixmap left = window.grab(), right = question.grab();
        // Width is both grabs plus a 16-pixel gap, and height is that of the taller one; the white
        // fill shows in the gap and under the shorter image.
        QPixmap both(left.width() + right.width() + 16, std::max(left.height(), right.height()));
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, left);
        painter.drawPixmap(left.width() + 16, 0, right);
        painter.end();
        both.save(folder + QStringLiteral("/sftp-upload.png"));
    }

    // home is the program folder (ftpinfo.ini, known_hosts); keys holds the SSH key pair and
    // upload.key, the password key.
    TestFolder home, keys;
    QString lockedKey;
    std::unique_ptr<SshTestServer> server;
    QList<Message> messages;
};

TEST_F(SftpWindow, PublishesAPageOnceTheKeyIsTrustedAndThePassphraseGiven) {
    local.write(QStringLiteral("site/a.htm"), "<p>a</p><img src=b.gif alt=\"\">");
    // The dependency list is a header line followed by one absolute path per line, all with CRLF
    // endings; it names the page and the image it uses.
    const QByteArray list = "::files of the page\r\n" + local.file("site/a.htm").toUtf8() + "\r\n" +
                            local.file("site/b.gif").toUtf8() + "\r\n";
    const QString dependencies = local.write(QStringLiteral("site/a.htm.files"), list);
    {
        const auto window = open();
        // Queues everything the .files list names, so both a.htm and b.gif are uploaded.
        window->AddFilesToList(dependencies);
        type(*window, "txtServerName", QStringLiteral("sftp://127.0.0.1"));
        type(*window, "txtServerPort", QString::number(server->port()));
        // Logs in as the account running the test, or as root where USER is unset.
        type(*window, "txtUserId", qEnvironmentVariable("USER", QStringLiteral("root")));
        type(*window, "txtRemoteDir", serverRoot.file(QStringLiteral("www")));
        type(*window, "txtKeyFile", lockedKey);
        window->findChild<QPushButton*>(QStringLiteral("cmdUploadAll"))->click();
        // The page has no title: the check says so, and the user sends it all the same.
        EXPECT_TRUE(test::UploadAnyway(*window).contains(QStringLiteral("has no <title>")));

        // The passphrase dialog must come before the host-key question: the key is unlocked before
        // the server is reached.
        auto* ask = waitForDialog<QDialog>(*window, QStringLiteral("PassphraseDialog"));
        ASSERT_TRUE(ask);
        ask->findChild<QLineEdit*>(QStringLiteral("txtPassphrase"))->setText(kPassphrase);
        // Remember is ticked so the passphrase is stored in protected form, which lets the
        // reopened window upload without asking.
        ask->findChild<QCheckBox*>(QStringLiteral("chkRemember"))->setChecked(true);
        ask->accept();

        auto* question = waitForDialog<QMessageBox>(*window, QStringLiteral("hostKeyQuestion"));
        ASSERT_TRUE(question);
        EXPECT_TRUE(question->text().contains(server->hostKeyFingerprint()));
        EXPECT_TRUE(question->text().contains(QStringLiteral("ssh-ed25519")));
        // The upload counts as still running while the host-key question waits for an answer.
        EXPECT_TRUE(window->isUploading());
        screenshot(*window, *question);
        // Only a button whose text is exactly "&Trust" is clicked; if there is none, nothing is
        // clicked and waitForUpload times out.
        for (QAbstractButton* button : question->buttons())
            if (button->text() == QStringLiteral("&Trust"))
                button->click();
        waitForUpload(*window);
        // Exactly one message is expected: no warning, and nothing besides the final notice.
        EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, QStringLiteral("Upload Over")}}));
        EXPECT_EQ(serverTree(QStringLiteral("www")), (QStringList{"a.htm", "b.gif"}));
        EXPECT_TRUE(TestFolder::read(home.file(QStringLiteral("known_hosts")))
                        .contains(server->knownHostsLine().section(u' ', 2).trimmed().toUtf8()));
        // Cancel closes the window; leaving the block then destroys it before ftpinfo.ini is read
        // below.
        window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        EXPECT_TRUE(test::waitFor([&window] { return !window->isVisible(); }));
    }
    const QByteArray stored = TestFolder::read(home.file(QStringLiteral("ftpinfo.ini")));
    EXPECT_TRUE(stored.contains("txtKeyFile=" + lockedKey.toUtf8() + "\r\n"));
    EXPECT_TRUE(stored.contains("txtKeyPassphrase="));
    // The passphrase must not appear in the file in plain form.
    EXPECT_FALSE(stored.contains(kPassphrase.toUtf8()));

    // Known key, remembered passphrase: the next upload asks nothing.
    messages.clear();
    // The uploaded folder is removed so that the tree checked below comes from the second upload
    // alone.
    QDir(serverRoot.file(QStringLiteral("www"))).removeRecursively();
    const auto reopened = open();
    // Nothing is typed: the server, key, passphrase and file list must all come back from home.
    reopened->findChild<QPushButton*>(QStringLiteral("cmdUploadAll"))->click();
    EXPECT_FALSE(test::UploadAnyway(*reopened).isEmpty());
    EXPECT_TRUE(reopened->isUploading());
    waitForUpload(*reopened);
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, QStringLiteral("Upload Over")}}));
    EXPECT_EQ(serverTree(QStringLiteral("www")), (QStringList{"a.htm", "b.gif"}));
}

} // namespace
} // namespace kestrova
