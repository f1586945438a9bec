/*
 * Tests that drive the upload window as a user would: they type into its named child widgets,
 * click its buttons, and then check what reached a local FTP test server, the saved settings file
 * and the window's own state. The fixture opens each window on the same home folder and key file,
 * so a later open reads what an earlier one saved. It records every message the window would show
 * and every status-box change, along with whether Upload All was enabled at that moment. Its click
 * helper waits for a started upload to end, so each test reads final results right after a click.
 * End-of-upload failure boxes are read and then deleted by failures, so each run starts with none.
 */
#include "uploadwindow/frmuploadinfo.h"

#include "storage/datafolders.h"
#include "storage/passwordprotector.h"
#include "tests/support/waitfor.h"
#include "tests/upload/uploadfixture.h"
#include "upload/uploadjob.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace kestrova {
namespace {

using test::FtpTestServer;
using test::TestFolder;
using Message = std::pair<QMessageBox::Icon, QString>;

// The password the test server accepts; expectPasswordNowhere searches every message and status
// line for this exact text.
const QString kPassword = QStringLiteral("pa55-Word!");
// Shown both through the message sink and in the status box when an upload ends without errors.
const QString kUploadOver = QStringLiteral("Upload Over");

class UploadWindow : public testing::Test, protected test::UploadPlaces {
protected:
    // The site files are written before each test, so tests use single.txt, last.txt and site/
    // without writing them first.
    UploadWindow() { writeSite(); }

    // Each call builds a fresh window on the same home folder and key file, so a second open in
    // one test loads what the first saved on Cancel.
    std::unique_ptr<FrmUploadInfo> open() {
        auto window =
            std::make_unique<FrmUploadInfo>(DataFolders(home.path()), PasswordProtector(keyFile()));
        // Messages go into the list instead of a box that would wait for the user, so tests
        // compare them as values.
        window->setMessageSink([this](QMessageBox::Icon icon, const QString& text) {
            messages.append({icon, text});
        });
        auto* status = window->findChild<QPlainTextEdit*>(QStringLiteral("txtStatus"));
        // The status box is also the receiver, so the connection ends when the window is deleted.
        // Each change records the text and the Upload All state at that moment; onStatus lets a
        // test act in the middle of an upload.
        QObject::connect(
            status, &QPlainTextEdit::textChanged, status, [this, status, w = window.get()] {
                statusLines.append(status->toPlainText());
                enabledDuringStatus.append(
                    w->findChild<QPushButton*>(QStringLiteral("cmdUploadAll"))->isEnabled());
                if (onStatus)
                    onStatus(status->toPlainText());
            });
        // The window must be shown: the checks on isVisible, after Cancel and for the warning
        // label, are only meaningful once it is.
        window->show();
        return window;
    }

    void startServer(FtpTestServer::Security security = FtpTestServer::Security::Plain,
                     FtpTestServer::Mode mode = FtpTestServer::Mode::Normal) {
        // The server serves the server root with kPassword; fillSettings later reads its port.
        server = serveRoot(kPassword, security, mode);
        ASSERT_TRUE(server->isRunning());
    }

    static void type(FrmUploadInfo& window, const char* box, const QString& text) {
        // setText emits textChanged as typing would, so the window reacts, for example by showing
        // or hiding the plain HTTP warning.
        window.findChild<QLineEdit*>(QString::fromLatin1(box))->setText(text);
    }
    // An upload runs on its own thread: a click that starts one waits for its end. Cancel closes
    // the window once the keyring has answered for the password.
    static void click(FrmUploadInfo& window, const char* button) {
        // Decided before the click: Cancel closes the window only when no upload is running, and
        // during an upload the same button stops it instead.
        const bool closing = !window.isUploading() && qstrcmp(button, "cmdCancel") == 0;
        window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        // Read after the click, so the wait happens only when this click started an upload.
        if (window.isUploading()) {
            EXPECT_TRUE(test::waitFor([&window] { return !window.isUploading(); }));
        }
        if (closing) {
            EXPECT_TRUE(test::waitFor([&window] { return !window.isVisible(); }));
        }
    }
    static QCheckBox* checkBox(FrmUploadInfo& window, const char* name) {
        return window.findChild<QCheckBox*>(QString::fromLatin1(name));
    }
    static QTreeWidget& queue(FrmUploadInfo& window) {
        return *window.findChild<QTreeWidget*>(QStringLiteral("lstFiles"));
    }
    // Column 1 holds each row's full local path; column 0 holds the shown name, such as "b.gif" or
    // "img/c.gif".
    static QStringList queuePaths(FrmUploadInfo& window) {
        QStringList paths;
        for (int i = 0; i < queue(window).topLevelItemCount(); ++i)
            paths.append(queue(window).topLevelItem(i)->text(1));
        return paths;
    }

    void fillSettings(FrmUploadInfo& window, const QString& remoteDir,
                      const QString& password = kPassword) {
        type(window, "txtServerName", QStringLiteral("127.0.0.1"));
        type(window, "txtServerPort", QString::number(server->port()));
        type(window, "txtUserId", QStringLiteral("tester"));
        type(window, "txtPassword", password);
        type(window, "txtRemoteDir", remoteDir);
    }

    // The key file lives in its own folder, apart from home, so reading ftpinfo.ini shows that the
    // password is not stored there in plain text.
    QString keyFile() const { return keys.file(QStringLiteral("upload.key")); }
    QString status(FrmUploadInfo& window) const {
        return window.findChild<QPlainTextEdit*>(QStringLiteral("txtStatus"))->toPlainText();
    }
    // What the box that tells an upload's failures at its end said, read and closed.
    struct Failures {
        // More than one means the same upload put up more than one box.
        int boxes = 0;
        QString headline;
        QString reasons;
        QString details;
    };
    static Failures failures(FrmUploadInfo& window) {
        // Looked up by object name among the window's children; each test expects at most one.
        const QList<QMessageBox*> boxes =
            window.findChildren<QMessageBox*>(QStringLiteral("uploadFailures"));
        Failures found{int(boxes.size()), {}, {}, {}};
        if (!boxes.isEmpty()) {
            found.headline = boxes[0]->text();
            found.reasons = boxes[0]->informativeText();
            found.details = boxes[0]->detailedText();
        }
        // Deleted after reading, so a later upload in the same test is judged only by the boxes it
        // creates itself.
        qDeleteAll(boxes);
        return found;
    }
    // The password must never leak into what the user is shown, whether the upload failed or
    // succeeded.
    void expectPasswordNowhere() const {
        for (const Message& message : messages)
            EXPECT_FALSE(message.second.contains(kPassword)) << message.second.toStdString();
        for (const QString& line : statusLines)
            EXPECT_FALSE(line.contains(kPassword));
    }

    TestFolder home, keys;
    std::unique_ptr<FtpTestServer> server;
    // Every message the window sent to the sink, in the order it was sent.
    QList<Message> messages;
    QStringList statusLines;
    // One entry per status change: whether Upload All was enabled when the status changed.
    QList<bool> enabledDuringStatus;
    // Called with each new status text; a test sets it to act while an upload runs, such as
    // stopping the server.
    std::function<void(const QString&)> onStatus;
};

TEST_F(UploadWindow, KeepsSettingsAndQueueBetweenRunsWithThePasswordProtected) {
    {
        const auto window = open();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrova : Upload Files"));
        // With no settings file yet, the queue starts empty.
        EXPECT_EQ(queue(*window).topLevelItemCount(), 0); // first start: no settings file
        type(*window, "txtServerName", QStringLiteral("ftpes://ftp.example.com"));
        type(*window, "txtServerPort", QStringLiteral("2121"));
        type(*window, "txtUserId", QStringLiteral("maker"));
        type(*window, "txtPassword", kPassword);
        type(*window, "txtRemoteDir", QStringLiteral("www/shop"));
        type(*window, "txtConnections", QStringLiteral("3"));
        window->addFileRow(local.file(QStringLiteral("single.txt")));
        window->addFolderRow(local.file(QStringLiteral("site")));
        // Cancel with no upload running saves the settings and closes the window; click waits
        // until it is hidden.
        click(*window, "cmdCancel");
        EXPECT_FALSE(window->isVisible());
    }
    const QByteArray stored = TestFolder::read(home.file(QStringLiteral("ftpinfo.ini")));
    // Lines in the settings file end in CRLF, and the server name is kept exactly as it was typed.
    EXPECT_TRUE(stored.contains("txtServerName=ftpes://ftp.example.com\r\n"));
    EXPECT_TRUE(stored.contains("SIZE=2x2"));
    // Each queued row is saved under a numbered key: _2 holds the shown name and _2_1 the full
    // path.
    EXPECT_TRUE(stored.contains("lstFiles_File or Folder Name_2=site\r\n"));
    EXPECT_TRUE(stored.contains("lstFiles_File or Folder Name_2_1=" +
                                local.file(QStringLiteral("site")).toUtf8()));
    // The password is not written in the settings file, yet the reopened window shows it again
    // below, through the key file.
    EXPECT_FALSE(stored.contains(kPassword.toUtf8()));
    EXPECT_FALSE(stored.contains("txtStatus"));

    const auto reopened = open();
    EXPECT_EQ(reopened->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text(), kPassword);
    EXPECT_EQ(reopened->findChild<QLineEdit*>(QStringLiteral("txtRemoteDir"))->text(),
              QStringLiteral("www/shop"));
    EXPECT_EQ(reopened->findChild<QLineEdit*>(QStringLiteral("txtConnections"))->text(),
              QStringLiteral("3"));
    EXPECT_EQ(queuePaths(*reopened), (QStringList{local.file(QStringLiteral("single.txt")),
                                                  local.file(QStringLiteral("site"))}));
    // Rows come back unticked after a reopen, whatever their tick state was when the window
    // closed.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(queue(*reopened).topLevelItem(i)->checkState(0), Qt::Unchecked);
    // The status box is neither saved nor restored.
    EXPECT_TRUE(status(*reopened).isEmpty());
}

TEST_F(UploadWindow, QueueFromADependencyListAndItsEditing) {
    // The page names b.gif. The list below names the page, a gone.gif that does not exist, and
    // b.gif; lines starting with "::" and blank lines are not rows.
    const QString page =
        local.write(QStringLiteral("site/a.htm"), "<p>a</p><img src=b.gif alt=\"\">");
    const QString list = local.write(
        QStringLiteral("site/a.htm.files"),
        (":: List of dependency files for " + page + "\r\n:: " + local.file("site/b.gif") +
         "\r\n\r\n" + page + "\r\n" + local.file("site/gone.gif") + "\r\n" +
         local.file("site/b.gif") + "\r\n\r\n:: Total files to upload : 3\r\n")
            .toUtf8());
    const auto window = open();
    window->addFileRow(local.file(QStringLiteral("single.txt")));
    // A list file that does not exist leaves the current queue as it was.
    window->AddFilesToList(local.file(QStringLiteral("no-such.files")));
    EXPECT_EQ(queue(*window).topLevelItemCount(), 1); // no list: the queue stays

    window->AddFilesToList(list);
    // The list replaces the queue: single.txt is gone, and the missing gone.gif is dropped, which
    // leaves two rows.
    EXPECT_EQ(queuePaths(*window), (QStringList{page, local.file(QStringLiteral("site/b.gif"))}));
    for (int i = 0; i < 2; ++i) {
        const QTreeWidgetItem* row = queue(*window).topLevelItem(i);
        // Rows taken from a list arrive unticked but highlighted.
        EXPECT_EQ(row->checkState(0), Qt::Unchecked);
        EXPECT_TRUE(row->isSelected());
    }
    EXPECT_EQ(queue(*window).topLevelItem(1)->text(0), QStringLiteral("b.gif"));

    // The root folder's row has an empty name, but it is still added.
    window->addFolderRow(QStringLiteral("/"));
    EXPECT_EQ(queue(*window).topLevelItem(2)->text(0), QString()); // the root has no name
    // A path of only spaces, as a cancelled picker leaves, adds no row.
    window->addFolderRow(QStringLiteral("  ")); // a cancelled picker adds nothing
    window->addFileRow(local.file(QStringLiteral("last.txt")));
    window->addFileRow(local.file(QStringLiteral("single.txt")));
    // Three ticked rows in a row all go; the unticked (only highlighted) rows stay.
    click(*window, "cmdRemove");
    EXPECT_EQ(queuePaths(*window), (QStringList{page, local.file(QStringLiteral("site/b.gif"))}));
    click(*window, "cmdRemoveAll");
    EXPECT_EQ(queue(*window).topLevelItemCount(), 0);
}

// A page edited in another editor sends what it names now: the window brings its list up to
// date when it takes the list. A list's line that leads out of the page's folder is never
// queued, and the check before the upload names it.
TEST_F(UploadWindow, AListIsBroughtUpToDateAndHeldToItsFolder) {
    const QString page = local.write(QStringLiteral("site/a.htm"),
                                     "<title>a</title><meta name=description content=a>"
                                     "<img src=img/c.gif alt=\"\"><img src=b.gif alt=\"\">");
    // The list names only the page, so the two images must come from reading the page itself.
    const QString list = local.write(QStringLiteral("site/a.htm.files"), (page + "\r\n").toUtf8());
    const auto window = open();
    window->AddFilesToList(list);
    const QString c = local.file(QStringLiteral("site/img/c.gif"));
    const QString b = local.file(QStringLiteral("site/b.gif"));
    // The images follow the page in the order the page names them, so c.gif comes before b.gif.
    EXPECT_EQ(queuePaths(*window), (QStringList{page, c, b}));
    // The shown name is relative to the page's folder, so the subfolder stays visible.
    EXPECT_EQ(queue(*window).topLevelItem(1)->text(0), QStringLiteral("img/c.gif"));
    // The list file on disk is rewritten with the added paths, each on its own CRLF line.
    EXPECT_TRUE(TestFolder::read(list).contains(("\r\n" + c + "\r\n" + b + "\r\n").toUtf8()));

    // Paths in this list are relative to its folder; ../single.txt leads outside it.
    const QString loose =
        local.write(QStringLiteral("site/more.files"), "../single.txt\r\nb.gif\r\n");
    window->AddFilesToList(loose);
    // Only b.gif is queued, and the earlier queue is replaced by it.
    EXPECT_EQ(queuePaths(*window), QStringList{b});
    click(*window, "cmdUploadAll");
    QMessageBox* question = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        return (question = window->findChild<QMessageBox*>(QStringLiteral("pageCheckQuestion")));
    }));
    EXPECT_TRUE(question->text().contains(loose + ": error: the list names " +
                                          local.file(QStringLiteral("single.txt")) +
                                          ", which climbs out of the page's folder"))
        << question->text().toStdString();
    // Cancel on the check's question stops the upload before it begins: no status line is ever
    // written.
    question->button(QMessageBox::Cancel)->click();
    EXPECT_FALSE(window->isUploading());
    EXPECT_TRUE(statusLines.isEmpty());
}

TEST_F(UploadWindow, UploadAllMirrorsTheLocalTreeAndReportsUploadOver) {
    startServer();
    // The remote img folder already exists, and the upload still finishes without an error.
    serverRoot.makeFolder(QStringLiteral("www/img")); // an existing remote folder is no error
    const auto window = open();
    fillSettings(*window, QStringLiteral("www"));
    window->addFileRow(local.file(QStringLiteral("single.txt")));
    window->addFolderRow(local.file(QStringLiteral("site")));
    window->addFileRow(local.file(QStringLiteral("last.txt")));
    // Upload All sends every row, whether ticked or not.
    queue(*window).topLevelItem(1)->setCheckState(0, Qt::Unchecked); // ticks do not matter here

    click(*window, "cmdUploadAll");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, kUploadOver}}));
    EXPECT_EQ(serverTree(QStringLiteral("www")),
              (QStringList{"a.htm", "b.gif", "css/", "css/d.css", "img/", "img/c.gif", "last.txt",
                           "single.txt"}));
    EXPECT_EQ(TestFolder::read(serverRoot.file(QStringLiteral("www/img/c.gif"))), "GIF89c");
    EXPECT_TRUE(statusLines.contains(QStringLiteral("Creating Remote Folder img")));
    EXPECT_TRUE(statusLines.contains(QStringLiteral("Changing remote directory to img")));
    EXPECT_EQ(status(*window), kUploadOver);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(enabledDuringStatus.isEmpty());
    // The first status change already sees Upload All disabled, so a second upload cannot begin
    // while one runs.
    EXPECT_FALSE(enabledDuringStatus.first()); // no second upload while it worked
    const auto* progress = window->findChild<QProgressBar*>(QStringLiteral("prgUpload"));
    EXPECT_EQ(progress->value(), progress->maximum());
    // Six files: single.txt, last.txt, and the four files under site (a.htm, b.gif, css/d.css,
    // img/c.gif).
    EXPECT_EQ(progress->format(), QStringLiteral("File 6 of 6"));
}

// Changed here keeping size and time stamp, and a file gone from here: the preview shows it all,
// changes nothing, and "Upload All" does what it showed.
TEST_F(UploadWindow, PreviewShowsThePlanThatUploadAllThenCarriesOut) {
    startServer();
    {
        const auto window = open();
        // With no settings file yet, "changed only" starts ticked.
        EXPECT_TRUE(checkBox(*window, "chkChangedOnly")->isChecked()); // on at the first start
        fillSettings(*window, QStringLiteral("www"));
        window->addFolderRow(local.file(QStringLiteral("site")));
        click(*window, "cmdUploadAll");
        ASSERT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, kUploadOver}}));
        messages.clear();

        // The new content "<p>A</p>" is 8 bytes, the size the preview reports below.
        test::Rewrite(local.file(QStringLiteral("site/a.htm")), "<p>A</p>");
        serverRoot.write(QStringLiteral("www/gone.htm"), "gone");
        // A snapshot of every server file and its content, compared after the preview.
        const QMap<QString, QByteArray> before = test::TreeContents(serverRoot.path());
        checkBox(*window, "chkDeleteGone")->setChecked(true);
        click(*window, "cmdPreview");
        const auto* plan = window->findChild<QTreeWidget*>(QStringLiteral("lstPlan"));
        ASSERT_TRUE(plan->isVisible());
        QStringList rows;
        for (int i = 0; i < plan->topLevelItemCount(); ++i)
            rows.append(plan->topLevelItem(i)->text(0) + u' ' + plan->topLevelItem(i)->text(1));
        // a.htm is marked for sending even though its size and time stamp match, and gone.htm,
        // which exists only on the server, is marked for deletion.
        EXPECT_EQ(rows, (QStringList{"send a.htm", "same b.gif", "same css/d.css", "same img/c.gif",
                                     "delete gone.htm"}));
        EXPECT_TRUE(status(*window).startsWith("Preview: 1 to send (8 bytes), 1 to delete, 3 "
                                               "unchanged."))
            << status(*window).toStdString();
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(test::TreeContents(serverRoot.path()), before) << "a preview changes nothing";

        // Only the removals the preview showed are carried out.
        serverRoot.write(QStringLiteral("www/later.htm"), "not in the plan");
        click(*window, "cmdUploadAll");
        EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, kUploadOver}}));
        QMap<QString, QByteArray> expected = test::TreeContents(local.file("site"));
        expected.insert(QStringLiteral("later.htm"), "not in the plan");
        // The www folder ends up equal to the local site plus later.htm; gone.htm was deleted as
        // the plan showed.
        EXPECT_EQ(test::TreeContents(serverRoot.file("www")), expected);
        EXPECT_FALSE(plan->isVisible());
        // Unticked before Cancel, which saves it; the reopened window below must show it unticked.
        checkBox(*window, "chkChangedOnly")->setChecked(false);
        click(*window, "cmdCancel");
    }
    EXPECT_FALSE(checkBox(*open(), "chkChangedOnly")->isChecked()) << "kept with the settings";
}

// A page in the queue is checked before anything is sent; Cancel on what the check found keeps
// everything on this computer.
TEST_F(UploadWindow, ThePageIsCheckedFirstAndCancelSendsNothing) {
    startServer();
    const auto window = open();
    // An empty remote folder means the upload goes into the login folder.
    fillSettings(*window, QString());
    window->addFileRow(local.write(QStringLiteral("page.htm"), "<img src=gone.png alt=x>"));
    // Clicked directly rather than through click, so the test can look for the check's question
    // itself.
    window->findChild<QPushButton*>(QStringLiteral("cmdUploadAll"))->click();
    QMessageBox* question = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        return (question = window->findChild<QMessageBox*>(QStringLiteral("pageCheckQuestion")));
    }));
    // The check finds two errors on this page: an image that does not exist and a missing <title>.
    EXPECT_TRUE(question->text().contains(QStringLiteral("error: <img> src=\"gone.png\" names")));
    EXPECT_TRUE(question->text().contains(QStringLiteral("error: the page has no <title>")));
    question->button(QMessageBox::Cancel)->click();
    EXPECT_FALSE(window->isUploading());
    EXPECT_TRUE(statusLines.isEmpty());
    // Cancel here means the server was never written to.
    EXPECT_TRUE(serverTree().isEmpty());
}

TEST_F(UploadWindow, UploadSelectedSendsOnlyTickedRows) {
    startServer();
    const QString list = local.write(QStringLiteral("page.files"),
                                     (local.file(QStringLiteral("single.txt")) + "\r\n" +
                                      local.file(QStringLiteral("last.txt")) + "\r\n")
                                         .toUtf8());
    const auto window = open();
    fillSettings(*window, QString());
    // The list's two rows arrive unticked, so Upload Check has nothing to send yet.
    window->AddFilesToList(list);
    // Nothing ticked yet: the user is told so and the server is never contacted.
    click(*window, "cmdUploadCheck");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Information,
                                         QStringLiteral("Tick the files to upload first.")}}));
    EXPECT_TRUE(statusLines.isEmpty());
    // The progress bar is never started, so its format stays empty.
    EXPECT_TRUE(window->findChild<QProgressBar*>(QStringLiteral("prgUpload"))->format().isEmpty());
    EXPECT_TRUE(serverTree().isEmpty());

    // Row 1 is last.txt; single.txt stays unticked and is not sent.
    queue(*window).topLevelItem(1)->setCheckState(0, Qt::Checked);
    click(*window, "cmdUploadCheck");
    EXPECT_EQ(serverTree(), QStringList{QStringLiteral("last.txt")});
    // Two messages: the earlier notice about ticking, and one from this upload.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_NE(status(*window), kUploadOver); // the status box keeps the last step
}

TEST_F(UploadWindow, WrongPasswordIsReportedOnceAndTheNextUploadStartsAfresh) {
    startServer();
    const auto window = open();
    // The server refuses this password at login.
    fillSettings(*window, QString(), QStringLiteral("not-the-password"));
    window->addFileRow(local.file(QStringLiteral("single.txt")));
    window->addFolderRow(local.file(QStringLiteral("site")));
    click(*window, "cmdUploadAll");
    // A failed upload sends nothing through the sink; its only report is the failures box.
    EXPECT_TRUE(messages.isEmpty());
    const Failures refused = failures(*window);
    EXPECT_EQ(refused.boxes, 1);
    EXPECT_TRUE(refused.reasons.contains(QStringLiteral("Check the user name and password.")))
        << refused.reasons.toStdString();
    EXPECT_TRUE(refused.details.startsWith(QStringLiteral("Error Msg: ")));
    // Two rows are queued, but the refused login is reported once, not once per row.
    EXPECT_EQ(refused.details.count(QStringLiteral("Error Msg: ")), 1);
    EXPECT_TRUE(serverTree().isEmpty());
    EXPECT_TRUE(window->isEnabled());

    type(*window, "txtPassword", kPassword);
    messages.clear();
    click(*window, "cmdUploadAll");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, kUploadOver}}));
    // Zero because failures already deleted the earlier box: this run put up none.
    EXPECT_EQ(failures(*window).boxes, 0);
    EXPECT_TRUE(serverTree().contains(QStringLiteral("img/c.gif")));
    expectPasswordNowhere();
}

TEST_F(UploadWindow, MissingRemoteFolderIsMadeARefusedOneSendsNothingElsewhere) {
    startServer();
    // Folders can be made under missing, but the test server refuses to make any inside refused.
    serverRoot.makeFolder(QStringLiteral("refused"));
    const auto window = open();
    window->addFileRow(local.file(QStringLiteral("single.txt")));

    fillSettings(*window, QStringLiteral("missing/deeper"));
    click(*window, "cmdUploadAll");
    EXPECT_EQ(failures(*window).boxes, 0);
    // Both levels of missing/deeper are made, and the file goes into the deepest one.
    EXPECT_EQ(serverTree(), (QStringList{"missing/", "missing/deeper/", "missing/deeper/single.txt",
                                         "refused/"}));
    serverRoot.makeFolder(QStringLiteral("refused")); // the tree check above reads it only
    // Removed so the next tree check shows only what the second upload leaves.
    QDir(serverRoot.file(QStringLiteral("missing"))).removeRecursively();

    messages.clear();
    type(*window, "txtRemoteDir", QStringLiteral("refused/sub"));
    click(*window, "cmdUploadAll");
    const Failures missing = failures(*window);
    EXPECT_EQ(missing.details.count(QStringLiteral("Error Msg: ")), 1);
    // The report names the step that failed, which is changing into the remote folder.
    EXPECT_TRUE(missing.details.contains(QStringLiteral("Procedure: FTPChangeRemoteFolder")));
    EXPECT_TRUE(missing.reasons.contains(QStringLiteral("refused/sub does not exist")));
    EXPECT_TRUE(messages.isEmpty());
    // When the remote folder cannot be entered, the file is not sent to the login folder instead.
    EXPECT_EQ(serverTree(), QStringList{QStringLiteral("refused/")}); // not in the login folder
}

// Every file refused: one box at the end says why in plain words and what to do, names the
// files, and keeps each report under Details; the window says how it ended.
TEST_F(UploadWindow, AFolderThatTakesNoFilesIsToldOnceWithTheReasonAndWhatToDo) {
    startServer();
    serverRoot.makeFolder(QStringLiteral("refused"));
    const auto window = open();
    fillSettings(*window, QStringLiteral("refused"));
    QStringList names;
    for (int i = 1; i <= 8; ++i) {
        names.append(QStringLiteral("file%1.txt").arg(i));
        window->addFileRow(local.write(names.last(), "x"));
    }
    // Rows added with addFileRow count as ticked, so both buttons send all eight files and each
    // run must end the same way.
    for (const char* button : {"cmdUploadAll", "cmdUploadCheck"}) {
        SCOPED_TRACE(button);
        click(*window, button);
        // messages stays empty across both runs, which shows each run adds nothing to the sink.
        EXPECT_TRUE(messages.isEmpty()) << "no box per file, nor a second one at the end";
        const Failures refused = failures(*window);
        EXPECT_EQ(refused.boxes, 1);
        EXPECT_EQ(refused.headline,
                  QStringLiteral("The upload ended with errors: 0 of 8 files arrived on the "
                                 "server."));
        const QString sentence = QStringLiteral("The server refused to write into /refused: "
                                                "check that this login may write there.\nNot "
                                                "sent: ");
        ASSERT_TRUE(refused.reasons.startsWith(sentence)) << refused.reasons.toStdString();
        // Two connections send at once: the files are named in the order they failed.
        QStringList notSent = refused.reasons.mid(sentence.size()).split(QStringLiteral(", "));
        notSent.sort();
        EXPECT_EQ(notSent, names);
        // One report per refused file: 8 files, 8 FTPPut entries.
        EXPECT_EQ(refused.details.count(QStringLiteral("Procedure: FTPPut")), 8);
        EXPECT_TRUE(refused.details.startsWith(QStringLiteral("Error Msg: 550 ")))
            << refused.details.toStdString();
        // The status box ends on the same sentence as the box's headline.
        EXPECT_EQ(status(*window), refused.headline);
        EXPECT_EQ(window->findChild<QProgressBar*>(QStringLiteral("prgUpload"))->format(),
                  QStringLiteral("0 of 8 files arrived"));
        EXPECT_EQ(serverTree(), QStringList{QStringLiteral("refused/")});
    }
}

TEST_F(UploadWindow, FolderWithoutFilesEndsItsWalkWithNoFilesFound) {
    startServer();
    // only-folders holds two subfolders, each with a file, and no file directly inside it.
    local.write(QStringLiteral("only-folders/first/x.txt"), "x");
    local.write(QStringLiteral("only-folders/second/y.txt"), "y");
    local.makeFolder(QStringLiteral("empty"));
    const auto window = open();
    fillSettings(*window, QString());
    window->addFolderRow(local.file(QStringLiteral("only-folders")));
    window->addFolderRow(local.file(QStringLiteral("empty")));
    click(*window, "cmdUploadAll");

    // The walk ends at the first subfolder, once it has been made and entered.
    const Failures noFiles = failures(*window);
    EXPECT_TRUE(noFiles.details.startsWith(QStringLiteral("No files found.")));
    EXPECT_TRUE(noFiles.reasons.startsWith(QStringLiteral("A folder in the queue, or one inside "
                                                          "it, holds no files of its own")));
    const int shownAt = statusLines.indexOf(QStringLiteral("Changing remote directory to first"));
    EXPECT_GE(shownAt, 0);
    // Only the first subfolder was made on the server; second and empty were never reached.
    EXPECT_EQ(serverTree(), QStringList{QStringLiteral("first/")});
    EXPECT_FALSE(messages.contains(Message{QMessageBox::NoIcon, kUploadOver}));
}

TEST_F(UploadWindow, AnEmptyLeafFolderIsNotPassedOverInSilence) {
    startServer();
    local.makeFolder(QStringLiteral("empty"));
    const auto window = open();
    fillSettings(*window, QString());
    window->addFolderRow(local.file(QStringLiteral("empty")));
    click(*window, "cmdUploadAll");
    EXPECT_TRUE(messages.isEmpty());
    // An empty folder alone gives exactly this detail, with nothing else added.
    EXPECT_EQ(failures(*window).details, QStringLiteral("No files found."));
}

TEST_F(UploadWindow, ServerThatGoesAwayMidUploadEndsWithAnErrorAndAnEnabledWindow) {
    startServer(FtpTestServer::Security::Plain, FtpTestServer::Mode::SlowStore);
    // 512 KiB on a server that stores slowly, so the server can be stopped while the file is still
    // on its way.
    local.write(QStringLiteral("site/b.gif"), QByteArray(512 * 1024, 'b')); // on its way a while
    const auto window = open();
    fillSettings(*window, QString());
    window->addFolderRow(local.file(QStringLiteral("site")));
    // The server stops once the status line names b.gif, in the middle of the upload.
    onStatus = [this](const QString& line) {
        if (line.endsWith(QStringLiteral("b.gif")))
            server->stop();
    };
    click(*window, "cmdUploadAll");
    EXPECT_EQ(failures(*window).boxes, 1);
    EXPECT_FALSE(messages.contains(Message{QMessageBox::NoIcon, kUploadOver}));
    // Even though the server went away, the window is left usable.
    EXPECT_TRUE(window->isEnabled());
    expectPasswordNowhere();
}

// A large file on its way to a slow server: the window keeps working, Stop ends the upload at
// once, and no file stands cut short under its own name on the server. A file that was on the
// server before keeps its old content.
TEST_F(UploadWindow, StopDuringALargeFileLeavesNothingHalfWritten) {
    startServer(FtpTestServer::Security::Plain, FtpTestServer::Mode::SlowStore);
    const QByteArray old(1000, 'o');
    // live.bin already exists on the server with 1000 bytes; it must keep them after the stop.
    serverRoot.write(QStringLiteral("live.bin"), old);
    const auto window = open();
    fillSettings(*window, QString());
    // Two files of 4 MiB each (4 << 20 bytes), slow enough to still be in transit when Stop is
    // clicked.
    window->addFileRow(local.write(QStringLiteral("live.bin"), QByteArray(4 << 20, 'n')));
    window->addFileRow(local.write(QStringLiteral("new.bin"), QByteArray(4 << 20, 'n')));
    type(*window, "txtConnections", QStringLiteral("2"));

    // Clicked directly, because click would wait for the upload to end and Stop could never be
    // pressed.
    window->findChild<QPushButton*>(QStringLiteral("cmdUploadAll"))->click();
    auto* stop = window->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    // During an upload, the Cancel button reads Stop.
    EXPECT_EQ(stop->text(), QStringLiteral("Stop"));
    // The event loop keeps running while the files go out: timers fire, the window repaints.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    // Twenty ticks at 10 ms each: about 200 ms in which timers kept firing while the upload ran.
    ASSERT_TRUE(test::waitFor([&] { return ticks >= 20; }));
    EXPECT_TRUE(window->isUploading());
    // Bytes have already reached the server, so the stop really interrupts a transfer.
    EXPECT_GT(QFileInfo(serverRoot.file(QStringLiteral("new.bin"))).size(), 0);
    window->repaint();

    QElapsedTimer clock;
    clock.start();
    stop->click();
    ASSERT_TRUE(test::waitFor([&] { return !window->isUploading(); }));
    // libcurl waits for a server in steps of a second: the stop does not wait for the step.
    EXPECT_LT(clock.elapsed(), 500);
    // The button reads Cancel again once the upload has ended.
    EXPECT_EQ(stop->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(status(*window).startsWith(QStringLiteral("Upload stopped: 0 of 2 files")))
        << status(*window).toStdString();
    // Nothing from the interrupted transfers stays on the server, and new.bin is absent under its
    // own name.
    EXPECT_EQ(serverTree(), QStringList{QStringLiteral("live.bin")});
    EXPECT_EQ(TestFolder::read(serverRoot.file(QStringLiteral("live.bin"))), old);
    EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("cmdUploadAll"))->isEnabled());
}

// Plain HTTP carries the password unprotected: said under the address while it is one.
TEST_F(UploadWindow, APlainHttpAddressIsWarnedAbout) {
    const auto window = open();
    const auto* warning = window->findChild<QLabel*>(QStringLiteral("lblPlainHttp"));
    ASSERT_TRUE(warning);
    const std::pair<const char*, bool> addresses[] = {
        {"dav://cloud.example.com/dav", true},
        {"HTTP://cloud.example.com/remote.php/dav/files/me", true},
        {"davs://cloud.example.com/dav", false},
        {"https://cloud.example.com/remote.php/dav/files/me", false},
        {"ftp.example.com", false},
    };
    for (const auto& [address, warned] : addresses) {
        type(*window, "txtServerName", QString::fromLatin1(address));
        // The label follows each edit of the address, not only the address that was saved.
        EXPECT_EQ(warning->isVisible(), warned) << address;
    }
}

TEST_F(UploadWindow, PortThatIsNoPortNumberStopsTheUploadBeforeItStarts) {
    const auto window = open();
    window->addFileRow(local.file(QStringLiteral("single.txt")));
    // None of these is a port: a word, 65536 which is above 65535, a negative number and a
    // fraction.
    for (const char* port : {"http", "65536", "-1", "21.5"}) {
        messages.clear();
        type(*window, "txtServerPort", QString::fromLatin1(port));
        click(*window, "cmdUploadAll");
        click(*window, "cmdUploadCheck");
        // Both buttons refuse with the same warning, two messages per port, before any status line
        // is written.
        EXPECT_EQ(messages, (QList<Message>(2, {QMessageBox::Warning, ServerPortMessage()})))
            << "port \"" << port << '"';
        EXPECT_TRUE(statusLines.isEmpty());
    }
}

TEST_F(UploadWindow, ExplicitTlsNeedsTheServersAuthority) {
    startServer(FtpTestServer::Security::ExplicitTls);
    const auto window = open();
    fillSettings(*window, QString());
    type(*window, "txtServerName", QStringLiteral("ftpes://127.0.0.1"));
    window->addFileRow(local.file(QStringLiteral("single.txt")));
    click(*window, "cmdUploadAll");
    // An authority the system does not know is refused.
    EXPECT_EQ(failures(*window).details.count(QStringLiteral("Error Msg: ")), 1);
    EXPECT_TRUE(serverTree().isEmpty());

    messages.clear();
    // Giving the server's own certificate authority lets the same upload succeed.
    type(*window, "txtCaFile", server->certificateAuthorityFile());
    click(*window, "cmdUploadAll");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, kUploadOver}}));
    EXPECT_EQ(TestFolder::read(serverRoot.file(QStringLiteral("single.txt"))), "single");
}

} // namespace
} // namespace kestrova
