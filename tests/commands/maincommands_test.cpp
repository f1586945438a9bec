/*
 * Tests how the main editor window handles its main commands: new, open, save, preview, upload,
 * help, quitting, restarting and keyboard access. RecordingDialogs stands in for every dialog the
 * window asks through. It records each question, notice and external address, and returns answers
 * the test sets beforehand. ModalWatch polls for a modal window of a chosen type and acts on it
 * while the command that opened it is blocked in that window's event loop. The fixture builds a
 * program folder holding a sites folder and a template. It hands the window the recording dialogs
 * and waits for the visual view to finish loading. After a command or tab change, it waits until
 * the window has finished writing its page.
 */
#include "app/editorwizard.h"
#include "editor/editordialogs.h"
#include "editor/formattoolbar.h"
#include "editor/frmloadfile.h"
#include "editor/frmmain.h"
#include "editor/htmleditview.h"
#include "editor/sourceview.h"
#include "storage/datafolders.h"
#include "tests/support/editorwaits.h"
#include "tests/support/testfiles.h"
#include "tests/support/waitfor.h"
#include "widgets/officexptoolbar.h"
#include "widgets/usersettings.h"
#include "widgets/xpcmdbutton.h"
#include "wizard/frmwizard.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace kestrova {
namespace {

using test::TestFolder;
using test::waitFor;

// The text passed to askYesNo when New or Open would clear typed work. Tests compare the most
// recent recorded question against it.
const QString kClearQuestion =
    QStringLiteral("This will clear all your work. Are you sure you want to continue?");

// Answers the editor's questions as the test says and records what the editor asked and opened.
class RecordingDialogs final : public EditorDialogs {
public:
    // Every text passed to showNotice, in order. Tests compare whole lists, so one unexpected
    // notice fails them.
    QStringList notices;
    QStringList questions;
    // The answer to every askYesNo call. With false, New and Open must leave the page as it was.
    bool answerYes = true;
    // The name askSaveFileName returns. Tests set QString() where their case describes the save
    // dialog as cancelled.
    QString saveName;
    // The number of askSaveFileName calls, so a test can check that the editor asked exactly once
    // or never.
    int saveNameQuestions = 0;
    QString openName;
    int openNameQuestions = 0;
    // Every address passed to openExternally. Nothing is launched, so the preview and help tests
    // inspect this list instead.
    QList<QUrl> opened;

    QStringList changeQuestions;
    // The answer to askSaveChanges. The default, Discard, lets a command go on without writing the
    // project.
    ChangesAnswer changesAnswer = ChangesAnswer::Discard;

    void showNotice(const QString& text) override { notices.append(text); }
    ChangesAnswer askSaveChanges(const QString& text) override {
        changeQuestions.append(text);
        return changesAnswer;
    }
    QString askSaveFileName() override {
        ++saveNameQuestions;
        return saveName;
    }
    // The colour and font pickers always decline and record nothing.
    std::optional<QColor> chooseBackgroundColor() override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice&) override { return std::nullopt; }
    // The dialogs the formatting commands opened, by command.
    QStringList formatDialogs;
    // The link, image and table choosers record which one was opened and then decline. A test can
    // therefore count them without the page changing.
    std::optional<QString> chooseLinkAddress(const QString&) override {
        formatDialogs.append(QStringLiteral("link"));
        return std::nullopt;
    }
    QString chooseImageFile() override {
        formatDialogs.append(QStringLiteral("image"));
        return {};
    }
    // The picture-text prompt always declines and records nothing.
    std::optional<QString> choosePictureText() override { return std::nullopt; }
    std::optional<QSize> chooseTableSize() override {
        formatDialogs.append(QStringLiteral("table"));
        return std::nullopt;
    }
    bool askYesNo(const QString& text) override {
        questions.append(text);
        return answerYes;
    }
    QString askOpenFileName() override {
        ++openNameQuestions;
        return openName;
    }
    void openExternally(const QUrl& address) override { opened.append(address); }
};

// Finds the wizard's name box by object name. Callers use the result directly, so a missing widget
// crashes the test.
QLineEdit* name(frmWizard& wizard) {
    return wizard.findChild<QLineEdit*>(QStringLiteral("txtSoftwareName"));
}
// The group box whose visibility tells whether the wizard opened ready to load a project.
QGroupBox* loadFrame(frmWizard& wizard) {
    return wizard.findChild<QGroupBox*>(QStringLiteral("FrameLoadSoftware"));
}

// Runs `act` once on the next modal window of type T to show, while the command that opened it
// waits in the window's own event loop; `act` must close the window. Watches while it lives.
template <typename T> class ModalWatch final {
public:
    // `act` is copied into the timer's slot, so the caller's lambda may go out of scope after
    // construction.
    explicit ModalWatch(std::function<void(T&)> act) {
        // The watch polls every 20 ms. The command that opens the modal window does not return
        // until that window closes, so the timer fires inside the window's own event loop.
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act] {
            // When no modal window is active, or the active one is not a T, the cast yields null
            // and polling goes on.
            auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!window)
                return;
            // The timer stops before `act` runs, so `act` runs at most once per watch even if it
            // spins the event loop. A later window of type T needs another watch.
            m_timer.stop();
            ++m_shown;
            act(*window);
        });
        m_timer.start();
    }
    int shown() const { return m_shown; }

private:
    // The timer belongs to the watch, so watching ends when the watch is destroyed. This is why a
    // scoped block limits a watch to the commands inside it.
    QTimer m_timer;
    int m_shown = 0;
};

class MainCommandsTest : public ::testing::Test {
protected:
    // Every test starts with a sites folder and a single template, Mini.htm, in the program
    // folder.
    void SetUp() override {
        m_program.makeFolder(QStringLiteral("sites"));
        m_program.write(QStringLiteral("templates/Mini.htm"), "<html><body>x</body></html>");
        auto dialogs = std::make_unique<RecordingDialogs>();
        // The raw pointer is kept before ownership moves into the window. It stays valid only
        // while that window lives.
        m_dialogs = dialogs.get();
        m_window = std::make_unique<frmMain>(DataFolders(m_program.path()), std::move(dialogs));
        ConnectWizard(*m_window, DataFolders(m_program.path()));
        m_window->show();
        // ASSERT here stops the test when the first page never loads, so no test body runs against
        // a half-loaded view.
        ASSERT_TRUE(waitFor([this] { return !m_window->visualView()->isLoading(); }));
    }

    frmMain& window() { return *m_window; }
    RecordingDialogs& dialogs() { return *m_dialogs; }
    // A command that writes the visual view's page finishes once the browser has handed it over.
    void run(const char* key) {
        m_window->runMainCommand(QString::fromLatin1(key));
        // EXPECT rather than ASSERT means a time-out is recorded and the test goes on to its own
        // checks.
        EXPECT_TRUE(waitFor([this] { return !m_window->isWritingPage(); }));
    }
    void selectTab(int tab) {
        // A tab change can make the window write its page too, so selectTab waits the same way run
        // does.
        m_window->tabs()->setCurrentIndex(tab);
        EXPECT_TRUE(waitFor([this] { return !m_window->isWritingPage(); }));
    }
    void waitForVisual() {
        ASSERT_TRUE(waitFor([this] { return !m_window->visualView()->isLoading(); }));
    }
    QString visualHtml() { return test::VisualHtml(*m_window->visualView()); }

    // A named page shown in the editor, as the wizard hands one over.
    QString
    openNamedPage(const QByteArray& html = "<html><body><p>Thimbleclock</p></body></html>") {
        // Writes page.htm anew on each call. A test that calls this again gets its original
        // content back.
        const QString page = m_pages.write(QStringLiteral("page.htm"), html);
        m_window->OpenGeneratedPage(page);
        waitForVisual();
        return page;
    }

    // The folder passed to DataFolders as the program's data. It holds sites, templates and the
    // temporary page.
    TestFolder m_program;
    // A folder for pages outside the program's data.
    TestFolder m_pages;
    RecordingDialogs* m_dialogs = nullptr;
    std::unique_ptr<frmMain> m_window;
};

TEST_F(MainCommandsTest, AnsweringNoToNewOrOpenChangesNothing) {
    const QString page = openNamedPage();
    selectTab(frmMain::SourceTab);
    // The source view holds text that no command has written yet, so New and Open have work to
    // clear.
    window().sourceView()->setText(QStringLiteral("<p>Typed, not yet written</p>"));
    dialogs().answerYes = false;
    // Rejects any dialog that appears. The count checked at the end must stay zero.
    ModalWatch<QDialog> noWindowShown([](QDialog& dialog) { dialog.reject(); });
    for (const char* key : {"new", "open"}) {
        SCOPED_TRACE(key);
        run(key);
        // takeLast removes the question, so the next command's question is checked on its own.
        EXPECT_EQ(dialogs().questions.takeLast(), kClearQuestion);
        EXPECT_EQ(window().currentFile(), page);
    }
    // Pending events get a turn before the watch is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(noWindowShown.shown(), 0);
    EXPECT_EQ(window().sourceView()->text(), QStringLiteral("<p>Typed, not yet written</p>"));
}

TEST_F(MainCommandsTest, NewClearsThePageAndShowsAnEmptyWizardAtItsFirstStep) {
    openNamedPage();
    // Naming the work and stepping to step 2 gives the wizard state that New must later discard.
    // The title carries the name, e.g. "Step 2 of 10 for Old work".
    ModalWatch<frmWizard> watch2([](frmWizard& wizard) {
        name(wizard)->setText(QStringLiteral("Old work"));
        emit wizard.findChild<xpcmdbutton*>(QStringLiteral("xpcmdNext"))->Click();
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Wizard :: Step 2 of 10 for Old work"));
        wizard.reject();
    });
    run("wizard");
    ASSERT_EQ(watch2.shown(), 1);

    // After New, the wizard must show no name, a bare title and no load frame.
    ModalWatch<frmWizard> watch3([](frmWizard& wizard) {
        EXPECT_EQ(name(wizard)->text(), QString());
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Wizard")) << "no name of the old work";
        EXPECT_FALSE(loadFrame(wizard)->isVisible());
        wizard.reject();
    });
    run("new");
    EXPECT_EQ(watch3.shown(), 1);
    // New asks about the named project through askSaveChanges and never through askYesNo.
    EXPECT_TRUE(dialogs().questions.isEmpty());
    EXPECT_EQ(dialogs().changeQuestions,
              QStringList{QStringLiteral("Save the changes to the project Old work?")});
    EXPECT_EQ(window().currentFile(), QString());
}

// Work that would be lost is asked about; with none (a first start, a saved project, a page
// written to its own file) New and Open go straight on.
TEST_F(MainCommandsTest, NewOpenAndQuitAskAboutAnUnsavedProject) {
    // Closing each window at once keeps each case to one question and one window.
    auto rejectWizard = [](frmWizard& wizard) { wizard.reject(); };
    auto cancelChooser = [](frmLoadFile& chooser) { emit chooser.xpcmdCancel()->Click(); };
    {
        ModalWatch<frmWizard> wizardShown(rejectWizard);
        run("new");
        ModalWatch<frmLoadFile> chooserShown(cancelChooser);
        run("open");
        // New and Open together must have shown two windows in all.
        EXPECT_EQ(wizardShown.shown() + chooserShown.shown(), 2);
    }
    EXPECT_TRUE(dialogs().questions.isEmpty());
    EXPECT_TRUE(dialogs().changeQuestions.isEmpty());

    const QString question = QStringLiteral("Save the changes to the project Acme?");
    struct Case {
        const char* command;
        EditorDialogs::ChangesAnswer answer;
        // For quit, going on means the window closed. For the other commands, it means the wizard
        // or the chooser opened.
        bool goesOn; // the command goes on (or the window closes)
        bool saved;
    };
    using enum EditorDialogs::ChangesAnswer;
    // Cancel stops every command. Discard goes on without writing, and Save goes on after writing
    // sites/Acme.ini. For example, {"open", Save} expects one question, one chooser and the file
    // present afterwards.
    const QList<Case> cases{
        {"new", Cancel, false, false},  {"open", Cancel, false, false},
        {"quit", Cancel, false, false}, {"new", Discard, true, false},
        {"quit", Discard, true, false}, {"open", Save, true, true},
        {"quit", Save, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(int(c.answer)));
        // Removing the project file first means the `saved` check sees only this case's write.
        QFile::remove(m_program.file(QStringLiteral("sites/Acme.ini")));
        ModalWatch<frmWizard> typing([](frmWizard& wizard) {
            // The text is set twice and ends on "Acme". The change question names the project by
            // that final text.
            name(wizard)->setText(QStringLiteral("Acme "));
            name(wizard)->setText(QStringLiteral("Acme"));
            wizard.reject();
        });
        run("wizard");
        ASSERT_EQ(typing.shown(), 1);
        // Questions from earlier steps are dropped, so exactly one must come from this command.
        dialogs().changeQuestions.clear();
        dialogs().changesAnswer = c.answer;

        ModalWatch<frmWizard> wizardShown(rejectWizard);
        ModalWatch<frmLoadFile> chooserShown(cancelChooser);
        bool closed = false;
        // Quit is a window close. CloseWindow reports whether the window actually closed.
        if (QLatin1String(c.command) == QLatin1String("quit"))
            closed = test::CloseWindow(window());
        else
            run(c.command);
        EXPECT_EQ(dialogs().changeQuestions, QStringList{question});
        // With Cancel, neither window opens and the window stays open, so the left side is false.
        EXPECT_EQ(closed || wizardShown.shown() + chooserShown.shown() == 1, c.goesOn);
        EXPECT_EQ(QFile::exists(m_program.file(QStringLiteral("sites/Acme.ini"))), c.saved);
        // A closed window is shown again so the next case can run commands in it.
        window().show();
    }

    // A saved project is no work to lose.
    dialogs().changeQuestions.clear();
    // Saving the project writes it, so the close that follows has nothing to ask about.
    ModalWatch<frmWizard> saving([](frmWizard& wizard) {
        name(wizard)->setText(QStringLiteral("Acme"));
        emit wizard.findChild<xpcmdbutton*>(QStringLiteral("xpcmdSave"))->Click();
        wizard.reject();
    });
    run("wizard");
    EXPECT_TRUE(test::CloseWindow(window()));
    EXPECT_TRUE(dialogs().changeQuestions.isEmpty());
}

TEST_F(MainCommandsTest, TheChooserStartsOnWizardDataAndCancelChangesNothing) {
    const QString page = openNamedPage();
    // Checks the chooser's default state and captions, then cancels.
    ModalWatch<frmLoadFile> watch4([](frmLoadFile& chooser) {
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Open File"));
        EXPECT_TRUE(chooser.optWizardData()->isChecked());
        EXPECT_EQ(chooser.xpcmdOpen()->Caption(), QStringLiteral("Open"));
        EXPECT_EQ(chooser.xpcmdCancel()->Caption(), QStringLiteral("Cancel"));
        auto* note = chooser.findChild<QLabel*>(QStringLiteral("Label3"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text(), QStringLiteral("Please note that this will NOT populate the "
                                               "Wizard with the old data."));
        emit chooser.xpcmdCancel()->Click();
    });
    run("open");
    EXPECT_EQ(watch4.shown(), 1);
    // After a cancel, the editor must still show the same file and content.
    EXPECT_EQ(window().currentFile(), page);
    EXPECT_TRUE(visualHtml().contains(QLatin1String("Thimbleclock")));
}

// Return opens wherever the keyboard is in the chooser, except on Cancel, which it presses;
// Escape cancels.
TEST(OpenChooser, ReturnOpensAndEscapeCancels) {
    struct Case {
        std::function<QWidget*(frmLoadFile&)> focus;
        Qt::Key key;
        int result;
    };
    // Return opens the file whether focus is on the options, the recent list or Open. Only the
    // Cancel button turns Return into a rejection, and Escape always rejects.
    const QList<Case> cases{
        {[](frmLoadFile& chooser) { return chooser.optWizardData(); }, Qt::Key_Return,
         QDialog::Accepted},
        {[](frmLoadFile& chooser) { return chooser.optHTMLFile(); }, Qt::Key_Enter,
         QDialog::Accepted},
        {[](frmLoadFile& chooser) { return chooser.lstRecent(); }, Qt::Key_Return,
         QDialog::Accepted},
        {[](frmLoadFile& chooser) { return chooser.xpcmdOpen(); }, Qt::Key_Return,
         QDialog::Accepted},
        {[](frmLoadFile& chooser) { return chooser.xpcmdCancel(); }, Qt::Key_Return,
         QDialog::Rejected},
        {[](frmLoadFile& chooser) { return chooser.optHTMLFile(); }, Qt::Key_Escape,
         QDialog::Rejected},
    };
    for (const Case& c : cases) {
        // A chooser with one recent page, so lstRecent has an item to hold focus.
        frmLoadFile chooser({{UserSettings::Recent::Kind::Page, QStringLiteral("/tmp/a.htm")}});
        chooser.show();
        // Neither Accepted nor Rejected is -1, so the check on result proves that the key press
        // closed the dialog.
        chooser.setResult(-1);
        QWidget* focused = c.focus(chooser);
        focused->setFocus();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(focused, &press);
        EXPECT_EQ(chooser.result(), c.result) << focused->objectName().toStdString();
        EXPECT_FALSE(chooser.isVisible()) << focused->objectName().toStdString();
    }
}

// The chooser opens with wizard data selected, so pressing Open alone takes that path.
TEST_F(MainCommandsTest, ChoosingWizardDataEmptiesTheEditorAndOpensTheWizardToLoadAProject) {
    openNamedPage();
    selectTab(frmMain::SourceTab);
    // Both watches are alive, so the chooser and the wizard it leads to are each handled once.
    ModalWatch<frmLoadFile> watch5([](frmLoadFile& chooser) { emit chooser.xpcmdOpen()->Click(); });
    ModalWatch<frmWizard> watch6([](frmWizard& wizard) {
        EXPECT_TRUE(loadFrame(wizard)->isVisible());
        wizard.reject();
    });
    run("open");
    EXPECT_EQ(watch5.shown() + watch6.shown(), 2);
    // The editor returns to the visual tab and empties the source view.
    EXPECT_EQ(window().tabs()->currentIndex(), frmMain::VisualTab);
    EXPECT_EQ(window().sourceView()->text(), QString());
    waitForVisual();
    EXPECT_FALSE(visualHtml().contains(QLatin1String("Thimbleclock")));
}

// Picked: the file becomes the page; cancelled: the editor stays emptied, with no file of its own.
TEST_F(MainCommandsTest, ChoosingAnHtmlFileOpensThePickedFileOrLeavesTheEditorEmptied) {
    // Each pass reopens page.htm, so the cancelled pass starts from a named page just as the
    // picked pass does.
    for (const bool picked : {true, false}) {
        SCOPED_TRACE(picked);
        openNamedPage();
        const QString other =
            m_pages.write(QStringLiteral("other.htm"), "<html><body><p>Brassowl</p></body></html>");
        // The open-file question returns `other` when picking, and QString() in the cancelled
        // pass.
        dialogs().openName = picked ? other : QString();
        ModalWatch<frmLoadFile> watch7([](frmLoadFile& chooser) {
            chooser.optHTMLFile()->setChecked(true);
            emit chooser.xpcmdOpen()->Click();
        });
        run("open");
        // The visual view is asked for its edits first; the chooser follows the answer.
        ASSERT_TRUE(waitFor([&] { return watch7.shown() == 1; }));
        waitForVisual();
        if (picked) {
            EXPECT_EQ(window().currentFile(), other);
            EXPECT_EQ(window().windowTitle(), QStringLiteral("Kestrova : ") +
                                                  QDir::toNativeSeparators(other) +
                                                  QStringLiteral("[*]"));
            EXPECT_TRUE(visualHtml().contains(QLatin1String("Brassowl")));
        } else {
            // After a cancel, the editor may hold no file or only its temporary page.
            EXPECT_TRUE(window().currentFile().isEmpty() ||
                        window().isTemporaryPage(window().currentFile()))
                << window().currentFile().toStdString();
            EXPECT_FALSE(visualHtml().contains(QLatin1String("Thimbleclock")));
        }
    }
}

TEST_F(MainCommandsTest, SaveWritesANamedPageWithoutAsking) {
    const QString page = openNamedPage();
    // Setting gCurrentTab directly makes the visual view the edited view without a tab switch that
    // would write the page.
    window().gCurrentTab = frmMain::VisualTab;
    window().visualView()->setDocumentHTML(QStringLiteral("<p>Edited</p>"));
    waitForVisual();
    run("save");
    // A page that already has a name is written without a save-as question.
    EXPECT_EQ(dialogs().saveNameQuestions, 0);
    EXPECT_TRUE(TestFolder::read(page).contains("Edited"));
}

// One path through Save for a page with no name of its own. `written` is matched against "chosen",
// "temporary" or "none", and a null `notice` means no notice is expected.
struct UnnamedSaveCase {
    const char* name;
    bool temporary;  // the page is the temporary page rather than no file at all
    bool answerName; // the save-as dialog gets a name rather than being cancelled
    const char* written;
    const char* notice;
};

class UnnamedSaveTest : public MainCommandsTest,
                        public ::testing::WithParamInterface<UnnamedSaveCase> {};

TEST_P(UnnamedSaveTest, SaveAsksForANameAndWritesWhereTheAnswerLeads) {
    const UnnamedSaveCase& c = GetParam();
    window().visualView()->setDocumentHTML(QStringLiteral("<p>Unnamed work</p>"));
    waitForVisual();
    // The current file is set after the content, so the case alone decides whether the editor
    // holds the temporary page or nothing.
    window().setCurrentFile(c.temporary ? window().temporaryPage() : QString());
    const QString chosen = m_pages.file(QStringLiteral("chosen.htm"));
    dialogs().saveName = c.answerName ? chosen : QString();

    run("save");
    EXPECT_EQ(dialogs().saveNameQuestions, 1);
    EXPECT_EQ(dialogs().notices,
              c.notice ? QStringList{QString::fromLatin1(c.notice)} : QStringList());
    const QString expected = QString::fromLatin1(c.written);
    // For example, TemporaryCancelled expects the temporary page to remain the current file and to
    // hold the unnamed work. NoFileCancelled expects no file at all.
    EXPECT_EQ(window().currentFile(), expected == QLatin1String("chosen") ? chosen
                                      : expected == QLatin1String("temporary")
                                          ? window().temporaryPage()
                                          : QString());
    // File content is checked only when a file is current.
    if (!window().currentFile().isEmpty()) {
        EXPECT_TRUE(TestFolder::read(window().currentFile()).contains("Unnamed work"));
    }
    // Only a chosen name changes the window title. The title then shows the native path followed
    // by the "[*]" modified marker.
    if (c.answerName) {
        EXPECT_EQ(window().windowTitle(), QStringLiteral("Kestrova : ") +
                                              QDir::toNativeSeparators(chosen) +
                                              QStringLiteral("[*]"));
    }
}

// Each case's `name` becomes the test's name, so it must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Paths, UnnamedSaveTest,
    ::testing::Values(UnnamedSaveCase{"NoFileNamed", false, true, "chosen", nullptr},
                      UnnamedSaveCase{"TemporaryNamed", true, true, "chosen", nullptr},
                      UnnamedSaveCase{"TemporaryCancelled", true, false, "temporary", nullptr},
                      UnnamedSaveCase{"NoFileCancelled", false, false, "none",
                                      "Please save this file first"}),
    [](const auto& info) { return std::string(info.param.name); });

// The preview tab, selected last, is not an edited view, so Save leaves the file byte for byte as
// it was.
TEST_F(MainCommandsTest, SaveWithThePreviewTabSelectedLastWritesNothing) {
    const QString page = openNamedPage();
    selectTab(frmMain::VisualTab);
    selectTab(frmMain::PreviewTab);
    const QByteArray before = TestFolder::read(page);
    window().visualView()->setDocumentHTML(QStringLiteral("<p>Not to be written</p>"));
    waitForVisual();
    run("save");
    EXPECT_EQ(TestFolder::read(page), before);
}

TEST_F(MainCommandsTest, PreviewOpensTheWrittenFileOrAsksForASave) {
    run("preview");
    // With no file written, Preview shows a notice and opens nothing.
    EXPECT_EQ(dialogs().notices, QStringList{QStringLiteral("Please save this file first.")});
    EXPECT_TRUE(dialogs().opened.isEmpty());

    const QString page = openNamedPage();
    run("preview");
    // Once a page is named, Preview opens it as a local file URL.
    EXPECT_EQ(dialogs().opened, (QList<QUrl>{QUrl::fromLocalFile(page)}));
}

// A file named from outside (the command line, "Open with"): a page opens in the visual view, a
// project in the wizard, taken into the sites folder unless another project has its name there.
TEST_F(MainCommandsTest, AFileFromOutsideOpensAsAPageOrAProject) {
    const QString page =
        m_pages.write(QStringLiteral("brassowl.htm"), "<html><body><p>Brassowl</p></body></html>");
    // A page handed in from outside becomes the current file and opens on the visual tab.
    window().openFile(page);
    waitForVisual();
    EXPECT_EQ(window().currentFile(), page);
    EXPECT_EQ(window().tabs()->currentIndex(), frmMain::VisualTab);
    EXPECT_TRUE(visualHtml().contains(QLatin1String("Brassowl")));

    const QByteArray project = "[TEXT]\r\ntxtSoftwareName=Acme\r\n";
    // A project outside the sites folder is copied there byte for byte and loaded into the wizard.
    const QString outside = m_pages.write(QStringLiteral("Acme.ini"), project);
    QString loadedName;
    ModalWatch<frmWizard> shown([&loadedName](frmWizard& wizard) {
        loadedName = name(wizard)->text();
        wizard.reject();
    });
    window().openFile(outside);
    // The wizard opens after openFile returns, so the test waits for it to report the name.
    ASSERT_TRUE(waitFor([&] { return !loadedName.isEmpty(); }));
    EXPECT_EQ(loadedName, QStringLiteral("Acme"));
    EXPECT_EQ(TestFolder::read(m_program.file(QStringLiteral("sites/Acme.ini"))), project);

    // A second Acme.ini naming a different project must not replace the copy already in sites.
    m_pages.write(QStringLiteral("other/Acme.ini"), "[TEXT]\r\ntxtSoftwareName=Other\r\n");
    window().openFile(m_pages.file(QStringLiteral("other/Acme.ini")));
    window().openFile(m_pages.file(QStringLiteral("gone.htm")));
    // Both notices arrive asynchronously. The first refuses the clash, and the second reports the
    // missing file.
    ASSERT_TRUE(waitFor([&] { return dialogs().notices.size() == 2; }));
    EXPECT_TRUE(dialogs().notices[0].startsWith(QStringLiteral("Another project named Acme")));
    EXPECT_TRUE(dialogs().notices[1].contains(QStringLiteral("gone.htm does not exist")));
    EXPECT_EQ(TestFolder::read(m_program.file(QStringLiteral("sites/Acme.ini"))), project);
}

// The window comes back as it was closed, maximised or not, and the chooser offers the pages and
// projects opened last, each opened without a further question.
TEST_F(MainCommandsTest, TheWindowAndTheLastPagesAndProjectsComeBackAfterARestart) {
    // Closing stores the window state and recent list. m_dialogs must point to the new
    // RecordingDialogs, since the old one dies with the old window.
    auto restart = [this] {
        EXPECT_TRUE(test::CloseWindow(*m_window));
        auto dialogs = std::make_unique<RecordingDialogs>();
        m_dialogs = dialogs.get();
        m_window = std::make_unique<frmMain>(DataFolders(m_program.path()), std::move(dialogs));
        ConnectWizard(*m_window, DataFolders(m_program.path()));
        m_window->show();
        waitForVisual();
    };
    window().setWindowState(Qt::WindowNoState);
    // An unmaximised window must come back at exactly this geometry.
    window().setGeometry(40, 60, 900, 650);
    restart();
    EXPECT_FALSE(window().isMaximized());
    EXPECT_EQ(window().geometry(), QRect(40, 60, 900, 650));
    window().setWindowState(Qt::WindowMaximized);
    restart();
    EXPECT_TRUE(window().isMaximized());

    // A page opened from the chooser and a project loaded in the wizard.
    const QString page =
        m_pages.write(QStringLiteral("brassowl.htm"), "<html><body><p>Brassowl</p></body></html>");
    dialogs().openName = page;
    ModalWatch<frmLoadFile> openPage([](frmLoadFile& chooser) {
        chooser.optHTMLFile()->setChecked(true);
        emit chooser.xpcmdOpen()->Click();
    });
    run("open");
    // The project is written straight into sites so the wizard's combo box can offer it for
    // loading.
    m_program.write(QStringLiteral("sites/Acme.ini"), "[TEXT]\r\ntxtSoftwareName=Acme\r\n");
    ModalWatch<frmWizard> loadProject([](frmWizard& wizard) {
        wizard.findChild<QComboBox*>(QStringLiteral("cmbExistingSoftware"))->setCurrentText("Acme");
        emit wizard.findChild<xpcmdbutton*>(QStringLiteral("xpcmdLoadLoad"))->Click();
        wizard.reject();
    });
    run("wizard");
    // Both windows must have opened before the restart, or the recent list would lack an entry.
    ASSERT_EQ(openPage.shown() + loadProject.shown(), 2);
    restart();

    QStringList listed;
    // Selecting a row is expected to check the recent option, so Open takes the recent entry.
    ModalWatch<frmLoadFile> choosePage([&listed](frmLoadFile& chooser) {
        for (int row = 0; row < chooser.lstRecent()->count(); ++row)
            listed.append(chooser.lstRecent()->item(row)->text());
        // Row 1 is the page, because the project loaded after it leads the list.
        chooser.lstRecent()->setCurrentRow(1);
        EXPECT_TRUE(chooser.optRecent()->isChecked());
        emit chooser.xpcmdOpen()->Click();
    });
    run("open");
    ASSERT_GE(listed.size(), 2);
    // A project appears as its name with "(wizard project)". A page appears as its file name with
    // its native folder, separated by two spaces.
    EXPECT_EQ(listed[0], QStringLiteral("Acme  (wizard project)"));
    EXPECT_EQ(listed[1],
              QStringLiteral("brassowl.htm  (%1)").arg(QDir::toNativeSeparators(m_pages.path())));
    EXPECT_EQ(window().currentFile(), page);
    // A recent page opens without asking for a file name.
    EXPECT_EQ(dialogs().openNameQuestions, 0);
    waitForVisual();
    EXPECT_TRUE(visualHtml().contains(QLatin1String("Brassowl")));

    QString loadedName;
    ModalWatch<frmLoadFile> chooseProject([](frmLoadFile& chooser) {
        chooser.lstRecent()->setCurrentRow(1); // the page opened just now leads the list
        emit chooser.xpcmdOpen()->Click();
    });
    ModalWatch<frmWizard> shown([&loadedName](frmWizard& wizard) {
        loadedName = name(wizard)->text();
        wizard.reject();
    });
    run("open");
    EXPECT_TRUE(waitFor([&] { return loadedName == QStringLiteral("Acme"); }))
        << loadedName.toStdString();

    // The list keeps the last eight.
    UserSettings settings;
    // Ten pages, p0 to p9, are added with the newest first. The list keeps RecentCount of them, p9
    // down to p2, and drops p1 and p0.
    for (int i = 0; i < 10; ++i)
        settings.addRecent({UserSettings::Recent::Kind::Page, QStringLiteral("/p%1.htm").arg(i)});
    const QList<UserSettings::Recent> kept = settings.recent();
    ASSERT_EQ(kept.size(), UserSettings::RecentCount);
    EXPECT_EQ(kept.first().name, QStringLiteral("/p9.htm"));
    EXPECT_EQ(kept.last().name, QStringLiteral("/p2.htm"));
}

// F5 shows what is on screen: the view being edited writes the page first.
TEST_F(MainCommandsTest, PreviewWritesTheViewBeingEditedFirst) {
    const QString page = openNamedPage();
    selectTab(frmMain::VisualTab);
    // Edits in the visual view are written to the file before Preview opens it.
    window().visualView()->setDocumentHTML(QStringLiteral("<p>Edited in the visual view</p>"));
    waitForVisual();
    run("preview");
    EXPECT_TRUE(TestFolder::read(page).contains("Edited in the visual view"));

    selectTab(frmMain::SourceTab);
    window().sourceView()->setText(QStringLiteral("<p>Edited in the source</p>"));
    // The F5 shortcut action must take the same path as the toolbar's preview command.
    window().findChild<QAction*>(QStringLiteral("shortcut_preview"))->trigger();
    ASSERT_TRUE(waitFor([this] { return !m_window->isWritingPage(); }));
    // From the source tab, the file holds exactly the typed text.
    EXPECT_EQ(TestFolder::read(page), "<p>Edited in the source</p>");
    // Each of the two previews opened the same page once.
    EXPECT_EQ(dialogs().opened, (QList<QUrl>(2, QUrl::fromLocalFile(page))));
    EXPECT_TRUE(dialogs().notices.isEmpty());
}

// The upload window is filled from the page's dependency list. Without a page of its own (none,
// or the wizard's preview page, whose list names the program's templates) it keeps the queue it
// saved, whatever lists lie about.
TEST_F(MainCommandsTest, UploadQueuesThePagesDependencyListOrKeepsTheSavedQueue) {
    const QString picture = m_pages.write(QStringLiteral("box.png"), "png");
    const QString page = openNamedPage("<html><body><img src=box.png alt=\"\"></body></html>");
    // The page's dependency list names the page and its picture, one per line with CRLF endings.
    m_pages.write(QStringLiteral("page.htm.files"), (page + "\r\n" + picture + "\r\n").toUtf8());
    const QString preview = window().temporaryPage();
    m_program.write(QStringLiteral("~temp.htm"), "<html><body>preview</body></html>");
    // The temporary page's list names a program template, which must not be queued.
    m_program.write(
        QStringLiteral("~temp.htm.files"),
        (preview + "\r\n" + m_program.file(QStringLiteral("templates/Mini.htm")) + "\r\n")
            .toUtf8());
    const QString lone = m_pages.write(QStringLiteral("lone.css"), "p{}");
    // A list with no page name in front of ".files". The working folder moves to m_pages, so this
    // list lies in the folder a relative name would resolve to.
    m_pages.write(QStringLiteral(".files"), lone.toUtf8() + "\r\n");
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(m_pages.path());

    // All three cases expect the page and the picture. The first case reads the page's own list,
    // and the other two must keep that saved queue.
    for (const QString& current : {page, preview, QString()}) {
        SCOPED_TRACE(current.toStdString());
        window().setCurrentFile(current);
        QStringList queued;
        ModalWatch<QDialog> watch8([&queued](QDialog& upload) {
            auto* list = upload.findChild<QTreeWidget*>(QStringLiteral("lstFiles"));
            for (int row = 0; list && row < list->topLevelItemCount(); ++row)
                queued.append(list->topLevelItem(row)->text(1));
            upload.reject();
        });
        run("upload");
        EXPECT_EQ(watch8.shown(), 1);
        EXPECT_EQ(queued, (QStringList{page, picture}));
    }
    // The previous working folder is restored for the tests that follow.
    QDir::setCurrent(workingFolder);
}

TEST_F(MainCommandsTest, HelpPromoteAndMoreOpenTheMakersPages) {
    run("help");
    // Help shows a notice before opening anything.
    ASSERT_EQ(dialogs().notices.size(), 1);
    const QString box = dialogs().notices.constFirst();
    EXPECT_TRUE(box.contains(QLatin1String("\n\nFor help on using this software, press F1. \n\n")));
    EXPECT_TRUE(box.endsWith(QLatin1String(
        "Now you will be taken to the website of Kestrova, to get the latest information and "
        "updates. Please make sure that you are connected to the internet")));
    run("promote");
    run("more");
    // An unknown key opens nothing, so three addresses means each of help, promote and more opened
    // one.
    run("no such key");
    ASSERT_EQ(dialogs().opened.size(), 3);
    for (const QUrl& address : dialogs().opened)
        EXPECT_EQ(address.scheme(), QStringLiteral("https"));
    // Promote and more lead to different pages.
    EXPECT_NE(dialogs().opened[1], dialogs().opened[2]);
}

TEST_F(MainCommandsTest, ShortcutsRunTheToolbarCommandsAndF1OpensTheHelpPage) {
    auto trigger = [this](const char* name) {
        auto* action = window().findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    };
    // Save uses the platform's standard save key sequence.
    EXPECT_EQ(window().findChild<QAction*>(QStringLiteral("shortcut_save"))->shortcut(),
              QKeySequence(QKeySequence::Save));
    trigger("shortcut_preview");
    EXPECT_EQ(dialogs().notices, QStringList{QStringLiteral("Please save this file first.")});
    trigger("shortcut_helppage");
    ASSERT_EQ(dialogs().opened.size(), 1);
    // The help page is a local file under the help folder.
    EXPECT_TRUE(
        dialogs().opened[0].toLocalFile().endsWith(QLatin1String("/help/kestrova-help.htm")));
}

// Every command can be run without a mouse: F10 takes the keyboard to the main toolbar, the
// arrow keys move along a toolbar, Return presses a button, Tab goes on to the formatting
// toolbar, Escape back to the page; the commands that have keys say so in their tooltips.
TEST_F(MainCommandsTest, EveryCommandIsReachedFromTheKeyboard) {
    // Keys go to the focused widget, the way real key presses reach it. The ASSERT returns only
    // from the lambda.
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &down);
    };
    // Yields the object name of the focused tool button's action, or an empty string when focus is
    // not on such a button.
    const auto focusedKey = [] {
        auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget());
        return button && button->defaultAction() ? button->defaultAction()->objectName()
                                                 : QString();
    };
    auto* mainBar = qobject_cast<OfficeXPToolbar*>(window().mainToolbar());
    ASSERT_NE(mainBar, nullptr);
    window().activateWindow();
    ASSERT_TRUE(waitFor([this] { return window().isActiveWindow(); }));
    selectTab(frmMain::VisualTab);
    window().visualView()->setFocus();

    // F10 moves focus from the page to the main toolbar.
    press(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), mainBar);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Right);
    // Three Right presses must land the toolbar's keyboard position on the wizard button.
    EXPECT_EQ(mainBar->model().button(mainBar->keyboardButton())->key, QStringLiteral("wizard"));
    ModalWatch<frmWizard> wizard([](frmWizard& shown) { shown.close(); });
    // Return presses the button, and the wizard opens modally.
    press(Qt::Key_Return);
    EXPECT_EQ(wizard.shown(), 1);

    // The window system gives the editor the keyboard back, at the toolbar.
    window().activateWindow();
    // Focus comes back at the toolbar only after the window is reactivated, so the test waits for
    // it.
    ASSERT_TRUE(waitFor([this] { return QApplication::focusWidget() == window().mainToolbar(); }));
    press(Qt::Key_Tab);
    // Tab goes on to the formatting toolbar's first button, and End goes to its last.
    EXPECT_EQ(focusedKey(), QStringLiteral("bold"));
    press(Qt::Key_Right);
    EXPECT_EQ(focusedKey(), QStringLiteral("italic"));
    press(Qt::Key_End);
    EXPECT_EQ(focusedKey(), QStringLiteral("redo"));
    // Escape returns focus to the visual view or to a widget inside it.
    press(Qt::Key_Escape);
    EXPECT_TRUE(window().visualView()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == window().visualView());

    // From the page, the formatting commands' and the main commands' own keys.
    press(Qt::Key_K, Qt::ControlModifier);
    press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    // The link's dialog comes once the page has told the link under the caret.
    EXPECT_TRUE(waitFor([this] { return dialogs().formatDialogs.size() == 3; }));
    dialogs().formatDialogs.sort();
    EXPECT_EQ(dialogs().formatDialogs, (QStringList{QStringLiteral("image"), QStringLiteral("link"),
                                                    QStringLiteral("table")}));
    ModalWatch<QDialog> upload([](QDialog& shown) { shown.reject(); });
    press(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(upload.shown(), 1);
    // The upload dialog's close can leave no focused widget, and press needs one.
    window().activateWindow();
    ASSERT_TRUE(waitFor([] { return QApplication::focusWidget() != nullptr; }));
    ModalWatch<frmWizard> wizardAgain([](frmWizard& shown) { shown.close(); });
    press(Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(wizardAgain.shown(), 1);

    QStringList tips;
    for (const ToolbarModel::Item& item : mainBar->model().items())
        tips.append(item.toolTip);
    // Tooltips name each command's key, in the form "Wizard (Ctrl+Shift+W)".
    EXPECT_TRUE(tips.contains(QStringLiteral("Wizard (Ctrl+Shift+W)")))
        << tips.join(u'|').toStdString();
    EXPECT_TRUE(tips.contains(QStringLiteral("Upload to a server (Ctrl+Shift+U)")));
    EXPECT_TRUE(tips.contains(QStringLiteral("Save this file (Ctrl+S)")));
    QStringList formatTips;
    for (QAction* action : window().formatToolbar()->actions())
        formatTips.append(action->toolTip());
    for (const char* tip :
         {"Hyperlink (Ctrl+K)", "Picture (Ctrl+Shift+P)", "Table (Ctrl+Shift+T)", "Bold (Ctrl+B)"})
        EXPECT_TRUE(formatTips.contains(QString::fromLatin1(tip))) << tip;
}

} // namespace
} // namespace kestrova
