// The whole road of one page through the real windows: new, the ten wizard steps, save, template
// preview, Generate Page, an edit in the visual view, save, and the upload to a real FTP server.

#include "app/editorwizard.h"
#include "editor/editordialogs.h"
#include "editor/formattoolbar.h"
#include "editor/frmmain.h"
#include "editor/htmleditview.h"
#include "editor/previewpane.h"
#include "editor/sourceview.h"
#include "storage/datafolders.h"
#include "storage/passwordprotector.h"
#include "tests/support/editorwaits.h"
#include "tests/support/ftpserver.h"
#include "tests/support/pagecheckanswer.h"
#include "tests/support/testfiles.h"
#include "tests/support/waitfor.h"
#include "uploadwindow/frmuploadinfo.h"
#include "widgets/xpcmdbutton.h"
#include "wizard/frmwizard.h"
#include "wizard/wizarddialogs.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace kestrova {
namespace {

using test::FtpTestServer;
using test::TestFolder;
using test::waitFor;

// The editor's questions: Yes to "new", the page's name stays the one the wizard chose.
class EditorAnswers final : public EditorDialogs {
public:
    // Every notice the editor shows lands here instead of in a message box, and the test expects
    // the list to be empty after the save.
    QStringList notices;
    void showNotice(const QString& text) override { notices.append(text); }
    // Any question about unsaved changes is answered Discard, so a command that would ask never
    // waits for a click.
    ChangesAnswer askSaveChanges(const QString&) override { return ChangesAnswer::Discard; }
    // The file and value choosers answer with an empty string or nullopt, the same answer a
    // cancelled dialog gives.
    QString askSaveFileName() override { return {}; }
    std::optional<QColor> chooseBackgroundColor() override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice&) override { return std::nullopt; }
    std::optional<QString> chooseLinkAddress(const QString&) override { return std::nullopt; }
    QString chooseImageFile() override { return {}; }
    std::optional<QString> choosePictureText() override { return std::nullopt; }
    std::optional<QSize> chooseTableSize() override { return std::nullopt; }
    // Every yes/no question the editor asks is answered Yes, not only the one asked by "new".
    bool askYesNo(const QString&) override { return true; }
    QString askOpenFileName() override { return {}; }
    void openExternally(const QUrl&) override {}
};

// The wizard's questions: the save dialog of Generate Page answers with `pagePath`.
class WizardAnswers final : public WizardDialogs {
public:
    QString pagePath;
    // The test expects this list to be empty once "new" returns, so any notice from the wizard
    // fails the test.
    QStringList notices;
    void showNotice(const QString& text) override { notices.append(text); }
    QString chooseProductImage() override { return {}; }
    QString choosePagePath() override { return pagePath; }
    // Every replace question is answered Yes and every restore question No; no wizard dialog stops
    // the test.
    bool askReplace(const QString&) override { return true; }
    bool askRestore(const QString&) override { return false; }
    void openExternally(const QUrl&) override {}
};

// Runs `act` once on the modal window of type T when it shows; `act` must close it.
template <typename T> void whenShown(std::function<void(T&)> act) {
    // The timer lives on the heap because the modal window opens only after this function returns.
    // The timer keeps ticking inside that window's event loop and frees itself with deleteLater
    // once it has found the window.
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // Until a modal widget of type T is active, qobject_cast gives null and the tick returns;
        // the timer polls again 50 ms later.
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window)
            return;
        // The timer stops before `act` runs. `act` spins the event loop through waitFor, and a
        // running timer would tick there and call `act` a second time.
        timer->stop();
        timer->deleteLater();
        act(*window);
    });
    timer->start();
}

// ASSERT_NE in a void helper returns only from this helper, not from the test. A missing field is
// recorded as a failure, and the caller goes on.
template <typename W> void type(QWidget& window, const char* name, const QString& text) {
    auto* box = window.findChild<W*>(QString::fromLatin1(name));
    ASSERT_NE(box, nullptr) << name;
    // QPlainTextEdit has setPlainText and no setText. `if constexpr` chooses the call at compile
    // time, so any other W only needs setText.
    if constexpr (std::is_same_v<W, QPlainTextEdit>)
        box->setPlainText(text);
    else
        box->setText(text);
}

void click(QWidget& window, const char* name) {
    auto* button = window.findChild<xpcmdbutton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    // The button's Click signal is emitted directly, with no mouse events sent to the widget.
    emit button->Click();
}

// With KESTROVA_ROAD_SCREENSHOTS naming a folder, the road leaves a picture of each window there
// (docs/screenshots/road-*.png are made this way).
void screenshot(QWidget& window, const char* name) {
    // With the variable unset or empty, the function returns at once, so an ordinary run has no
    // extra wait.
    const QString folder = qEnvironmentVariable("KESTROVA_ROAD_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // The condition is never true, so this is a 1.5 s pause during which events keep being
    // processed.
    waitFor([] { return false; }, 1500); // let the browser views paint
    // The name "wizard" gives <folder>/road-wizard.png. grab() renders the widget itself rather
    // than reading the screen.
    window.grab().save(folder + QStringLiteral("/road-") + QLatin1String(name) +
                       QStringLiteral(".png"));
}

// The fields of every step are filled first. Each Add click then stores the FAQ, feature or
// testimonial typed just before it, so each Add must follow its own fields.
void fillTheTenSteps(frmWizard& wizard, const QString& picture) {
    type<QLineEdit>(wizard, "txtSoftwareName", QStringLiteral("Brassowl Clock"));
    type<QLineEdit>(wizard, "txtOneLiner", QStringLiteral("Unmistakably punctual"));
    type<QLineEdit>(wizard, "txtSupportURL", QStringLiteral("https://brassowl.example/help"));
    type<QPlainTextEdit>(wizard, "txtProblem", QStringLiteral("Meetings start late."));
    type<QLineEdit>(wizard, "txtProductImage", picture);
    type<QLineEdit>(wizard, "txtProductCaption", QStringLiteral("The owl on your desktop"));
    type<QLineEdit>(wizard, "txtFAQQuestion", QStringLiteral("Does it chime?"));
    type<QPlainTextEdit>(wizard, "txtFAQAnswer", QStringLiteral("Every hour, softly."));
    click(wizard, "xpcmdFAQAdd");
    type<QLineEdit>(wizard, "txtFeatureName", QStringLiteral("Hoot alarm"));
    type<QPlainTextEdit>(wizard, "txtFeatureDetail", QStringLiteral("Wakes you gently."));
    click(wizard, "xpcmdFeatureAdd");
    type<QLineEdit>(wizard, "txtTestimonialName", QStringLiteral("Ann"));
    type<QLineEdit>(wizard, "txtTestimonialAdditionalInfo", QStringLiteral("Night owl"));
    type<QPlainTextEdit>(wizard, "txtTestimonial", QStringLiteral("Never late again."));
    click(wizard, "xpcmdTestimonialAdd");
    type<QPlainTextEdit>(wizard, "txtPurchaseURL", QStringLiteral("https://brassowl.example/buy"));
    type<QLineEdit>(wizard, "txtMRP", QStringLiteral("$29"));
    // Through every step, as a user pages through them, to the template step.
    while (wizard.currentStep() != 8)
        click(wizard, "xpcmdNext");
}

// One test covers the whole path, and each stage depends on the file the stage before it left
// behind.
TEST(RoadOfOnePage, FromNewToTheFilesOnTheServer) {
    TestFolder program;
    // `program` acts as the program's folder: sites/ receives the wizard's saved .ini, and
    // templates/ holds only what is copied below.
    ASSERT_TRUE(QDir().mkpath(program.file(QStringLiteral("sites"))));
    const QString shipped = test::sourceFolder() + QStringLiteral("/templates");
    ASSERT_TRUE(QDir().mkpath(program.file(QStringLiteral("templates"))));
    // The "Clarity*" filter copies the Clarity template and its companion files, among them
    // Clarity_style.css, which the upload later checks byte for byte.
    for (const QString& name : QDir(shipped).entryList({QStringLiteral("Clarity*")}, QDir::Files))
        ASSERT_TRUE(
            QFile::copy(shipped + u'/' + name, program.file(QStringLiteral("templates/") + name)));
    TestFolder pictures;
    const QString picture = pictures.file(QStringLiteral("owl.png"));
    // A 40×30 picture in one colour; only its bytes matter, compared at the end with the copy on
    // the server.
    QImage owl(40, 30, QImage::Format_RGB32);
    owl.fill(Qt::darkYellow);
    ASSERT_TRUE(owl.save(picture, "PNG"));
    TestFolder site;
    const QString page = site.file(QStringLiteral("index.htm"));
    TestFolder serverRoot;
    FtpTestServer server(serverRoot.path());

    const DataFolders folders(program.path());
    auto editorAnswers = std::make_unique<EditorAnswers>();
    // A reference is kept before the unique_ptr moves into the editor. It reaches the editor-owned
    // object for as long as `editor` lives.
    EditorAnswers& editorNotices = *editorAnswers;
    frmMain editor(folders, std::move(editorAnswers));
    editor.showNormal();
    screenshot(editor, "editor");
    // The wizard the editor's commands show (made here as the editor's child, it is the one they
    // use), answering its dialogs from the test.
    auto wizardAnswers = std::make_unique<WizardAnswers>();
    wizardAnswers->pagePath = page;
    WizardAnswers& wizardNotices = *wizardAnswers;
    // The pointer is not kept: `&editor` is the parent, and it owns and deletes the wizard. The
    // answers object moves in, and the test reaches it through `wizardNotices`.
    new frmWizard(
        folders, PasswordProtector(program.file(QStringLiteral("key"))),
        [&editor](const QString& path, std::function<bool()> write,
                  std::function<void(bool)> taken) {
            // The wizard hands over (path, write, taken), and OpenGeneratedPage takes them as
            // (path, taken, write). The lambda swaps the last two.
            editor.OpenGeneratedPage(path, std::move(taken), std::move(write));
        },
        std::move(wizardAnswers), &editor);
    ConnectWizard(editor, folders);

    // new → the ten steps → save → template preview → Generate Page.
    bool previewWritten = false;
    // The handler is set up before the command, because "new" shows the wizard modally. This
    // lambda runs inside that modal loop.
    whenShown<frmWizard>([&](frmWizard& wizard) {
        fillTheTenSteps(wizard, picture);
        click(wizard, "xpcmdSave");
        wizard.findChild<QComboBox*>(QStringLiteral("cmbTemplates"))
            ->setCurrentText(QStringLiteral("Clarity"));
        // With Clarity chosen, this writes the template preview to folders.temporaryPage(). The
        // check at the next step runs while the wizard is still open, because the file is needed
        // then.
        click(wizard, "xpcmdMoreTemplates");
        screenshot(wizard, "wizard");
        previewWritten = QFileInfo::exists(folders.temporaryPage());
        click(wizard, "xpcmdEditInEditor");
    });
    editor.runMainCommand(QStringLiteral("new"));
    EXPECT_TRUE(wizardNotices.notices.isEmpty()) << wizardNotices.notices.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(program.file(QStringLiteral("sites/Brassowl Clock.ini"))));
    EXPECT_TRUE(previewWritten);
    // ASSERT stops the test here, because the edit, save and upload that follow all work on this
    // file.
    ASSERT_EQ(editor.currentFile(), page);
    screenshot(editor, "generated");

    // Edit in the visual view: the one-liner set in italics through the formatting toolbar, then
    // save.
    editor.tabs()->setCurrentIndex(frmMain::VisualTab);
    // The visual view loads the page asynchronously; a selection made before loading ends would
    // find no text.
    ASSERT_TRUE(waitFor([&] { return !editor.visualView()->isLoading(); }));
    bool selected = false;
    // The XPath finds the first text node containing 'Unmistakably', which is the one-liner, and
    // selects all its contents, so italics cover exactly "Unmistakably punctual". The callback
    // ignores its result and only signals that the script ran.
    editor.visualView()->page()->runJavaScript(
        QStringLiteral("var t = document.evaluate(\"//text()[contains(., 'Unmistakably')]\", "
                       "document.body, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null)"
                       ".singleNodeValue; var r = document.createRange(); r.selectNodeContents(t);"
                       "var s = window.getSelection(); s.removeAllRanges(); s.addRange(r); true"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant&) { selected = true; });
    ASSERT_TRUE(waitFor([&] { return selected; }));
    editor.formatToolbar()->button(QStringLiteral("italic"))->trigger();
    // Either <i> or <em> counts. The editor's HTML is polled for up to 10 s, because the change
    // shows up asynchronously.
    const QRegularExpression italic(QStringLiteral("<(i|em)>Unmistakably punctual</(i|em)>"));
    ASSERT_TRUE(waitFor(
        [&] { return italic.match(test::VisualHtml(*editor.visualView())).hasMatch(); }, 10000))
        << test::VisualHtml(*editor.visualView()).toStdString();
    screenshot(editor, "visual");
    editor.runMainCommand(QStringLiteral("save"));
    // Saving runs asynchronously; isWritingPage() turns false when the file is written, and only
    // then is it read back from disk.
    ASSERT_TRUE(waitFor([&] { return !editor.isWritingPage(); }));
    EXPECT_TRUE(editorNotices.notices.isEmpty()) << editorNotices.notices.join(u'|').toStdString();
    EXPECT_TRUE(italic.match(QString::fromUtf8(TestFolder::read(page))).hasMatch());
    // The source view shows the saved page.
    editor.tabs()->setCurrentIndex(frmMain::SourceTab);
    // After the tab changes, the test again waits for isWritingPage() to turn false before it
    // reads the source view's text.
    ASSERT_TRUE(waitFor([&] { return !editor.isWritingPage(); }));
    EXPECT_TRUE(italic.match(editor.sourceView()->text()).hasMatch());
    screenshot(editor, "source");
    // The preview at a phone's width.
    editor.tabs()->setCurrentIndex(frmMain::PreviewTab);
    auto* widths = editor.findChild<QComboBox*>(QStringLiteral("cmbPreviewWidth"));
    // findData finds the entry whose data is the phone width; the next change picks the entry
    // whose data is 0 before the upload.
    widths->setCurrentIndex(widths->findData(PreviewPane::kPhoneWidth));
    screenshot(editor, "preview-phone");
    widths->setCurrentIndex(widths->findData(0));

    // upload: the window filled from the page's dependency list, sent with Upload All.
    QStringList uploadMessages;
    // setMessageSink sends every message to `uploadMessages` instead of a message box, so "Upload
    // Over" can be waited for.
    whenShown<FrmUploadInfo>([&](FrmUploadInfo& upload) {
        upload.setMessageSink(
            [&](QMessageBox::Icon, const QString& text) { uploadMessages.append(text); });
        type<QLineEdit>(upload, "txtServerName", QStringLiteral("127.0.0.1"));
        // The FTP server's port is only known at run time, so it is read from `server` here.
        type<QLineEdit>(upload, "txtServerPort", QString::number(server.port()));
        type<QLineEdit>(upload, "txtUserId", QStringLiteral("tester"));
        type<QLineEdit>(upload, "txtPassword", QStringLiteral("secret"));
        type<QLineEdit>(upload, "txtRemoteDir", QStringLiteral("/"));
        upload.findChild<QPushButton*>(QStringLiteral("cmdUploadAll"))->click();
        // The generated page names its sharing picture relatively: a warning, sent anyway.
        EXPECT_TRUE(test::UploadAnyway(upload).contains(QStringLiteral("og:image")));
        // waitFor spins the event loop inside the modal window while the upload runs; "Upload
        // Over" marks its end.
        EXPECT_TRUE(waitFor([&] { return uploadMessages.contains(QStringLiteral("Upload Over")); }))
            << uploadMessages.join(u'|').toStdString();
        screenshot(upload, "upload");
        // reject() closes the window, so runMainCommand("upload") can return and the server's
        // files can be checked.
        upload.reject();
    });
    editor.runMainCommand(QStringLiteral("upload"));

    // The remote folder was "/", so the page arrives at the top of serverRoot.
    const QString arrived = serverRoot.file(QStringLiteral("index.htm"));
    EXPECT_TRUE(italic.match(QString::fromUtf8(TestFolder::read(arrived))).hasMatch());
    // The picture and the template's style sheet must arrive unchanged: the picture is compared
    // with the test's owl.png, and the style sheet with the copy in the source tree.
    EXPECT_EQ(TestFolder::read(serverRoot.file(QStringLiteral("owl.png"))),
              TestFolder::read(picture));
    EXPECT_EQ(TestFolder::read(serverRoot.file(QStringLiteral("Clarity_style.css"))),
              TestFolder::read(shipped + QStringLiteral("/Clarity_style.css")));
}

} // namespace
} // namespace kestrova
