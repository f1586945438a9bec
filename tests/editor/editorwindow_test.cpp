/*
 * Drives the main editor window (frmMain) across its visual, source and preview tabs inside a real
 * browser engine, with every question the window would ask answered by a ScriptedDialogs object
 * that the fixture hands to it. Each test builds a fresh window over two temporary folders, one
 * for program data and one for pages, and waits until the visual view has loaded. Tests then act
 * through tab switches, toolbar actions, JavaScript run in the pages and synthesised key events.
 * The browser answers asynchronously, so checks poll with waitFor rather than reading state at
 * once, and selectTab waits until the window has finished writing the page. File-dialog tests poll
 * for the modal QFileDialog and answer it by typing a name.
 */
#include "editor/editordialogs.h"
#include "editor/formattoolbar.h"
#include "editor/frmmain.h"
#include "editor/htmleditview.h"
#include "editor/linkdialog.h"
#include "editor/picturetextdialog.h"
#include "editor/previewpane.h"
#include "editor/previewview.h"
#include "editor/sourceview.h"
#include "storage/recoverycopy.h"
#include "tests/support/editorwaits.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpictures.h"
#include "tests/support/waitfor.h"
#include "widgets/makersettings.h"
#include "widgets/officexptoolbar.h"
#include "widgets/usersettings.h"
#include "wizard/wizarddialogs.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineScript>

namespace kestrova {
namespace {

using test::TestFolder;
using test::waitFor;

// Answers the window's questions as a test tells it to, and notes what it was asked.
class ScriptedDialogs final : public EditorDialogs {
public:
    // Each text passed to showNotice, in order; tests check how many there were and which path
    // they name.
    QStringList notices;
    QStringList changesQuestions;
    // Cancel by default, so a test that never sets an answer keeps the window open on a changes
    // question.
    ChangesAnswer changesAnswer = ChangesAnswer::Cancel;
    // Returned unchanged by askSaveFileName; left empty, the name question comes back empty, which
    // the close test relies on to stay open.
    QString saveName;
    // Counted so a test can prove that a page which already has a file is never asked for a name.
    int saveNameQuestions = 0;
    // For each chooser below, std::nullopt stands for a cancelled choice; the stored value is
    // returned as it is and any argument the window passes is ignored.
    std::optional<QColor> background;
    std::optional<FontChoice> font;
    std::optional<QString> link;
    std::optional<QSize> tableSize;
    QString imageFile;
    std::optional<QString> pictureText;
    // Each restore question, in order; the crash test checks that it names the page.
    QStringList restoreQuestions;
    // Returned by askRestore; the crash test sets it through the dialogs it builds for the next
    // window.
    bool restoreAnswer = false;

    void showNotice(const QString& text) override { notices.append(text); }
    ChangesAnswer askSaveChanges(const QString& question) override {
        changesQuestions.append(question);
        return changesAnswer;
    }
    QString askSaveFileName() override {
        ++saveNameQuestions;
        return saveName;
    }
    std::optional<QColor> chooseBackgroundColor() override { return background; }
    std::optional<FontChoice> chooseFont(const FontChoice&) override { return font; }
    std::optional<QString> chooseLinkAddress(const QString&) override { return link; }
    QString chooseImageFile() override { return imageFile; }
    std::optional<QString> choosePictureText() override { return pictureText; }
    std::optional<QSize> chooseTableSize() override { return tableSize; }
    // Every Yes/No question is answered No.
    QStringList yesNoQuestions;
    bool askYesNo(const QString& question) override {
        yesNoQuestions.append(question);
        return false;
    }
    bool askRestore(const QString& question) override {
        restoreQuestions.append(question);
        return restoreAnswer;
    }
    // No open name is given and nothing is opened externally, so neither path leaves the test's
    // window.
    QString askOpenFileName() override { return {}; }
    void openExternally(const QUrl&) override {}
};

// Stands in for the desktop's default browser.
class OutsideOpener final : public QObject {
    Q_OBJECT
public:
    // Each address handed to open, in arrival order.
    QList<QUrl> opened;
public slots:
    // Called by name through QDesktopServices::setUrlHandler, which is why it is a slot in a
    // Q_OBJECT class and the file includes its own .moc at the end.
    void open(const QUrl& url) { opened.append(url); }
};

// Turns the asynchronous runJavaScript into a blocking call: the callback stores the value and
// sets arrived, and waitFor polls until arrived turns true. On a timeout the failure is recorded
// and a null QVariant comes back.
QVariant evaluate(QWebEngineView* view, const QString& script) {
    QVariant result;
    bool arrived = false;
    // The application world shares the page's DOM but not the JavaScript globals of the page's own
    // scripts.
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                [&](const QVariant& value) {
                                    result = value;
                                    arrived = true;
                                });
    EXPECT_TRUE(waitFor([&] { return arrived; }));
    return result;
}

// Tests compare page files to these exact bytes to prove that nothing was written; the paragraph
// with id "word" is what selectWord selects, and its text marks the page in later checks.
const QByteArray kPage = "<!DOCTYPE html>\n<html><head><title>Clock</title></head>"
                         "<body><p id=\"word\">Thimbleclock</p><p>tail</p></body></html>\n";

class EditorWindowTest : public ::testing::Test {
protected:
    // The window owns its dialogs, so a raw pointer is kept for the tests to script answers and
    // read what was asked. The ASSERT ends the test at once if the first load of the visual view
    // never finishes.
    void SetUp() override {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // Taken before the move, since afterwards the unique_ptr is empty; the pointer stays valid
        // only while m_window lives.
        m_dialogs = dialogs.get();
        m_window = std::make_unique<frmMain>(DataFolders(m_program.path()), std::move(dialogs));
        m_window->show();
        ASSERT_TRUE(waitFor([this] { return !m_window->visualView()->isLoading(); }));
    }

    frmMain& window() { return *m_window; }
    ScriptedDialogs& dialogs() { return *m_dialogs; }

    // Leaving the visual view writes its page as the browser hands it over, a moment later.
    void selectTab(int tab) {
        // Setting the index starts the switch; the wait covers the page write, which ends only
        // when the browser hands the page over.
        m_window->tabs()->setCurrentIndex(tab);
        EXPECT_TRUE(waitFor([this] { return !m_window->isWritingPage(); }));
    }

    // Hands over a real page file and waits until the visual view shows it.
    QString openPage(const QByteArray& html = kPage) {
        // The page always goes to site/page.htm, so a second call replaces the same file and the
        // window is handed the same path.
        const QString page = m_pages.write(QStringLiteral("site/page.htm"), html);
        m_window->OpenGeneratedPage(page);
        EXPECT_TRUE(waitFor([this] { return !m_window->visualView()->isLoading(); }));
        return page;
    }

    // Selects the word of the page's first paragraph in the visual view.
    void selectWord() {
        // The range covers the paragraph's contents, so a following command acts on the word
        // alone.
        evaluate(m_window->visualView(),
                 QStringLiteral("var r = document.createRange();"
                                "r.selectNodeContents(document.getElementById('word'));"
                                "var s = window.getSelection(); s.removeAllRanges(); s.addRange(r);"
                                "true"));
    }

    // A key as the keyboard gives it to the visual view.
    void pressKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        // Keys are sent to the view's focus proxy, the child widget that takes its keyboard input,
        // so the page receives them as it would from the keyboard.
        QWidget* target = m_window->visualView()->focusProxy();
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        // sendEvent delivers synchronously; the page may still handle the key later, which is why
        // callers wait on what the page shows.
        QApplication::sendEvent(target, &down);
        QApplication::sendEvent(target, &up);
    }

    void typeLetters(const QString& letters) {
        // Each letter becomes its key code by offset from Key_A: 'b' gives 'B' minus 'A' = 1, so
        // Key_B with no modifier and the text "b", and 'B' adds Shift. The arithmetic holds only
        // for A to Z.
        for (const QChar letter : letters)
            pressKey(Qt::Key_A + (letter.toUpper().unicode() - u'A'),
                     letter.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(letter));
    }

    // Triggers the toolbar action registered under key, the same action a click on the button
    // would trigger.
    void click(const QString& key) { m_window->formatToolbar()->button(key)->trigger(); }

    // The preview takes a new address once its navigation has started, not when it is asked to.
    bool previewShows(const QUrl& url) {
        // On a timeout the failure message carries the address the preview really shows.
        const bool shown = waitFor([&] { return m_window->previewView()->url() == url; });
        if (!shown)
            ADD_FAILURE() << "the preview shows "
                          << m_window->previewView()->url().toString().toStdString();
        return shown;
    }

    QString visualHtml() { return test::VisualHtml(*m_window->visualView()); }

    // Inserts a picture from a folder outside the page's; the page must name its copy `source`,
    // relative to the page.
    void insertPictureFromElsewhere(const QString& source) {
        // The picture is written outside site/, where the page lives, so inserting it has to copy
        // it beside the page.
        dialogs().imageFile = m_pages.write(QStringLiteral("elsewhere/owl.png"), test::TinyPng());
        dialogs().pictureText = QStringLiteral("Owl");
        // Selecting the visual tab, then the word, gives the image command a place to put the
        // picture.
        selectTab(frmMain::VisualTab);
        selectWord();
        click(QStringLiteral("image"));
        // The expected tag carries the picture's width and height plus lazy loading and async
        // decoding; the failure message prints the whole visual HTML.
        EXPECT_TRUE(waitFor([&] {
            return visualHtml().contains(QStringLiteral("<img src=\"%1\" alt=\"Owl\" width=\"1\" "
                                                        "height=\"1\" loading=\"lazy\" "
                                                        "decoding=\"async\">")
                                             .arg(source));
        })) << qPrintable(visualHtml());
        // The copy is read from site/ followed by source, so "owl.png" and "images/owl.png" both
        // resolve under the page's folder, and its bytes must match the picture chosen.
        EXPECT_EQ(TestFolder::read(m_pages.file(QStringLiteral("site/") + source)),
                  test::TinyPng());
    }

    bool previewHolds(const QString& text) {
        // Each poll runs a fresh evaluate, so text that reaches the preview after a reload is
        // still found.
        return waitFor([&] {
            return evaluate(m_window->previewView(), QStringLiteral("document.body.innerText"))
                .toString()
                .contains(text);
        });
    }

    // The page that the visual-to-source switch writes to when the window has no file of its own,
    // kept in the program's data folder.
    QString temporaryPage() const { return m_program.file(QStringLiteral("~temp.htm")); }

    // Program data folder handed to the window through DataFolders, and where the temporary page
    // and recovery copies live.
    TestFolder m_program;
    // Folder for the pages and files a test writes: site/ for the page, elsewhere/ for files
    // outside its folder.
    TestFolder m_pages;
    ScriptedDialogs* m_dialogs = nullptr;
    // Declared last, so it is destroyed first, before the two folders it works in.
    std::unique_ptr<frmMain> m_window;
};

TEST_F(EditorWindowTest, StartsOnThePreviewWithTheVisualViewAsCurrentTab) {
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Kestrova[*]"));
    EXPECT_TRUE(window().windowState() & Qt::WindowMaximized);
    // The preview tab is shown at start while gCurrentTab names the visual view as the one being
    // edited.
    EXPECT_EQ(window().tabs()->currentIndex(), frmMain::PreviewTab);
    EXPECT_EQ(window().gCurrentTab, frmMain::VisualTab);
    EXPECT_TRUE(window().currentFile().isEmpty());
    EXPECT_TRUE(window().formatToolbar()->isEnabled());
    // With no page opened the preview shows the start page.
    EXPECT_TRUE(previewShows(QUrl(maker::startPage())));
    const QStringList tabs = {window().tabs()->tabText(0), window().tabs()->tabText(1),
                              window().tabs()->tabText(2)};
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("WYSIWYG Editor View"),
                                 QStringLiteral("HTML Source Code View"),
                                 QStringLiteral("Page Preview")}));
    EXPECT_TRUE(window().sourceView()->text().isEmpty());
}

// After the window grows and is maximised, each of the three views must lie wholly inside the tab
// widget, so none is left at its old size or cut off.
TEST_F(EditorWindowTest, ViewsFitTheirTabsAfterTheWindowGrows) {
    window().resize(1400, 900);
    window().setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    for (QWidget* view : {static_cast<QWidget*>(window().visualView()),
                          static_cast<QWidget*>(window().sourceView()),
                          static_cast<QWidget*>(window().previewView())}) {
        const QRect inTabs(view->mapTo(window().tabs(), QPoint(0, 0)), view->size());
        EXPECT_TRUE(window().tabs()->rect().contains(inTabs)) << view->objectName().toStdString();
    }
}

// Without a window manager the window keeps its designed size, which must hold the whole hint.
TEST_F(EditorWindowTest, TheHintAndTheTabsFitTheWindowAtItsDesignedSize) {
    // Looked up by object name, so renaming these controls in the window breaks the test rather
    // than skipping it.
    for (const char* name : {"Label1", "Label2", "SSTabEditor"}) {
        const auto* control = window().findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        const QRect inWindow(control->mapTo(&window(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(window().rect().contains(inWindow)) << name;
    }
}

// The status bar sits whole at the bottom and the tabs end above it, at every size.
TEST_F(EditorWindowTest, TheStatusBarShowsWholeBelowTheTabsAtEverySize) {
    // A maximised window keeps its size, so the state is cleared before the resizes take effect.
    window().setWindowState(Qt::WindowNoState);
    // 719 by 520 is smaller than either common screen, checking the layout where space is tight.
    for (const QSize size : {QSize(800, 600), QSize(1366, 768), QSize(719, 520)}) {
        SCOPED_TRACE(size.width());
        window().resize(size);
        QCoreApplication::processEvents();
        const QStatusBar* bar = window().statusBar();
        ASSERT_TRUE(bar->isVisible());
        const QRect barRect(bar->mapTo(&window(), QPoint(0, 0)), bar->size());
        EXPECT_TRUE(window().rect().contains(barRect));
        // At least its size hint, so the bar's text is not clipped.
        EXPECT_GE(bar->height(), bar->sizeHint().height());
        const QRect tabs(window().tabs()->mapTo(&window(), QPoint(0, 0)), window().tabs()->size());
        EXPECT_LE(tabs.bottom(), barRect.top());
        // The tabs keep over half the height: at 520 pixels high, more than 260.
        EXPECT_GT(tabs.height(), size.height() / 2);
    }
    window().setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    // Maximised, the bar's bottom edge maps to the window's height, leaving no gap below it.
    EXPECT_EQ(window().statusBar()->mapTo(&window(), QPoint(0, window().statusBar()->height())).y(),
              window().height());
}

// The title carries the desktop's mark while the page holds edits its file does not.
TEST_F(EditorWindowTest, TheTitleIsMarkedWhileThePageHoldsUnwrittenEdits) {
    // A freshly opened page is unmarked, and the status label shows its path with the platform's
    // separators.
    const QString page = openPage();
    EXPECT_FALSE(window().isWindowModified());
    EXPECT_EQ(window().statusBar()->findChild<QLabel*>(QStringLiteral("lblPage"))->text(),
              QDir::toNativeSeparators(page));

    selectTab(frmMain::VisualTab);
    selectWord();
    // insertText replaces the selected word; the window learns of the edit from the browser later,
    // hence the wait for the mark.
    evaluate(window().visualView(),
             QStringLiteral("document.execCommand('insertText', false, 'Brassowl'); true"));
    EXPECT_TRUE(waitFor([this] { return window().isWindowModified(); }));
    // Saving from the visual view waits for the browser to hand the page over, so the test waits
    // until the write ends before reading the file.
    window().runMainCommand(QStringLiteral("save"));
    ASSERT_TRUE(waitFor([this] { return !window().isWritingPage(); }));
    EXPECT_FALSE(window().isWindowModified());
    EXPECT_TRUE(TestFolder::read(page).contains("Brassowl"));
    EXPECT_EQ(window().statusBar()->currentMessage(),
              QStringLiteral("Saved ") + QDir::toNativeSeparators(page));

    // Written by leaving the view, the page is unmarked; typing in the source marks it again.
    selectTab(frmMain::SourceTab);
    EXPECT_FALSE(window().isWindowModified());
    // Typing in the source view marks the window at once, with no wait.
    window().sourceView()->insertPlainText(QStringLiteral("<p>more</p>"));
    EXPECT_TRUE(window().isWindowModified());
    // Leaving the source for the preview writes the page, which clears the mark again.
    selectTab(frmMain::PreviewTab);
    EXPECT_FALSE(window().isWindowModified());
}

// What a file dialog showed when it opened, answered with `answer` (or cancelled when empty).
struct ShownDialog {
    QString folder;
    QStringList filters;
};
// open() blocks inside the dialog's own event loop, so a 20 ms timer keeps polling for the active
// modal widget and answers the QFileDialog it finds. seen stops a dialog that is still closing
// from being handled twice. The timer is local, so it stops when this function returns.
ShownDialog answerFileDialog(const QString& answer, const std::function<void()>& open) {
    ShownDialog shown;
    QPointer<QFileDialog> seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (dialog == seen)
            return;
        seen = dialog;
        // Recorded when the dialog is first seen, before it is answered, so the result shows where
        // the dialog opened and which filters it offered.
        shown = {dialog->directory().absolutePath(), dialog->nameFilters()};
        if (answer.isEmpty())
            return dialog->reject();
        // Typed as a person would: the dialog's own selectFile leaves a focused name box alone.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(answer);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog keeps its own protected
    });
    poll.start();
    open();
    return shown;
}

// Web pages and pictures each have their filter, and each kind of dialog opens where that kind
// was last chosen: the first time in the user's Documents or home folder.
TEST_F(EditorWindowTest, FileDialogsFilterTheirKindAndStartWhereItWasLastChosen) {
    // The first dialog of each kind opens in Documents when that folder exists and in the home
    // folder otherwise.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString firstFolder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    const QString page = m_pages.write(QStringLiteral("site/page.htm"), kPage);
    const QString picture = m_pages.write(QStringLiteral("art/box.png"), "png");
    // The real widget dialogs, parented to the window, rather than the scripted ones.
    WidgetEditorDialogs editor(&window());
    WidgetWizardDialogs wizard(&window());
    QString chosen;

    ShownDialog shown = answerFileDialog(page, [&] { chosen = editor.askOpenFileName(); });
    EXPECT_EQ(chosen, page);
    EXPECT_EQ(shown.folder, firstFolder);
    EXPECT_EQ(shown.filters, (QStringList{QStringLiteral("Web Page (*.htm *.html)"),
                                          QStringLiteral("All files (*)")}));

    // Choosing a page just before does not move the picture dialog: it still opens in the first
    // folder.
    shown = answerFileDialog(picture, [&] { chosen = wizard.chooseProductImage(); });
    EXPECT_EQ(chosen, picture);
    EXPECT_EQ(shown.folder, firstFolder) << "pictures keep a folder of their own";
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif", "*.webp", "*.svg"})
        EXPECT_TRUE(shown.filters.value(0).contains(QLatin1String(pattern))) << pattern;

    // Cancelled, the page dialog returns an empty name but has opened in the folder of the page
    // chosen before.
    shown = answerFileDialog(QString(), [&] { chosen = wizard.choosePagePath(); });
    EXPECT_EQ(chosen, QString());
    EXPECT_EQ(shown.folder, QFileInfo(page).absolutePath());
    EXPECT_EQ(shown.filters.value(0), QStringLiteral("Web Page (*.htm *.html)"));
    // The image dialog of the editor shares the folder remembered for pictures by the wizard.
    shown = answerFileDialog(QString(), [&] { chosen = editor.chooseImageFile(); });
    EXPECT_EQ(shown.folder, QFileInfo(picture).absolutePath());
}

TEST_F(EditorWindowTest, ToolbarsCarryTheirItemsInOrder) {
    // Each action's object name in order, with a separator written as "|".
    QStringList formatting;
    for (QAction* action : window().formatToolbar()->actions())
        formatting.append(action->isSeparator() ? QStringLiteral("|") : action->objectName());
    EXPECT_EQ(formatting.join(u' '),
              QStringLiteral("bold italic underline | left center right | cut copy paste | "
                             "numbullet bullet indentleft indentright | textcolor backcolor | "
                             "link image table | undo redo"));

    // The main bar is drawn from a model rather than from actions, so items and their places are
    // read from that model.
    const auto* mainBar = qobject_cast<OfficeXPToolbar*>(window().mainToolbar());
    ASSERT_NE(mainBar, nullptr);
    QStringList items;
    QList<int> places;
    for (const ToolbarModel::Item& item : mainBar->model().items()) {
        const bool separator = item.kind == ToolbarModel::Kind::Separator;
        items.append(separator ? QStringLiteral("|") : item.key);
        // A separator is placed by its line; a button by the left edge of its picture, rounded.
        places.append(separator ? item.lineX : qRound(item.picture.x()));
    }
    EXPECT_EQ(items.join(u' '),
              QStringLiteral("new open save | wizard preview upload | promote more | help |"));
    // Buttons step 550 apart, a separator's line sits where the next button would have started,
    // and the button after it moves on 90: save at 1370, line at 1920, wizard at 2010.
    EXPECT_EQ(places, (QList<int>{270, 820, 1370, 1920, 2010, 2560, 3110, 3660, 3750, 4300, 4850,
                                  4940, 5490}));
}

TEST_F(EditorWindowTest, VisualToSourceWithoutAFileGoesThroughTheTemporaryPage) {
    selectTab(frmMain::VisualTab);
    // Switching from the preview to the visual view writes no temporary page.
    EXPECT_FALSE(QFileInfo::exists(temporaryPage())) << "leaving the preview writes nothing";
    EXPECT_TRUE(window().formatToolbar()->isEnabled());
    window().visualView()->setDocumentHTML(QStringLiteral("<p>Hello from the visual view</p>"));

    selectTab(frmMain::SourceTab);

    // With no file, leaving the visual view writes the temporary page and makes it the current
    // file.
    EXPECT_EQ(window().currentFile(), temporaryPage());
    EXPECT_EQ(window().gCurrentTab, frmMain::SourceTab);
    // The title names no file, since the temporary page stands for the unnamed one.
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Kestrova[*]"));
    const QByteArray written = TestFolder::read(temporaryPage());
    EXPECT_TRUE(written.contains("<p>Hello from the visual view</p>")) << written.constData();
    // The source view shows exactly the bytes that were written.
    EXPECT_EQ(window().sourceView()->text(), QString::fromUtf8(written));
    EXPECT_TRUE(previewShows(QUrl::fromLocalFile(temporaryPage())));
    // Formatting buttons apply to the visual view only, so they are greyed on the source tab.
    EXPECT_FALSE(window().formatToolbar()->isEnabled());
}

TEST_F(EditorWindowTest, SourceToVisualWritesTheSourceIntoThePageFile) {
    const QString page = openPage();
    selectTab(frmMain::SourceTab);
    // Moving from the preview to the source leaves the file's bytes untouched.
    EXPECT_EQ(TestFolder::read(page), kPage) << "leaving the preview writes nothing";
    EXPECT_EQ(window().sourceView()->text(), QString::fromUtf8(kPage));

    const QString edited =
        QStringLiteral("<html><body><h1>Edited in the source</h1></body></html>");
    window().sourceView()->setText(edited);
    selectTab(frmMain::VisualTab);

    // The source text is written to the page byte for byte, and the visual view then loads it.
    EXPECT_EQ(TestFolder::read(page), edited.toUtf8());
    EXPECT_TRUE(window().formatToolbar()->isEnabled());
    EXPECT_TRUE(visualHtml().contains(QStringLiteral("<h1>Edited in the source</h1>")));
    EXPECT_TRUE(previewShows(QUrl::fromLocalFile(page)));

    // Going to the source by way of the preview again greys the format toolbar, and no temporary
    // page appears since the page has a file.
    selectTab(frmMain::PreviewTab);
    selectTab(frmMain::SourceTab);
    EXPECT_FALSE(window().formatToolbar()->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(temporaryPage()));
}

// A page only looked at in the visual view keeps its author's spelling (upper-case tags, a
// paragraph left open) when the user goes on to the source; an edited one is written as the
// browser holds it.
TEST_F(EditorWindowTest, VisualToSourceRewritesThePageOnlyWhenItWasEdited) {
    // Upper-case tags and an unclosed paragraph, which the browser would rewrite if it wrote the
    // page.
    const QByteArray authored = "<HTML><BODY>\n<P id=word>Thimbleclock\n</BODY></HTML>\n";
    const QString page = openPage(authored);
    selectTab(frmMain::VisualTab);

    selectTab(frmMain::SourceTab);
    // Visited but not edited, the page keeps its own bytes.
    EXPECT_EQ(TestFolder::read(page), authored);
    EXPECT_EQ(window().sourceView()->text(), QString::fromUtf8(authored));

    selectTab(frmMain::VisualTab);
    // The visual view loads the page again on return, so the word is selected only after loading
    // ends.
    ASSERT_TRUE(waitFor([this] { return !window().visualView()->isLoading(); }));
    selectWord();
    // Typed and left at once, before the browser has told of the edit.
    window().visualView()->setFocus();
    typeLetters(QStringLiteral("Brassowl"));
    selectTab(frmMain::SourceTab);
    const QByteArray written = TestFolder::read(page);
    // Written as the browser holds it: lower-case tag and quoted id, so the file no longer matches
    // the authored spelling.
    EXPECT_TRUE(written.contains("<p id=\"word\">Brassowl")) << written.constData();
    EXPECT_EQ(window().sourceView()->text(), QString::fromUtf8(written));
}

// Handing over a page shows it on all three tabs, stays on the preview, puts the source caret at
// 0, and leaves the file's bytes unchanged.
TEST_F(EditorWindowTest, HandOverShowsThePageInEveryViewAndWritesNothing) {
    const QString page = openPage();

    EXPECT_EQ(window().currentFile(), page);
    // The title carries the page's path followed by Qt's [*] placeholder for the modified mark.
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Kestrova : ") + page + QStringLiteral("[*]"));
    EXPECT_EQ(window().tabs()->currentIndex(), frmMain::PreviewTab);
    EXPECT_EQ(window().sourceView()->text(), QString::fromUtf8(kPage));
    EXPECT_EQ(window().sourceView()->selStart(), 0);
    EXPECT_TRUE(visualHtml().contains(QStringLiteral("Thimbleclock")));
    EXPECT_TRUE(previewShows(QUrl::fromLocalFile(page)));
    EXPECT_EQ(TestFolder::read(page), kPage);
}

// A hidden browser view loads after the view switched to, or as soon as something uses it.
TEST_F(EditorWindowTest, HiddenViewsCatchUpWithTheViewSwitchedTo) {
    // Opening first gives the page a file to write to on each switch.
    openPage();
    selectTab(frmMain::SourceTab);
    window().sourceView()->setText(QStringLiteral("<html><body><h1>First</h1></body></html>"));
    selectTab(frmMain::VisualTab);
    // The preview, hidden at the time, catches up once the visual view is switched to.
    EXPECT_TRUE(previewHolds(QStringLiteral("First")));

    selectTab(frmMain::SourceTab);
    window().sourceView()->setText(QStringLiteral("<html><body><h1>Second</h1></body></html>"));
    selectTab(frmMain::PreviewTab);
    // Switching straight to the preview still brings the hidden visual view up to date with the
    // source.
    EXPECT_TRUE(visualHtml().contains(QStringLiteral("<h1>Second</h1>")));
    EXPECT_TRUE(previewHolds(QStringLiteral("Second")));
}

TEST_F(EditorWindowTest, ASourceLoadedWhileHiddenIsLaidOutWhenShown) {
    openPage();
    selectTab(frmMain::SourceTab);
    selectTab(frmMain::PreviewTab);
    // Five hundred paragraphs, enough for the source view to need scrolling; loaded while the
    // source tab is hidden.
    openPage("<html><body>\n" + QByteArray("<p>line</p>\n").repeated(500) + "</body></html>\n");

    selectTab(frmMain::SourceTab);

    const QScrollBar* scrollBar = window().sourceView()->verticalScrollBar();
    // A maximum above 0 shows the text was laid out once the tab was shown.
    EXPECT_TRUE(waitFor([&] { return scrollBar->maximum() > 0; }));
}

TEST_F(EditorWindowTest, SaveRoutinesWithoutAFileAskToSaveFirst) {
    std::optional<bool> written;
    // With no file the callback runs before SaveHTMLFile returns, with false.
    window().SaveHTMLFile([&](bool done) { written = done; });
    EXPECT_EQ(written, false);
    EXPECT_FALSE(window().saveSourceAsText());
    // Both routines give the same notice, one each.
    EXPECT_EQ(dialogs().notices, QStringList(2, QStringLiteral("Please save this file first")));
    // The program folder stays empty: not even the temporary page is written.
    EXPECT_TRUE(QDir(m_program.path()).entryList(QDir::Files).isEmpty()) << "no page is written";
}

TEST_F(EditorWindowTest, SaveRoutinesWriteTheirViewToTheCurrentFile) {
    const QString page = openPage();
    window().sourceView()->setText(QStringLiteral("<p>from the source</p>"));
    // The source text goes to the file byte for byte, before the call returns.
    ASSERT_TRUE(window().saveSourceAsText());
    EXPECT_EQ(TestFolder::read(page), QByteArray("<p>from the source</p>"));

    std::optional<bool> written;
    // SaveHTMLFile writes the visual view's page, which replaces the source text just written.
    window().SaveHTMLFile([&](bool done) { written = done; });
    // Right after the call the write is still running and the tabs are greyed until it ends.
    EXPECT_TRUE(window().isWritingPage());
    EXPECT_FALSE(window().tabs()->isEnabled()) << "the tabs wait for the write";
    ASSERT_TRUE(waitFor([&] { return written.has_value(); }));
    ASSERT_TRUE(*written);
    EXPECT_TRUE(window().tabs()->isEnabled());
    const QByteArray html = TestFolder::read(page);
    // The page written is the browser's copy of kPage, from its doctype line on.
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\n<html>")) << html.constData();
    EXPECT_TRUE(html.contains("<p id=\"word\">Thimbleclock</p>"));
    EXPECT_TRUE(dialogs().notices.isEmpty());
}

// The browser hands the page over late (its page keeps it busy): the tabs and commands wait,
// greyed, a close waits for the write and then goes through, and the next view shows the edit.
TEST_F(EditorWindowTest, ASlowPageReadHoldsTheCommandsAndACloseWaitsForIt) {
    const QString page = openPage();
    selectTab(frmMain::VisualTab);
    selectWord();
    evaluate(window().visualView(),
             QStringLiteral("document.execCommand('insertText', false, 'Brassowl'); true"));
    ASSERT_TRUE(waitFor([this] { return window().isWindowModified(); }));
    // A busy loop of 1500 ms keeps the page's script thread occupied, so the page is handed over
    // late.
    window().visualView()->page()->runJavaScript(
        QStringLiteral("var until = Date.now() + 1500; while (Date.now() < until) {}"));

    // setCurrentIndex rather than selectTab, so the test can look at the window while the write is
    // still running.
    window().tabs()->setCurrentIndex(frmMain::SourceTab);
    EXPECT_TRUE(window().isWritingPage());
    EXPECT_FALSE(window().tabs()->isEnabled());
    EXPECT_FALSE(window().mainToolbar()->isEnabled());
    EXPECT_FALSE(window().findChild<QAction*>(QStringLiteral("shortcut_save"))->isEnabled());
    // A close asked for mid-write is refused for now; the window closes by itself once the write
    // ends.
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());

    EXPECT_TRUE(waitFor([this] { return !window().isVisible(); }));
    EXPECT_TRUE(TestFolder::read(page).contains("Brassowl"));
    EXPECT_TRUE(window().sourceView()->text().contains(QStringLiteral("Brassowl")));
    // No save question was asked, since the edits were already written by then.
    EXPECT_TRUE(dialogs().changesQuestions.isEmpty()) << "written before the close settled";
}

TEST_F(EditorWindowTest, AFailedWriteKeepsTheUserOnTheViewThatHoldsTheEdits) {
    selectTab(frmMain::VisualTab);
    window().visualView()->setDocumentHTML(QStringLiteral("<p>unsaved work</p>"));
    // A file in a folder that does not exist, so the write on leaving the visual view fails.
    window().setCurrentFile(m_pages.file(QStringLiteral("no such folder/page.htm")));

    selectTab(frmMain::SourceTab);

    // One notice, naming the file that could not be written.
    ASSERT_EQ(dialogs().notices.size(), 1);
    EXPECT_TRUE(dialogs().notices.first().contains(QStringLiteral("no such folder/page.htm")));
    // The tab and gCurrentTab both stay on the visual view, which still holds the unsaved text.
    EXPECT_EQ(window().tabs()->currentIndex(), frmMain::VisualTab);
    EXPECT_EQ(window().gCurrentTab, frmMain::VisualTab);
    EXPECT_TRUE(window().formatToolbar()->isEnabled());
    EXPECT_TRUE(visualHtml().contains(QStringLiteral("unsaved work")));
}

TEST_F(EditorWindowTest, OutsideLinksInThePreviewOpenInTheDesktopBrowser) {
    OutsideOpener opener;
    // Addresses with the https scheme now go to opener's open slot instead of the desktop browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener, "open");
    const QString page = openPage("<html><body><a id=\"out\" href=\"https://example.org/buy\">"
                                  "Buy</a></body></html>");
    PreviewView* preview = window().previewView();
    // The preview loads after the hand-over, so the test waits until the link exists before
    // clicking it.
    ASSERT_TRUE(waitFor([&] {
        return evaluate(preview, QStringLiteral("!!document.getElementById('out')")).toBool();
    }));

    evaluate(preview, QStringLiteral("document.getElementById('out').click(); true"));

    // Up to 10 seconds, as the click travels through the browser before reaching the handler.
    EXPECT_TRUE(waitFor([&] { return !opener.opened.isEmpty(); }, 10000));
    EXPECT_EQ(opener.opened.value(0), QUrl(QStringLiteral("https://example.org/buy")));
    // The preview keeps showing the page instead of following the link.
    EXPECT_EQ(preview->url(), QUrl::fromLocalFile(page));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

TEST_F(EditorWindowTest, FormattingButtonsChangeTheVisualDocument) {
    openPage();
    selectTab(frmMain::VisualTab);
    ASSERT_TRUE(waitFor([this] { return !window().visualView()->isLoading(); }));

    selectWord();
    // Bold wraps the selected word in a b element.
    click(QStringLiteral("bold"));
    EXPECT_TRUE(visualHtml().contains(QStringLiteral("<b>Thimbleclock</b>")))
        << qPrintable(visualHtml());

    // An ampersand and quotes, to check that they are escaped in the href.
    dialogs().link = QStringLiteral("https://example.org/buy?a=1&b=\"2\"");
    selectWord();
    click(QStringLiteral("link"));
    // The link and font questions start from what the browser says is selected, a moment later.
    EXPECT_TRUE(waitFor([this] {
        return visualHtml().contains(
            QStringLiteral("<a href=\"https://example.org/buy?a=1&amp;b=&quot;2&quot;\">"));
    })) << qPrintable(visualHtml());

    // The text colour button goes through the font dialog; green 128 is 0x80, so the colour is
    // written as "#008000".
    dialogs().font = FontChoice{QStringLiteral("Serif"), 5, QColor(0, 128, 0)};
    selectWord();
    click(QStringLiteral("textcolor"));
    EXPECT_TRUE(waitFor([this] {
        return visualHtml().contains(QStringLiteral("color=\"#008000\""));
    })) << qPrintable(visualHtml());

    // QSize holds width then height, so 3 columns by 2 rows; the script reports rows by cells,
    // "2x3".
    dialogs().tableSize = QSize(3, 2);
    click(QStringLiteral("table"));
    EXPECT_EQ(evaluate(window().visualView(),
                       QStringLiteral("var t = document.querySelector('table');"
                                      "t ? t.rows.length + 'x' + t.rows[0].cells.length : ''"))
                  .toString(),
              QStringLiteral("2x3"));
}

// The toolbar shows bold, italic and underline pressed where the caret's text has them.
TEST_F(EditorWindowTest, FormatButtonsShowTheFormattingWhereTheCaretStands) {
    openPage("<html><body><p><b id=\"b\">strong</b> <i id=\"i\"><u>leaning</u></i> "
             "<span id=\"p\">plain</span></p></body></html>");
    selectTab(frmMain::VisualTab);
    // Puts a collapsed caret two characters into the first text node below the element, without
    // selecting anything.
    auto caretIn = [this](const char* id) {
        evaluate(window().visualView(),
                 QStringLiteral("var n = document.getElementById('%1');"
                                "while (n.firstChild) n = n.firstChild;"
                                "var r = document.createRange(); r.setStart(n, 2);"
                                "var s = window.getSelection(); s.removeAllRanges(); s.addRange(r);"
                                "true")
                     .arg(QLatin1String(id)));
    };
    // Names of the checked bold, italic and underline buttons, in that order, separated by spaces.
    auto pressed = [this] {
        QString keys;
        for (const char* key : {"bold", "italic", "underline"})
            if (window().formatToolbar()->button(QString::fromLatin1(key))->isChecked())
                keys += QLatin1String(key) + QLatin1Char(' ');
        return keys.trimmed();
    };
    // Ends on bold again to prove that the button is pressed anew after the plain text released
    // it.
    const QList<std::pair<const char*, QString>> cases{
        {"b", QStringLiteral("bold")},
        {"i", QStringLiteral("italic underline")},
        {"p", QString()},
        {"b", QStringLiteral("bold")},
    };
    for (const auto& [id, expected] : cases) {
        caretIn(id);
        EXPECT_TRUE(waitFor([&] { return pressed() == expected; }))
            << id << ": " << pressed().toStdString();
    }
}

// A new table takes the caret into its first cell; Tab and Shift+Tab walk its cells, and Tab in
// the last cell adds a row, instead of typing a tab.
TEST_F(EditorWindowTest, TabMovesBetweenTableCellsAndAddsARowAtTheEnd) {
    openPage();
    selectTab(frmMain::VisualTab);
    selectWord();
    dialogs().tableSize = QSize(2, 2);
    click(QStringLiteral("table"));
    // Walks up from the selection's anchor to the nearest cell and reports row,cell, or "none"
    // when outside a table.
    auto caretCell = [this] {
        return evaluate(window().visualView(),
                        QStringLiteral("var n = window.getSelection().anchorNode;"
                                       "while (n && n.nodeName !== 'TD') n = n.parentNode;"
                                       "n ? n.parentNode.rowIndex + ',' + n.cellIndex : 'none'"))
            .toString();
    };
    // The new table puts the caret into its first cell, 0,0.
    EXPECT_TRUE(waitFor([&] { return caretCell() == QLatin1String("0,0"); }))
        << caretCell().toStdString();

    window().visualView()->setFocus();
    auto press = [this](Qt::KeyboardModifiers modifiers) {
        // Shift+Tab arrives as Key_Backtab, as Qt delivers it.
        pressKey(modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers,
                 QStringLiteral("\t"));
    };
    // Tab moves right and wraps to the next row, Shift+Tab moves back, and Tab in the last cell,
    // 1,1, adds a row and lands in 2,0.
    const QList<std::pair<Qt::KeyboardModifiers, const char*>> walk{
        {Qt::NoModifier, "0,1"}, {Qt::NoModifier, "1,0"}, {Qt::ShiftModifier, "0,1"},
        {Qt::NoModifier, "1,0"}, {Qt::NoModifier, "1,1"}, {Qt::NoModifier, "2,0"},
    };
    for (const auto& [modifiers, cell] : walk) {
        press(modifiers);
        EXPECT_TRUE(waitFor([&] { return caretCell() == QLatin1String(cell); }))
            << cell << " but " << caretCell().toStdString();
    }
    // Three rows with two cells in the new one; any tab character in the table adds " with a tab"
    // to the result and fails the check.
    EXPECT_EQ(evaluate(window().visualView(),
                       QStringLiteral("var t = document.querySelector('table');"
                                      "t.rows.length + 'x' + t.rows[2].cells.length + "
                                      "(t.textContent.indexOf('\\t') < 0 ? '' : ' with a tab')"))
                  .toString(),
              QStringLiteral("3x2"));
    // The Tab that added a row counts as an edit.
    EXPECT_TRUE(window().isWindowModified());
}

// A picture from elsewhere on the disk is copied beside the page and named relative to it; one of
// the same name already there is replaced only if the user says so.
TEST_F(EditorWindowTest, APictureFromElsewhereIsCopiedBesideThePage) {
    const QString page = openPage();
    insertPictureFromElsewhere(QStringLiteral("owl.png"));

    m_pages.write(QStringLiteral("site/owl.png"), "another picture");
    // Reloading from the file drops the unsaved first picture from the view, so the later check
    // can look for any img.
    window().visualView()->loadDocument(page);
    ASSERT_TRUE(waitFor([this] { return !window().visualView()->isLoading(); }));
    selectWord();
    // owl.png already exists beside the page with other bytes, so the window asks before replacing
    // it.
    click(QStringLiteral("image")); // the dialogs answer No to replacing it
    EXPECT_FALSE(visualHtml().contains(QStringLiteral("<img")));
    EXPECT_EQ(TestFolder::read(m_pages.file(QStringLiteral("site/owl.png"))), "another picture");
}

// A picture that cannot be read (gone since it was chosen) is neither copied as an empty file
// nor inserted: the user is told.
TEST_F(EditorWindowTest, APictureThatCannotBeReadIsNotInserted) {
    openPage();
    dialogs().imageFile = m_pages.file(QStringLiteral("elsewhere/gone.png"));
    dialogs().pictureText = QStringLiteral("Gone");
    selectTab(frmMain::VisualTab);
    selectWord();
    click(QStringLiteral("image"));

    ASSERT_EQ(dialogs().notices.size(), 1);
    EXPECT_TRUE(dialogs().notices.front().contains(QStringLiteral("gone.png")));
    EXPECT_FALSE(QFileInfo::exists(m_pages.file(QStringLiteral("site/gone.png"))));
    EXPECT_FALSE(visualHtml().contains(QStringLiteral("<img")));
}

// The picture button's menu keeps the user's choice of an images folder for copied pictures.
TEST_F(EditorWindowTest, CopiedPicturesGoIntoTheImagesFolderWhenTheUserPrefersIt) {
    // The choice sits in the image button's menu and is stored in UserSettings.
    QAction* choice =
        window().formatToolbar()->findChild<QAction*>(QStringLiteral("picturesInImagesFolder"));
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(window()
                    .formatToolbar()
                    ->button(QStringLiteral("image"))
                    ->menu()
                    ->actions()
                    .contains(choice));
    EXPECT_FALSE(choice->isChecked());
    choice->trigger();
    // A fresh UserSettings reads the stored choice back.
    EXPECT_TRUE(UserSettings().picturesInImagesFolder()) << "kept for the next run";

    openPage();
    insertPictureFromElsewhere(QStringLiteral("images/owl.png"));
    // The copy goes into images/ under the page's folder, and none is made beside the page.
    EXPECT_FALSE(QFileInfo::exists(m_pages.file(QStringLiteral("site/owl.png"))));

    // Set back, so the stored choice does not carry into later tests.
    choice->trigger();
    EXPECT_FALSE(UserSettings().picturesInImagesFolder());
}

// A photo goes into the page in web sizes, written beside the page without its camera data and
// named by the page's saved dependency list; ticked "as it is", the photo itself goes.
TEST_F(EditorWindowTest, APhotoIsInsertedInWebSizesUnlessKeptAsItIs) {
    QAction* asItIs =
        window().formatToolbar()->findChild<QAction*>(QStringLiteral("keepPicturesAsTheyAre"));
    ASSERT_NE(asItIs, nullptr);
    EXPECT_FALSE(asItIs->isChecked());
    const QString page = openPage();
    // A 2000 by 1000 photo, written outside the page's folder.
    dialogs().imageFile =
        test::WritePhoto(m_pages.file(QStringLiteral("elsewhere/trip.jpg")), {2000, 1000}, true);
    dialogs().pictureText = QStringLiteral("Trip");
    selectTab(frmMain::VisualTab);
    selectWord();
    click(QStringLiteral("image"));
    // Scaled to 1600 wide with the ratio kept, 1000 × 1600 / 2000 = 800 high, with WebP copies at
    // 480, 960 and 1600 wide.
    EXPECT_TRUE(waitFor([&] {
        return visualHtml().contains(
            "<picture><source type=\"image/webp\" srcset=\"trip-480.webp 480w, trip-960.webp "
            "960w, trip-1600.webp 1600w\" sizes=\"(max-width: 1600px) 100vw, 1600px\"><img "
            "src=\"trip.jpg\" alt=\"Trip\" width=\"1600\" height=\"800\" loading=\"lazy\" "
            "decoding=\"async\"></picture>");
    })) << qPrintable(visualHtml());
    window().runMainCommand(QStringLiteral("save"));
    // The list is written next to the page as its path plus ".files", so the test waits until it
    // names the largest WebP copy.
    ASSERT_TRUE(waitFor([&] {
        return TestFolder::read(page + QStringLiteral(".files")).contains("trip-1600.webp");
    }));
    const QByteArray list = TestFolder::read(page + QStringLiteral(".files"));
    for (const char* name : {"trip.jpg", "trip-480.webp", "trip-960.webp", "trip-1600.webp"}) {
        const QString file = m_pages.file(QStringLiteral("site/") + QLatin1String(name));
        // Each copy is listed by its absolute path, ending in CR LF, and holds no camera metadata.
        EXPECT_TRUE(list.contains(file.toUtf8() + "\r\n")) << name;
        EXPECT_EQ(test::MetadataTags(TestFolder::read(file)), QStringList()) << name;
    }

    // Kept as they are, photos go in at full size and unconverted.
    asItIs->trigger();
    EXPECT_TRUE(UserSettings().keepPicturesAsTheyAre()) << "kept for the next run";
    dialogs().imageFile =
        test::WritePhoto(m_pages.file(QStringLiteral("elsewhere/bay.jpg")), {2000, 1000}, false);
    window().visualView()->loadDocument(page);
    ASSERT_TRUE(waitFor([this] { return !window().visualView()->isLoading(); }));
    selectWord();
    click(QStringLiteral("image"));
    // Still 2000 by 1000; the alt text Trip is the pictureText left from the first insert.
    EXPECT_TRUE(waitFor([&] {
        return visualHtml().contains("<img src=\"bay.jpg\" alt=\"Trip\" width=\"2000\" "
                                     "height=\"1000\" loading=\"lazy\" decoding=\"async\">");
    })) << qPrintable(visualHtml());
    // Byte for byte the chosen file, and no WebP copies are made.
    EXPECT_EQ(TestFolder::read(m_pages.file(QStringLiteral("site/bay.jpg"))),
              TestFolder::read(dialogs().imageFile));
    EXPECT_FALSE(QFileInfo::exists(m_pages.file(QStringLiteral("site/bay-480.webp"))));
    // Set back, so later tests start with the default.
    asItIs->trigger();
}

// A link to a file on this computer names it relative to the page: a file from outside the page's
// folder is copied beside the page first (one of the same name already there is replaced only if
// the user says so), one inside the folder stays where it is, and an address on the site stays.
TEST_F(EditorWindowTest, ALinkToAFileElsewhereIsCopiedBesideThePage) {
    const QString page = openPage();
    const QString manual = m_pages.write(QStringLiteral("elsewhere/user manual.pdf"), "manual");
    const QString guide = m_pages.write(QStringLiteral("site/docs/guide.pdf"), "guide");
    m_pages.write(QStringLiteral("site/notes.txt"), "the page's own notes");
    const QString otherNotes = m_pages.write(QStringLiteral("elsewhere/notes.txt"), "other notes");
    selectTab(frmMain::VisualTab);
    // Each typed address and the href it must give; an empty one means no link is made.
    const struct {
        QString typed;
        QString linked; // empty: no link is made
    } cases[] = {
        {manual, QStringLiteral("user%20manual.pdf")},
        {QUrl::fromLocalFile(guide).toString(), QStringLiteral("docs/guide.pdf")},
        {QStringLiteral("/prices.htm"), QStringLiteral("/prices.htm")},
        {otherNotes, QString()}, // the dialogs answer No to replacing the page's own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window().visualView()->loadDocument(page);
        ASSERT_TRUE(waitFor([this] { return !window().visualView()->isLoading(); }));
        dialogs().link = c.typed;
        selectWord();
        click(QStringLiteral("link"));
        if (c.linked.isEmpty()) {
            // The clash with the page's own notes.txt asks a yes/no question naming that file, and
            // the scripted No makes no link.
            EXPECT_TRUE(waitFor([this] { return !dialogs().yesNoQuestions.isEmpty(); }));
            EXPECT_TRUE(dialogs().yesNoQuestions.value(0).contains(QStringLiteral("notes.txt")));
            EXPECT_FALSE(visualHtml().contains(QStringLiteral("<a ")));
            continue;
        }
        EXPECT_TRUE(waitFor([&] {
            return visualHtml().contains(
                QStringLiteral("<a href=\"%1\">Thimbleclock</a>").arg(c.linked));
        })) << qPrintable(visualHtml());
    }
    EXPECT_EQ(TestFolder::read(m_pages.file(QStringLiteral("site/user manual.pdf"))), "manual");
    // guide.pdf was inside the page's folder, so it is linked where it is and not copied.
    EXPECT_FALSE(QFileInfo::exists(m_pages.file(QStringLiteral("site/guide.pdf"))));
    EXPECT_EQ(TestFolder::read(m_pages.file(QStringLiteral("site/notes.txt"))),
              "the page's own notes");

    // The link question's Browse button puts the chosen file's path in the address box.
    LinkDialog ask(QString(), &window());
    // Browse opens a real file dialog, answered with the manual's path.
    answerFileDialog(
        manual, [&] { ask.findChild<QPushButton*>(QStringLiteral("browseLinkedFile"))->click(); });
    EXPECT_EQ(ask.address(), QDir::toNativeSeparators(manual));
}

TEST_F(EditorWindowTest, APictureIsInsertedWithItsText) {
    const QString page = openPage();
    // The picture is already under the page's folder, so its src is relative and no copy is made.
    dialogs().imageFile = m_pages.write(QStringLiteral("site/art/box.png"), test::TinyPng());
    selectTab(frmMain::VisualTab);
    // Quotes in the text are escaped, an empty text gives alt="", and a cancelled question inserts
    // nothing.
    const QList<std::pair<std::optional<QString>, QString>> cases{
        {QStringLiteral("Brass owl \"clock\""),
         QStringLiteral("<img src=\"art/box.png\" alt=\"Brass owl &quot;clock&quot;\"")},
        {QString(), QStringLiteral("<img src=\"art/box.png\" alt=\"\"")},
        {std::nullopt, QString()},
    };
    for (const auto& [text, inserted] : cases) {
        // Reloaded before each case, so the view holds no picture from the previous round.
        window().visualView()->loadDocument(page);
        EXPECT_TRUE(waitFor([this] { return !window().visualView()->isLoading(); }));
        selectWord();
        dialogs().pictureText = text;
        click(QStringLiteral("image"));
        const QString html = visualHtml();
        if (inserted.isEmpty())
            EXPECT_FALSE(html.contains(QLatin1String("<img"))) << qPrintable(html);
        else
            EXPECT_TRUE(html.contains(inserted)) << qPrintable(html);
    }

    // The real question needs a text or the tick before OK.
    PictureTextDialog ask;
    auto* ok = ask.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // OK stays greyed until there is a text or the decorative tick.
    EXPECT_FALSE(ok->isEnabled());
    ask.txtPictureText()->setText(QStringLiteral("Brass owl clock"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(ask.text(), QStringLiteral("Brass owl clock"));
    ask.chkDecorative()->setChecked(true);
    // Ticked decorative, the text box is greyed and the text given is empty.
    EXPECT_FALSE(ask.txtPictureText()->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(ask.text(), QString());
}

TEST_F(EditorWindowTest, BackgroundColourIsWrittenAsHexTextAndCancelKeepsIt) {
    openPage();
    selectTab(frmMain::VisualTab);
    auto bodyColour = [this] {
        return evaluate(window().visualView(),
                        QStringLiteral("document.body.getAttribute('bgcolor') || ''"))
            .toString();
    };

    // Pure red gives the attribute "FF0000" on the body.
    dialogs().background = QColor(255, 0, 0);
    click(QStringLiteral("backcolor"));
    EXPECT_EQ(bodyColour(), QStringLiteral("FF0000"));

    // A cancelled choice leaves the colour set before.
    dialogs().background = std::nullopt;
    click(QStringLiteral("backcolor"));
    EXPECT_EQ(bodyColour(), QStringLiteral("FF0000"));
}

// The preview shows the page as a phone or a tablet would, centred on the tab, and the choice is
// the next window's too.
TEST_F(EditorWindowTest, ThePreviewShowsThePageAtAPhonesWidthAndKeepsTheChoice) {
    openPage();
    selectTab(frmMain::PreviewTab);
    PreviewView* preview = window().previewView();
    ASSERT_TRUE(previewHolds(QStringLiteral("Thimbleclock")));
    auto* widths = window().findChild<QComboBox*>(QStringLiteral("cmbPreviewWidth"));
    ASSERT_NE(widths, nullptr);

    // The combo box's item data is the width in pixels; window.innerWidth inside the preview must
    // match it.
    widths->setCurrentIndex(widths->findData(PreviewPane::kPhoneWidth));
    EXPECT_TRUE(waitFor([&] {
        return evaluate(preview, QStringLiteral("window.innerWidth")).toInt() ==
               PreviewPane::kPhoneWidth;
    }));
    const QWidget* stage = preview->parentWidget();
    // Centred on the stage within a pixel, and as tall as the stage.
    EXPECT_NEAR(preview->geometry().center().x(), stage->rect().center().x(), 1);
    EXPECT_EQ(preview->height(), stage->height());

    // A new window reads the stored width back; it is built without dialogs and is never shown.
    frmMain next(DataFolders(m_program.path()));
    EXPECT_EQ(next.findChild<QComboBox*>(QStringLiteral("cmbPreviewWidth"))->currentData(),
              PreviewPane::kPhoneWidth);

    // Data 0 gives the full stage width and also resets the stored choice.
    widths->setCurrentIndex(widths->findData(0));
    EXPECT_TRUE(waitFor([&] { return preview->width() == stage->width(); }));
}

// Unwritten edits are copied aside as they are made; a run that ends without saving (a crash)
// leaves the copy, which the next window offers to restore into the source view, unsaved, or
// lets go.
TEST_F(EditorWindowTest, EditsLeftByACrashAreOfferedAndRestoredOrDiscarded) {
    const QString page = openPage();
    selectTab(frmMain::SourceTab);
    window().sourceView()->insertPlainText(QStringLiteral("<p>unsaved line</p>"));
    const QString edited = window().sourceView()->text();
    // The copy is taken every 30 seconds; here at once.
    window().findChild<QTimer*>(QStringLiteral("recoveryTimer"))->setInterval(10);
    const RecoveryCopy copy(DataFolders(m_program.path()), RecoveryCopy::Kind::Page);
    ASSERT_TRUE(waitFor([&] {
        const std::optional<RecoveryCopy::Left> left = copy.left();
        // The copy holds the page's path and the source text exactly as UTF-8 bytes.
        return left && left->name == page && left->bytes == edited.toUtf8();
    }));
    // Destroyed without a close, so the copy stays; m_dialogs is no longer used, since the loop
    // builds its own dialogs.
    m_window.reset(); // gone without a close, as in a crash

    // Restore goes first: its window copies the edits aside again, and being destroyed without a
    // close at the end of its round, it leaves that copy for the discard round to offer.
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs->restoreAnswer = restore;
        ScriptedDialogs& answers = *dialogs;
        frmMain next(DataFolders(m_program.path()), std::move(dialogs));
        next.show();
        ASSERT_TRUE(waitFor([&] { return !answers.restoreQuestions.isEmpty(); }));
        EXPECT_TRUE(answers.restoreQuestions.first().startsWith(
            QStringLiteral("Restore the unsaved edits of %1 from ")
                .arg(QDir::toNativeSeparators(page))));
        // Restoring or not, the page's file keeps its original bytes.
        EXPECT_EQ(TestFolder::read(page), kPage) << "the page's file is left as it was";
        if (restore) {
            // Restored edits go into the source view, marked unsaved, for the same page.
            EXPECT_EQ(next.tabs()->currentIndex(), frmMain::SourceTab);
            EXPECT_EQ(next.sourceView()->text(), edited);
            EXPECT_EQ(next.currentFile(), page);
            EXPECT_TRUE(next.isWindowModified());
            next.findChild<QTimer*>(QStringLiteral("recoveryTimer"))->setInterval(10);
            EXPECT_TRUE(waitFor([&] { return copy.left().has_value(); })) << "kept again";
        } else {
            // Declined, the copy is removed and the window is unmarked.
            EXPECT_FALSE(copy.left().has_value());
            EXPECT_FALSE(next.isWindowModified());
        }
    }
}

// Saving brings the page's dependency list up to date with every local file it uses now, in its
// folder tree: a picture in a subfolder, a picture named by the page's own style.
TEST_F(EditorWindowTest, SavingListsEveryLocalFileThePageUses) {
    // The style names bg.png, so it can be listed only by reading the page's style.
    const QString page = openPage("<html><head><title>Clock</title><style>body{background:"
                                  "url(bg.png)}</style></head><body><p id=\"word\">x</p>"
                                  "</body></html>");
    m_pages.write(QStringLiteral("site/bg.png"), test::TinyPng());
    m_pages.write(QStringLiteral("site/pics/shot.png"), test::TinyPng());
    selectTab(frmMain::SourceTab);
    // Adds a picture in a subfolder through the source view, so it is saved from the source.
    window().sourceView()->setText(window().sourceView()->text().replace(
        QStringLiteral("</body>"), QStringLiteral("<img src=\"pics/shot.png\" alt=\"\"></body>")));
    window().runMainCommand(QStringLiteral("save"));

    const QByteArray list = TestFolder::read(page + QStringLiteral(".files"));
    EXPECT_TRUE(list.startsWith(":: List of dependency files for " + page.toUtf8()));
    // The page comes first, then the picture from the body, then the one from the style, each with
    // its absolute path and CR LF.
    EXPECT_TRUE(list.contains("\r\n" + page.toUtf8() + "\r\n" +
                              m_pages.file(QStringLiteral("site/pics/shot.png")).toUtf8() + "\r\n" +
                              m_pages.file(QStringLiteral("site/bg.png")).toUtf8() + "\r\n"))
        << list.constData();
    // The total counts the page itself: page plus two pictures is 3.
    EXPECT_TRUE(list.endsWith(":: Total files to upload : 3\r\n"));
}

TEST_F(EditorWindowTest, ClosingWithoutEditsAsksNothing) {
    openPage();
    selectTab(frmMain::VisualTab);
    // CloseWindow gives whether the window really closed.
    EXPECT_TRUE(test::CloseWindow(window()));
    EXPECT_TRUE(dialogs().changesQuestions.isEmpty());
}

// goesOn: whether the close or hand-over goes through; written: whether the italic edit reaches
// the page's file.
struct ChangesCase {
    const char* name;
    EditorDialogs::ChangesAnswer answer;
    bool goesOn;
    bool written;
};

// Closing the window and taking a page from the wizard ask before unwritten edits are lost.
class EditorWindowChangesTest : public EditorWindowTest,
                                public ::testing::WithParamInterface<ChangesCase> {
protected:
    QString pageWithVisualEdit() {
        const QString page = openPage();
        selectTab(frmMain::VisualTab);
        selectWord();
        // Italic gives an unwritten edit; the answer is set only after it, so the click itself is
        // not affected.
        click(QStringLiteral("italic"));
        dialogs().changesAnswer = GetParam().answer;
        return page;
    }

    void expectAnsweredOnce(const QString& question, const QString& page) {
        // Exactly one question, with the wording the action calls for.
        EXPECT_EQ(dialogs().changesQuestions, QStringList(question));
        EXPECT_EQ(TestFolder::read(page).contains("<i>Thimbleclock</i>"), GetParam().written);
        EXPECT_EQ(dialogs().saveNameQuestions, 0) << "the page has a name";
    }
};

TEST_P(EditorWindowChangesTest, ClosingWithVisualEditsAsks) {
    const QString page = pageWithVisualEdit();

    EXPECT_EQ(test::CloseWindow(window()), GetParam().goesOn);

    expectAnsweredOnce(QStringLiteral("Save changes to the page before closing?"), page);
}

TEST_P(EditorWindowChangesTest, HandingOverAPageWithVisualEditsAsks) {
    const QString page = pageWithVisualEdit();
    const QString generated = m_pages.write(QStringLiteral("site/generated.htm"),
                                            "<html><body><p>Generated</p></body></html>");

    std::optional<bool> opened;
    // The callback tells whether the generated page was taken; it runs once the changes question
    // has been answered and any save done.
    window().OpenGeneratedPage(generated, [&](bool taken) { opened = taken; });
    ASSERT_TRUE(waitFor([&] { return opened.has_value(); }));
    EXPECT_EQ(*opened, GetParam().goesOn);

    expectAnsweredOnce(
        QStringLiteral("Save changes to the page before opening the generated page?"), page);
    // Cancelled, the window keeps the old page; otherwise the generated page becomes current.
    EXPECT_EQ(window().currentFile(), GetParam().goesOn ? generated : page);
    EXPECT_EQ(visualHtml().contains(QStringLiteral("<i>Thimbleclock</i>")), !GetParam().goesOn)
        << "a cancelled hand-over keeps the edits in the view";
}

// Save goes on and writes the edit, Discard goes on without writing it, Cancel stays and writes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Answers, EditorWindowChangesTest,
    ::testing::Values(ChangesCase{"Save", EditorDialogs::ChangesAnswer::Save, true, true},
                      ChangesCase{"Discard", EditorDialogs::ChangesAnswer::Discard, true, false},
                      ChangesCase{"Cancel", EditorDialogs::ChangesAnswer::Cancel, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorWindowTest, SavingSourceEditsOnCloseAsksForANameWhenThePageHasNone) {
    // Going from the visual view to the source with no file makes the temporary page current.
    selectTab(frmMain::VisualTab);
    selectTab(frmMain::SourceTab);
    ASSERT_EQ(window().currentFile(), temporaryPage());
    window().sourceView()->setText(QStringLiteral("<p>typed</p>"));
    dialogs().changesAnswer = EditorDialogs::ChangesAnswer::Save;

    // The first close, with an empty name, is cancelled and asks for the name once.
    EXPECT_FALSE(test::CloseWindow(window())) << "a cancelled name keeps the window open";
    EXPECT_EQ(dialogs().saveNameQuestions, 1);

    dialogs().saveName = m_pages.file(QStringLiteral("named.htm"));
    EXPECT_TRUE(test::CloseWindow(window()));
    // The source text is written byte for byte to the chosen name, which then becomes the current
    // file and the title.
    EXPECT_EQ(TestFolder::read(dialogs().saveName), QByteArray("<p>typed</p>"));
    EXPECT_EQ(window().currentFile(), dialogs().saveName);
    EXPECT_EQ(window().windowTitle(),
              QStringLiteral("Kestrova : ") + dialogs().saveName + QStringLiteral("[*]"));
}

} // namespace
} // namespace kestrova

#include "editorwindow_test.moc"
