// The editor's find bar and replace, in each of the three views, on a real page.

#include "editor/enginespelling.h"
#include "editor/findbar.h"
#include "editor/frmmain.h"
#include "editor/htmleditview.h"
#include "editor/sourceview.h"
#include "tests/support/editorwaits.h"
#include "tests/support/testfiles.h"
#include "tests/support/waitfor.h"
#include "widgets/spellchecker.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineProfile>

namespace kestrova {
namespace {

using test::waitFor;

// "clock" stands four times in the page's text, once in its title, and twice in attributes.
const QByteArray kPage = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Clock</title></head>"
                         "<body><p>The <b>clock</b> strikes; a Clock, a clockwork and "
                         "<a href=\"clock.htm\" title=\"clock\">the clock</a>.</p></body></html>\n";

// With KESTROVA_EDITOR_SCREENSHOTS naming a folder, the find bar's picture is left there
// (docs/screenshots/editor-find.png is made this way).
void screenshot(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("KESTROVA_EDITOR_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // The predicate never holds, so this wait runs for its whole 1500 ms timeout and serves as a
    // pause while the views paint before the window is grabbed.
    waitFor([] { return false; }, 1500); // let the browser views paint
    window.grab().save(folder + QStringLiteral("/editor-") + QLatin1String(name) +
                       QStringLiteral(".png"));
}

// Each test gets a fresh main window whose data folders lie under its own program folder, and that
// window has kPage open from a separate pages folder before the test body runs.
class FindReplaceTest : public ::testing::Test {
protected:
    // The first wait lets the visual view finish its initial load before the page is opened, and
    // the second waits for kPage itself. An ASSERT failing here stops the test before its body
    // runs.
    void SetUp() override {
        m_window = std::make_unique<frmMain>(DataFolders(m_program.path()));
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(waitFor([this] { return !m_window->visualView()->isLoading(); }));
        // The page is written under site/ in the pages folder, and the returned path is what the
        // window opens.
        const QString page = m_pages.write(QStringLiteral("site/page.htm"), kPage);
        m_window->OpenGeneratedPage(page);
        ASSERT_TRUE(waitFor([this] { return !m_window->visualView()->isLoading(); }));
    }

    frmMain& window() { return *m_window; }
    FindBar& bar() { return *m_window->findBar(); }
    // Finds a child of the window by object name. A missing child records a failure that names it,
    // and null is returned, so the test goes on to its next step.
    template <typename T> T* control(const char* name) {
        T* found = m_window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Triggers the window's QAction with this object name directly, so a shortcut's action runs
    // without depending on which widget has the keyboard.
    void press(const char* shortcut) { control<QAction>(shortcut)->trigger(); }

    // Switching tabs is only finished once the window stops writing the page. The visual tab
    // additionally needs its browser view to be done loading before its text can be searched.
    void selectTab(int tab) {
        m_window->tabs()->setCurrentIndex(tab);
        ASSERT_TRUE(waitFor([this] { return !m_window->isWritingPage(); }));
        if (tab == frmMain::VisualTab) {
            ASSERT_TRUE(waitFor([this] { return !m_window->visualView()->isLoading(); }));
        }
    }
    // Waits until the bar shows this count.
    bool counts(const QString& shown) {
        // Polls the bar's count text for up to 15000 ms and returns false if it never matches, so
        // callers can assert or just expect.
        return waitFor([&] { return bar().countText() == shown; }, 15000);
    }
    // Opens the find bar through its shortcut action and then sets the words. The tests rely on
    // setting the text alone to start the search and update the count.
    void seek(const QString& words) {
        press("shortcut_find");
        control<QLineEdit>("txtFind")->setText(words);
    }

    // Declared before m_window so both folders outlive the window, which is destroyed first.
    // m_window is a unique_ptr so a test can reset it and build a new one.
    test::TestFolder m_program;
    test::TestFolder m_pages;
    std::unique_ptr<frmMain> m_window;
};

// Four matches are in the text, and the source view adds the title and the two attribute values: 4
// + 1 + 2 = 7.
TEST_F(FindReplaceTest, FindCountsAndStepsThroughTheMatchesOfEachView) {
    struct ViewCase {
        int tab;
        int matches;
    };
    // The preview and the visual view count the page's text alike; the source view counts its
    // markup too.
    for (const ViewCase view : {ViewCase{frmMain::PreviewTab, 4}, ViewCase{frmMain::VisualTab, 4},
                                ViewCase{frmMain::SourceTab, 7}}) {
        // Labels any failure with the tab index, since one loop covers all three views.
        SCOPED_TRACE(view.tab);
        selectTab(view.tab);
        const QString of = QStringLiteral(" of %1").arg(view.matches);
        seek(QStringLiteral("clock"));
        EXPECT_TRUE(counts(QStringLiteral("1") + of)) << bar().countText().toStdString();
        press("shortcut_findnext");
        EXPECT_TRUE(counts(QStringLiteral("2") + of)) << bar().countText().toStdString();
        press("shortcut_findprevious");
        EXPECT_TRUE(counts(QStringLiteral("1") + of)) << bar().countText().toStdString();
        press("shortcut_findprevious");
        // Going back from the first match wraps to the last, so the count reads 4 of 4 in the text
        // views and 7 of 7 in the source view.
        EXPECT_TRUE(counts(QString::number(view.matches) + of)) << bar().countText().toStdString();
        control<QLineEdit>("txtFind")->setText(QStringLiteral("no such words"));
        // Words that occur nowhere replace the count with "No matches".
        EXPECT_TRUE(counts(QStringLiteral("No matches")));
    }
}

// Whole words drops "clockwork": 4 becomes 3 in the text, and 7 becomes 6 in the source, where
// "clock.htm" still counts because the dot ends the word. Matching case then drops "Clock": 3
// becomes 2 in the text, and 6 becomes 4 in the source, which also loses the title.
TEST_F(FindReplaceTest, MatchCaseAndWholeWordsNarrowTheSearchInEveryView) {
    for (const int tab : {frmMain::VisualTab, frmMain::PreviewTab, frmMain::SourceTab}) {
        SCOPED_TRACE(tab);
        selectTab(tab);
        seek(QStringLiteral("clock"));
        control<QCheckBox>("chkWholeWord")->setChecked(true);
        EXPECT_TRUE(
            counts(tab == frmMain::SourceTab ? QStringLiteral("1 of 6") : QStringLiteral("1 of 3")))
            << bar().countText().toStdString();
        control<QCheckBox>("chkMatchCase")->setChecked(true);
        EXPECT_TRUE(
            counts(tab == frmMain::SourceTab ? QStringLiteral("1 of 4") : QStringLiteral("1 of 2")))
            << bar().countText().toStdString();
        // One find bar serves every view, so both options are cleared to let the next tab start
        // from a plain search.
        control<QCheckBox>("chkWholeWord")->setChecked(false);
        control<QCheckBox>("chkMatchCase")->setChecked(false);
    }
}

TEST_F(FindReplaceTest, TheKeysReachTheFindBarFromEveryView) {
    for (const int tab : {frmMain::VisualTab, frmMain::SourceTab, frmMain::PreviewTab}) {
        SCOPED_TRACE(tab);
        selectTab(tab);
        // The tab's widget hands focus to its view, and a view that has its own focus proxy, as
        // the browser views do, receives keys through that inner widget.
        QWidget* view = window().tabs()->currentWidget()->focusProxy();
        view->setFocus();
        QWidget* input = view->focusProxy() ? view->focusProxy() : view;
        // Focus changes arrive through events, so the test waits before sending keys.
        ASSERT_TRUE(waitFor([&] { return input->hasFocus(); }, 5000));
        QTest::keyClick(input, Qt::Key_H, Qt::ControlModifier);
        ASSERT_TRUE(bar().isVisible());
        // Ctrl+H shows Replace All in the visual and source views but not in the preview. Ctrl+F,
        // tried below, never shows it.
        EXPECT_EQ(control<QPushButton>("cmdReplaceAll")->isVisible(), tab != frmMain::PreviewTab);
        QTest::keyClick(control<QLineEdit>("txtFind"), Qt::Key_Escape);
        EXPECT_FALSE(bar().isVisible());
        // The key click goes to the input widget directly, and focus is set again on it before
        // Ctrl+F is sent.
        input->setFocus();
        QTest::keyClick(input, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(bar().isVisible());
        EXPECT_FALSE(control<QPushButton>("cmdReplaceAll")->isVisible());
        QTest::keyClick(control<QLineEdit>("txtFind"), Qt::Key_Escape);
    }
}

// The words sought stay in the one bar across a tab switch, and the source view finds them again,
// selecting the match in its text cursor.
TEST_F(FindReplaceTest, TheWordsSoughtStayWhileSwitchingViewsAndEscapeGivesTheViewTheKeyboard) {
    selectTab(frmMain::VisualTab);
    seek(QStringLiteral("strikes"));
    ASSERT_TRUE(counts(QStringLiteral("1 of 1")));
    selectTab(frmMain::SourceTab);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_EQ(bar().query().text, QStringLiteral("strikes"));
    EXPECT_TRUE(counts(QStringLiteral("1 of 1")));
    EXPECT_EQ(window().sourceView()->textCursor().selectedText(), QStringLiteral("strikes"));

    QLineEdit* words = control<QLineEdit>("txtFind");
    words->setFocus();
    // sendEvent delivers the key at once, so the bar is hidden by the next line. Focus returning
    // to the source view is waited for.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(words, &escape);
    EXPECT_FALSE(bar().isVisible());
    EXPECT_TRUE(waitFor([this] { return window().sourceView()->hasFocus(); }, 5000));
}

// Replace All is case-insensitive here: "Clock" and "clockwork" become "watch" and "watchwork".
// The href, the title attribute and the head's title are expected unchanged.
TEST_F(FindReplaceTest, ReplaceAllInTheVisualViewKeepsTagsAndFormattingAndIsOneUndo) {
    selectTab(frmMain::VisualTab);
    HtmlEditView& view = *window().visualView();
    const QString before = test::VisualHtml(view);
    seek(QStringLiteral("clock"));
    ASSERT_TRUE(counts(QStringLiteral("1 of 4")));
    // The bar opened for finding hides the replace controls, and the replace shortcut brings them
    // up.
    EXPECT_FALSE(control<QPushButton>("cmdReplaceAll")->isVisible());
    screenshot(window(), "find");
    press("shortcut_replace");
    ASSERT_TRUE(control<QPushButton>("cmdReplaceAll")->isVisible());
    control<QLineEdit>("txtReplace")->setText(QStringLiteral("watch"));
    // Typing the replacement leaves the search and its count as they were.
    ASSERT_TRUE(counts(QStringLiteral("1 of 4")));
    control<QPushButton>("cmdReplaceAll")->click();
    ASSERT_TRUE(counts(QStringLiteral("No matches")));

    const QString after = test::VisualHtml(view);
    EXPECT_TRUE(
        after.contains(QStringLiteral("The <b>watch</b> strikes; a watch, a watchwork and "
                                      "<a href=\"clock.htm\" title=\"clock\">the watch</a>")))
        << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("<title>Clock</title>")));

    // A single undo has to restore the whole page as it was, which shows the four replacements
    // form one undo step. Redo brings back the replaced page.
    view.execCommand(DECMD_UNDO);
    EXPECT_TRUE(waitFor([&] { return test::VisualHtml(view) == before; }, 10000))
        << test::VisualHtml(view).toStdString();
    view.execCommand(DECMD_REDO);
    EXPECT_TRUE(waitFor([&] { return test::VisualHtml(view) == after; }, 10000));
}

TEST_F(FindReplaceTest, ReplaceInTheVisualViewGoesFromMatchToMatch) {
    selectTab(frmMain::VisualTab);
    press("shortcut_replace");
    control<QLineEdit>("txtFind")->setText(QStringLiteral("clock"));
    control<QLineEdit>("txtReplace")->setText(QStringLiteral("watch"));
    ASSERT_TRUE(counts(QStringLiteral("1 of 4")));
    // Each Replace replaces the selected match and selects the next.
    for (int clicks = 0; clicks < 6 && bar().countText() != QLatin1String("No matches"); ++clicks) {
        const QString before = bar().countText();
        control<QPushButton>("cmdReplace")->click();
        // Each click must change the count text before the next one, so every replacement is
        // awaited.
        ASSERT_TRUE(waitFor([&] { return bar().countText() != before; }, 5000)) << clicks;
    }
    EXPECT_EQ(bar().countText(), QStringLiteral("No matches"));
    EXPECT_TRUE(
        test::VisualHtml(*window().visualView())
            .contains(QStringLiteral("The <b>watch</b> strikes; a watch, a watchwork and "
                                     "<a href=\"clock.htm\" title=\"clock\">the watch</a>")));
}

TEST_F(FindReplaceTest, ReplaceInTheSourceViewChangesThePagesTextAndKeepsItsColours) {
    selectTab(frmMain::SourceTab);
    SourceView& source = *window().sourceView();
    // The colour checks compare positions in the source text. "The " follows "<p>", so textAt - 2
    // falls inside the tag, and the two colours must differ for the later checks to mean anything.
    const QString before = source.text();
    const int textAt = int(before.indexOf(QStringLiteral("The ")));
    const std::optional<int> textColour = source.colourAt(textAt);
    const std::optional<int> tagColour = source.colourAt(textAt - 2);
    ASSERT_NE(textColour, tagColour);

    press("shortcut_replace");
    control<QLineEdit>("txtFind")->setText(QStringLiteral("clock"));
    control<QLineEdit>("txtReplace")->setText(QStringLiteral("watch"));
    ASSERT_TRUE(counts(QStringLiteral("1 of 7")));
    // The first match is the title's: Replace changes it and goes on to the next in the text.
    control<QPushButton>("cmdReplace")->click();
    EXPECT_TRUE(source.text().contains(QStringLiteral("<title>watch</title>")));
    // After replacing, the next match, the bold "clock", is left selected.
    EXPECT_EQ(source.textCursor().selectedText(), QStringLiteral("clock"));

    control<QPushButton>("cmdReplaceAll")->click();
    // The expected text is built from the text before any replacing: the title and the four text
    // matches become "watch", while "clock.htm" and title="clock" in the link keep their words.
    EXPECT_EQ(source.text(),
              QString(before)
                  .replace(QStringLiteral(">Clock<"), QStringLiteral(">watch<"))
                  .replace(QStringLiteral(">clock<"), QStringLiteral(">watch<"))
                  .replace(QStringLiteral(" Clock,"), QStringLiteral(" watch,"))
                  .replace(QStringLiteral(" clockwork"), QStringLiteral(" watchwork"))
                  .replace(QStringLiteral("the clock<"), QStringLiteral("the watch<")));
    const int replacedAt = int(source.text().indexOf(QStringLiteral("watchwork")));
    // The replaced words keep the text colour and the link's tag keeps its own.
    EXPECT_EQ(source.colourAt(replacedAt), textColour);
    EXPECT_EQ(source.colourAt(int(source.text().indexOf(QStringLiteral("<a ")))), tagColour);

    // One undo takes back the whole Replace All but not the earlier single Replace, so the title's
    // "watch" is the only one left.
    source.undo();
    EXPECT_TRUE(source.text().contains(QStringLiteral("<title>watch</title>")));
    EXPECT_EQ(source.text().count(QStringLiteral("watch")), 1);
}

TEST_F(FindReplaceTest, TheStatusBarCountsTheWordsAndTheReadingTime) {
    selectTab(frmMain::VisualTab);
    // "The clock strikes; a Clock, a clockwork and the clock."
    EXPECT_TRUE(waitFor(
        [this] { return window().wordCountText().startsWith(QStringLiteral("10 words")); }, 10000))
        << window().wordCountText().toStdString();
    // Ten words give a reading time of 1 min.
    EXPECT_TRUE(window().wordCountText().endsWith(QStringLiteral("1 min to read")));
}

TEST_F(FindReplaceTest, TheEngineChecksSpellingInThePagesLanguageFromDictionariesBesideIt) {
    // Both dictionaries must sit as .bdic files in the engine's dictionary folder.
    for (const char* language : {"en-US", "de-DE"})
        EXPECT_TRUE(QFileInfo(EngineDictionaryFolder() +
                              QStringLiteral("/%1.bdic").arg(QLatin1String(language)))
                        .isFile())
            << language;
    // The profile is taken once, and the same object is checked again after the German page opens.
    QWebEngineProfile& profile = *window().visualView()->page()->profile();
    selectTab(frmMain::VisualTab);
    EXPECT_TRUE(
        waitFor([&] { return window().visualView()->pageLanguage() == QLatin1String("en"); }));
    EXPECT_TRUE(profile.isSpellCheckEnabled());
    EXPECT_EQ(profile.spellCheckLanguages(), QStringList{QStringLiteral("en-US")});

    const QString german = m_pages.write(QStringLiteral("site/seite.htm"),
                                         "<html lang=\"de-AT\"><body><p>Seite</p></body></html>");
    window().OpenGeneratedPage(german);
    EXPECT_TRUE(waitFor(
        [&] { return profile.spellCheckLanguages() == QStringList{QStringLiteral("de-DE")}; }));

    SpellingSettings::instance().setChecking(false);
    // Turning checking off and on in the settings is reflected in the profile at once, with no
    // wait.
    EXPECT_FALSE(profile.isSpellCheckEnabled());
    SpellingSettings::instance().setChecking(true);
    EXPECT_TRUE(profile.isSpellCheckEnabled());
}

// Right-clicks the visual view's page at this point; the view answers with its menu.
QMenu* rightClick(HtmlEditView& view, QPoint at) {
    // Press and release both go to the page's input widget. The press carries the right button as
    // held and the release carries none.
    QWidget* input = view.focusProxy();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, input->mapToGlobal(at), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(input, &click);
    }
    QMenu* menu = nullptr;
    // Waits up to 10000 ms for a visible menu under the view. On timeout the last menu found is
    // returned, hidden or null.
    waitFor(
        [&] {
            menu = view.findChild<QMenu*>();
            return menu && menu->isVisible();
        },
        10000);
    return menu;
}

TEST_F(FindReplaceTest, TheEngineMarksMisspeltWordsButTheUsersOwnAndItsMenuCorrectsThem) {
    // The engine reads the user's words as the view starts.
    m_window.reset();
    ASSERT_TRUE(SpellingSettings::instance().addOwnWord(QStringLiteral("Kestrovian")));
    m_window = std::make_unique<frmMain>(DataFolders(m_program.path()));
    m_window->show();
    const QString page =
        m_pages.write(QStringLiteral("site/spelling.htm"),
                      "<html lang=\"en\"><body><p>Kestrovian Thiss</p></body></html>");
    window().OpenGeneratedPage(page);
    selectTab(frmMain::VisualTab);
    HtmlEditView& view = *window().visualView();
    // Gives the page body the keyboard, since checking starts only then. The result is ignored.
    view.evaluateEdit(QStringLiteral("document.body.focus(); 1"), [](const QVariant&) {});

    // Checked once the page has the keyboard; the word under the mouse comes with the menu.
    QMenu* menu = nullptr;
    // Right-clicks again, closing the previous menu each time, until the engine reports "Thiss" as
    // misspelt under the mouse, for up to 30000 ms.
    ASSERT_TRUE(waitFor(
        [&] {
            if (menu)
                menu->close();
            menu = rightClick(view, QPoint(110, 20));
            return view.lastContextMenuRequest() &&
                   view.lastContextMenuRequest()->misspelledWord() == QLatin1String("Thiss");
        },
        30000));
    ASSERT_NE(menu, nullptr);
    QAction* correction = nullptr;
    // Takes the action labelled "This". If more than one carried that label, the last would be
    // kept.
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("This"))
            correction = action;
    ASSERT_NE(correction, nullptr);
    EXPECT_TRUE(std::any_of(menu->actions().cbegin(), menu->actions().cend(), [](QAction* action) {
        return action->text() == QLatin1String("Add to Dictionary");
    }));
    correction->trigger();
    // The "<" right after "This" shows the corrected word now ends the paragraph with nothing left
    // of "Thiss".
    EXPECT_TRUE(waitFor(
        [&] { return test::VisualHtml(view).contains(QStringLiteral("Kestrovian This<")); }));
    menu->close();

    // This point lies over "Kestrovian", the user's own word, so the request carries no misspelt
    // word.
    menu = rightClick(view, QPoint(30, 20));
    ASSERT_NE(view.lastContextMenuRequest(), nullptr);
    EXPECT_TRUE(view.lastContextMenuRequest()->misspelledWord().isEmpty());
    menu->close();
}

} // namespace
} // namespace kestrova
