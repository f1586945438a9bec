// The wizard window driven as a user would: steps, list editors, save and load, the picture, the
// template preview and Generate Page, on real files in a temporary program folder.

#include "app/editorwizard.h"
#include "editor/frmmain.h"
#include "editor/previewview.h"
#include "editor/sourceview.h"
#include "generation/pagedigest.h"
#include "generation/projectstore.h"
#include "generation/salespageproject.h"
#include "storage/recoverycopy.h"
#include "tests/wizard/wizardfixture.h"
#include "widgets/makersettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineView>

namespace kestrova::test {
namespace {

// The line break a list entry holds for a new line. Text typed with a plain \n comes back from the
// lists with this pair, as the Add test checks. Project records built in code use it too, so their
// bytes match those the wizard writes.
const QString kCrLf = QStringLiteral("\r\n");

// Runs the event loop until `done` holds or five seconds pass.
bool waitFor(const std::function<bool()>& done) {
    // A local loop run only by this call, so quitting it returns to the caller without ending the
    // application's own event loop.
    QEventLoop loop;
    QTimer poll;
    // Every 20 ms the condition is checked again from inside the loop, and the loop ends as soon
    // as it holds. The condition may itself run nested waits, as shownTitle's does through
    // runScript.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(20);
    // The single shot is bound to the loop as its context object. If the loop is destroyed first,
    // Qt drops the pending five-second timeout instead of firing it at a dead object.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // Checking before exec spares a loop run when the condition already holds, so a wait on work
    // that has already finished returns at once.
    if (!done())
        loop.exec();
    // The condition is asked once more, so the caller learns whether it held or the five seconds
    // ran out; several tests wrap this answer in EXPECT or ASSERT.
    return done();
}

// runJavaScript answers asynchronously through its callback, so the result is stored and flagged
// there, and the event loop is spun until it arrives. With no answer within five seconds the
// result is an empty string.
QString runScript(QWebEngineView* view, const QString& script) {
    QString answer;
    bool answered = false;
    view->page()->runJavaScript(script, [&](const QVariant& result) {
        answer = result.toString();
        answered = true;
    });
    waitFor([&] { return answered; });
    return answer;
}

// The page title a web view shows, once it has loaded a document with one.
QString shownTitle(QWebEngineView* view) {
    QString title;
    // The title is asked for again on every poll, because the view may still be loading and an
    // empty title is read as not loaded yet. A page whose title stays empty gives an empty string
    // once the wait runs out.
    waitFor([&] {
        title = runScript(view, QStringLiteral("document.title"));
        return !title.isEmpty();
    });
    return title;
}

// Checks the window as built, before any input: caption, first step, designed size, font family,
// hidden load frame, the preselected template, the testimonial header with its trailing space, the
// features header icon, and no notice at all. The FAQ column width is compared with 7000 / 15,
// which integer division makes 466 pixels.
TEST_F(WizardTest, OpensOnStepOneAtItsDesignedSizeWithItsListsReady) {
    EXPECT_EQ(wizard().windowTitle(), QStringLiteral("Wizard"));
    EXPECT_EQ(wizard().currentStep(), 0);
    EXPECT_EQ(wizard().size(), QSize(612, 414));
    EXPECT_EQ(wizard().font().families().value(0), QStringLiteral("Tahoma"));
    EXPECT_FALSE(wizard()
                     .findChild<QGroupBox*>(QStringLiteral("FrameLoadSoftware"))
                     ->isVisibleTo(&wizard()));
    EXPECT_EQ(wizard().findChild<QComboBox*>(QStringLiteral("cmbTemplates"))->currentText(),
              QStringLiteral("Mini"));
    EXPECT_EQ(list("lvwTestimonial")->headerItem()->text(0), QStringLiteral("Testimonial From "));
    EXPECT_EQ(list("lvwFAQ")->columnWidth(0), 7000 / 15);
    EXPECT_FALSE(list("lvwFeatures")->headerItem()->icon(0).isNull());
    EXPECT_TRUE(dialogs().notices.isEmpty());
}

// Sales copy is written in the wizard: it can be made larger, its boxes grow with it, and it comes
// back at the size it was given.
TEST_F(WizardTest, TheWindowGrowsWithItsBoxesAndKeepsItsSize) {
    // The window can only grow past its designed size with both the maximize button and a maximum
    // width above 2000 pixels.
    EXPECT_TRUE(wizard().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_GT(wizard().maximumSize().width(), 2000);
    // Each box is paired by index with the step it sits on: the first two boxes on step 0, and the
    // FAQ answer and FAQ list on step 3.
    const QList<const char*> boxes{"txtExplainIn30Secs", "txtKeywords", "txtFAQAnswer", "lvwFAQ"};
    const QList<int> steps{0, 0, 3, 3};
    // Shown so the layouts give the boxes real geometry. Each box's height is then read with its
    // own step on screen.
    wizard().show();
    QList<int> designed;
    for (int i = 0; i < boxes.size(); ++i) {
        wizard().ShowStep(steps[i]);
        designed.append(wizard().findChild<QWidget*>(QString::fromLatin1(boxes[i]))->height());
    }
    // At 1000 by 700, every box must be more than 30 pixels taller than designed and wider than
    // 600, so both directions of the stretch are checked.
    wizard().resize(1000, 700);
    for (int i = 0; i < boxes.size(); ++i) {
        wizard().ShowStep(steps[i]);
        QWidget* box = wizard().findChild<QWidget*>(QString::fromLatin1(boxes[i]));
        EXPECT_GT(box->height(), designed[i] + 30) << boxes[i];
        EXPECT_GT(box->width(), 600) << boxes[i];
    }
    // The frame for loading a project still lies over the first step's upper boxes.
    wizard().ShowStep(0);
    click("xpcmdLoadInfo");
    auto* frame = wizard().findChild<QGroupBox*>(QStringLiteral("FrameLoadSoftware"));
    const QWidget* keywords = wizard().findChild<QWidget*>(QStringLiteral("txtKeywords"));
    // The open frame spans its parent's width, and its bottom edge lies on the keywords box's last
    // pixel row. QRect::bottom() counts that row inclusively, so the box's point at height - 1 is
    // mapped: a box 100 high placed at y 50 has its last row at 149 in both.
    EXPECT_EQ(frame->width(), frame->parentWidget()->width());
    EXPECT_EQ(frame->geometry().bottom(),
              keywords->mapTo(frame->parentWidget(), QPoint(0, keywords->height() - 1)).y());
    wizard().hide();

    // A second window, built on the same data folders and key file and never resized, opens at
    // 1000 by 700. So the size outlives the window that was given it.
    auto again = std::make_unique<frmWizard>(
        folders(), PasswordProtector(m_folder.file(QStringLiteral("key"))), nullptr,
        std::make_unique<RecordingDialogs>());
    EXPECT_EQ(again->size(), QSize(1000, 700));
}

// With both data folders removed, the wizard reports each one once, sites first and then
// templates. It still comes up, with nothing in the templates box.
TEST_F(WizardTest, MissingDataFoldersAreReportedAndTheWindowStillOpens) {
    QDir(m_folder.file(QStringLiteral("sites"))).removeRecursively();
    QDir(m_folder.file(QStringLiteral("templates"))).removeRecursively();
    EXPECT_EQ(dialogs().notices,
              QStringList({QStringLiteral("Unable to load sites. Folder does not exist"),
                           QStringLiteral("Unable to load templates. Folder does not exist")}));
    EXPECT_EQ(wizard().findChild<QComboBox*>(QStringLiteral("cmbTemplates"))->count(), 0);
}

TEST_F(WizardTest, NextAndPreviousWrapAroundAndSetTheCaption) {
    // One button press: the name typed first, then the step it must reach and the caption it must
    // then show.
    struct Move {
        const char* button;
        QString name;
        int step;
        QString caption;
    };
    // Run in order from step 0. Previous wraps to the last index, 9, shown as Step 10 of 10, and
    // Next from there wraps back to index 0. An empty name leaves the caption ending in a bare
    // "for ".
    const QList<Move> moves{
        {"xpcmdPrevious", QStringLiteral("Acme Notes"), 9,
         QStringLiteral("Wizard :: Step 10 of 10 for Acme Notes")},
        {"xpcmdNext", QStringLiteral("Acme Notes"), 0,
         QStringLiteral("Wizard :: Step 1 of 10 for Acme Notes")},
        {"xpcmdNext", QString(), 1, QStringLiteral("Wizard :: Step 2 of 10 for ")},
        {"xpcmdNext", QStringLiteral("Acme"), 2, QStringLiteral("Wizard :: Step 3 of 10 for Acme")},
        {"xpcmdPrevious", QStringLiteral("Acme"), 1,
         QStringLiteral("Wizard :: Step 2 of 10 for Acme")},
    };
    for (const Move& move : moves) {
        // Typing alone does not reach the caption.
        const QString before = wizard().windowTitle();
        type("txtSoftwareName", move.name);
        EXPECT_EQ(wizard().windowTitle(), before);
        click(move.button);
        // The expected caption names the failing move in the report, since the moves repeat both
        // buttons and names.
        EXPECT_EQ(wizard().currentStep(), move.step) << move.caption.toStdString();
        EXPECT_EQ(wizard().windowTitle(), move.caption);
    }
}

// ClearAll empties the boxes, the FAQ list and the picture path, and puts the caption back to the
// bare title. It leaves untouched both the step chosen by ShowStep and the template choice.
TEST_F(WizardTest, ShowStepAndClearAllLeaveTheCaptionAndTheChoicesAlone) {
    type("txtSoftwareName", QStringLiteral("Acme"));
    type("txtKeywords", QStringLiteral("a\nb"));
    type("txtFAQQuestion", QStringLiteral("Q"));
    type("txtFAQAnswer", QStringLiteral("A"));
    click("xpcmdFAQAdd");
    // A path to a file that does not exist is enough to show that ClearAll empties the picture box
    // too.
    type("txtProductImage", QStringLiteral("missing.png"));
    wizard().ShowStep(5);
    wizard().ClearAll();

    EXPECT_EQ(wizard().currentStep(), 5);
    EXPECT_EQ(wizard().windowTitle(), QStringLiteral("Wizard"));
    EXPECT_TRUE(boxText("txtSoftwareName").isEmpty());
    EXPECT_TRUE(boxText("txtKeywords").isEmpty());
    EXPECT_TRUE(boxText("txtProductImage").isEmpty());
    EXPECT_EQ(list("lvwFAQ")->topLevelItemCount(), 0);
    EXPECT_EQ(wizard().findChild<QComboBox*>(QStringLiteral("cmbTemplates"))->currentText(),
              QStringLiteral("Mini"));
}

// Close only hides the window: shown again, it is on the same step with what was typed. Calling
// close() on the window leaves it hidden as well.
TEST_F(WizardTest, ClosingHidesAndKeepsEverything) {
    wizard().show();
    for (int i = 0; i < 5; ++i)
        click("xpcmdNext");
    type("txtDownloadURL", QStringLiteral("https://example.test/demo"));
    click("xpcmdClose");
    EXPECT_FALSE(wizard().isVisible());
    wizard().show();
    EXPECT_EQ(wizard().currentStep(), 5);
    EXPECT_EQ(boxText("txtDownloadURL"), QStringLiteral("https://example.test/demo"));
    wizard().close();
    EXPECT_FALSE(wizard().isVisible());
}

TEST_F(WizardTest, OpenExistingFrameShowsAndCancels) {
    auto* frame = wizard().findChild<QGroupBox*>(QStringLiteral("FrameLoadSoftware"));
    // The frame starts hidden; Load shows it and Cancel hides it again. isVisibleTo asks relative
    // to the wizard, so this holds although the wizard itself is never shown here.
    EXPECT_EQ(frame->title(), QStringLiteral("Select an existing software..."));
    click("xpcmdLoadInfo");
    EXPECT_TRUE(frame->isVisibleTo(&wizard()));
    click("xpcmdLoadCancel");
    EXPECT_FALSE(frame->isVisibleTo(&wizard()));
}

// Each list editor refuses the first blank box with its own message and puts the focus there.
TEST_F(WizardTest, AddRefusesTheFirstBlankBoxWithItsMessage) {
    // One refusal: the Add button, its list, each box with the text typed into it before the
    // click, the single notice expected, and the box that must then hold the focus.
    struct Case {
        const char* add;
        const char* list;
        QList<std::pair<const char*, QString>> typed;
        QString message;
        const char* focused;
    };
    // Whitespace alone counts as blank, including a space-and-newline answer, and the boxes are
    // checked in screen order. Notices quote names untrimmed: " Sync " gives "details of  Sync "
    // with two spaces. Boxes keep text from earlier cases, so each case types every box of its
    // editor.
    const QList<Case> cases{
        {"xpcmdFAQAdd",
         "lvwFAQ",
         {{"txtFAQQuestion", QStringLiteral("   ")}, {"txtFAQAnswer", QStringLiteral("A")}},
         QStringLiteral("Please enter a question"),
         "txtFAQQuestion"},
        {"xpcmdFAQAdd",
         "lvwFAQ",
         {{"txtFAQQuestion", QStringLiteral("Q")}, {"txtFAQAnswer", QStringLiteral(" \n ")}},
         QStringLiteral("Please enter an answer"),
         "txtFAQAnswer"},
        {"xpcmdFeatureAdd",
         "lvwFeatures",
         {{"txtFeatureName", QString()}, {"txtFeatureDetail", QString()}},
         QStringLiteral("Please enter a name for the feature"),
         "txtFeatureName"},
        {"xpcmdFeatureAdd",
         "lvwFeatures",
         {{"txtFeatureName", QStringLiteral(" Sync ")}, {"txtFeatureDetail", QString()}},
         QStringLiteral("Please enter the details of  Sync "),
         "txtFeatureDetail"},
        {"xpcmdTestimonialAdd",
         "lvwTestimonial",
         {{"txtTestimonialName", QString()},
          {"txtTestimonialAdditionalInfo", QStringLiteral("x")},
          {"txtTestimonial", QStringLiteral("y")}},
         QStringLiteral("Please enter the name of the person who has given this feedback"),
         "txtTestimonialName"},
        {"xpcmdTestimonialAdd",
         "lvwTestimonial",
         {{"txtTestimonialName", QStringLiteral("Ann")},
          {"txtTestimonialAdditionalInfo", QString()},
          {"txtTestimonial", QString()}},
         QStringLiteral("Please enter some more information about Ann"),
         "txtTestimonialAdditionalInfo"},
        {"xpcmdTestimonialAdd",
         "lvwTestimonial",
         {{"txtTestimonialName", QStringLiteral("Ann")},
          {"txtTestimonialAdditionalInfo", QStringLiteral("CTO")},
          {"txtTestimonial", QStringLiteral("  ")}},
         QStringLiteral("What does Ann have to say about this product."),
         "txtTestimonial"},
    };
    // Shown so that the refused box can really take the focus.
    wizard().show();
    for (const Case& c : cases) {
        for (const auto& [box, text] : c.typed)
            type(box, text);
        // Cleared per case, so the comparison sees only the notice of this click.
        dialogs().notices.clear();
        click(c.add);
        EXPECT_EQ(dialogs().notices, QStringList{c.message});
        // focusWidget() may be null; that is compared as an empty name and then fails against the
        // expected box.
        EXPECT_EQ(wizard().focusWidget() ? wizard().focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.focused))
            << c.message.toStdString();
        // No case may add a row, so every list stays empty through all seven clicks.
        EXPECT_EQ(list(c.list)->topLevelItemCount(), 0) << c.message.toStdString();
        // What was typed stays.
        for (const auto& [box, text] : c.typed)
            EXPECT_EQ(boxText(box), text);
    }
}

// Tab from the first box of a step, as far as the step's own widgets go.
QStringList tabWalk(frmWizard& window, int step) {
    // Step 0 is entered from the last step, every other step from the one before. Next is then
    // pressed so the step starts the way a user reaches it, with the focus in its first box.
    window.ShowStep(step == 0 ? frmWizard::StepCount - 1 : step - 1);
    emit window.findChild<xpcmdbutton*>(QStringLiteral("xpcmdNext"))->Click();
    QStringList walk;
    // At most 20 presses, and losing the focus ends the walk at once.
    for (int i = 0; i < 20 && window.focusWidget(); ++i) {
        const QString name = window.focusWidget()->objectName();
        // The Save button marks the end of a step's own widgets. A name seen before means the
        // focus has gone round, so the walk stops there too.
        if (name == QLatin1String("xpcmdSave") || walk.contains(name))
            break;
        walk.append(name);
        // Sent to the focused widget, Tab is turned by QWidget's event handling into a move to the
        // next widget in the chain, unless that widget keeps Tab for itself.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(window.focusWidget(), &tab);
    }
    return walk;
}

// Next puts the typing in the step's first box, and Tab goes on in the order the step reads.
TEST_F(WizardTest, TabFollowsTheReadingOrderOfEveryStep) {
    // One string per step, in order, with names separated by single spaces so the joined walk
    // compares directly. Each walk ends at the last widget before Save.
    const QStringList walks{
        "txtSoftwareName txtOneLiner txtKeywords txtSupportURL txtAffiliateURL txtSiteAddress "
        "txtExplainIn30Secs txtCopyRightInfo cmbPageLanguage xpcmdLoadInfo",
        "txtProblem txtProlemSolution txtBenefits txtComparison",
        "txtProductImage xpcmdBrowseProductImage txtProductCaption",
        "txtFAQQuestion txtFAQAnswer lvwFAQ xpcmdFAQAdd xpcmdFAQRemove",
        "txtFeatureName txtFeatureDetail lvwFeatures xpcmdFeatureAdd xpcmdFeatureRemove",
        "txtDownloadURL txtDownloadMessage txtDownloadHelp txtDownloadRequirements",
        "txtTestimonialName txtTestimonialAdditionalInfo txtTestimonial lvwTestimonial "
        "xpcmdTestimonialAdd xpcmdTestimonialRemove",
        "txtPurchaseURL txtOrderNowIncentive txtOrderLaterIncentive txtMRP txtSpecialPrice "
        "txtOrderWithinHours",
        "cmbTemplates xpcmdMoreTemplates xpcmdBrowserPreview",
        "txtGeneratedPage xpcmdEditInEditor xpcmdResellers xpcmdPromote xpcmdEmail",
    };
    wizard().show();
    // Failures name the step counted from 1, as the caption does.
    for (int step = 0; step < frmWizard::StepCount; ++step)
        EXPECT_EQ(tabWalk(wizard(), step).join(u' '), walks[step]) << "step " << step + 1;
}

// Enter in a one-line box is Next; a multi-line box keeps it for a new line.
TEST_F(WizardTest, EnterInAOneLineBoxGoesToTheNextStep) {
    wizard().show();
    // Return is sent straight to the box as a key press the box handles itself.
    auto press = [](QWidget* box) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
    };
    // In the multi-line keywords box, Return inserts a line break and the step stays 0.
    press(multi("txtKeywords"));
    EXPECT_EQ(wizard().currentStep(), 0);
    EXPECT_EQ(boxText("txtKeywords"), QStringLiteral("\n"));
    // In a one-line box, Return acts as Next: step 1, the caption with an empty name, and the
    // focus in that step's first box.
    press(line("txtOneLiner"));
    EXPECT_EQ(wizard().currentStep(), 1);
    EXPECT_EQ(wizard().windowTitle(), QStringLiteral("Wizard :: Step 2 of 10 for "));
    EXPECT_EQ(wizard().focusWidget(), multi("txtProblem"));
    // From the last step, index 9, Return wraps to step 0 as Next does.
    wizard().ShowStep(9);
    press(line("txtGeneratedPage"));
    EXPECT_EQ(wizard().currentStep(), 0);
}

// A clicked entry changed in the boxes goes back in its own place; Add and Update leave the
// typing in the first box; entries loaded with a project show the list's icon.
TEST_F(WizardTest, UpdateReplacesTheChangedEntryInPlace) {
    QTreeWidget* faq = list("lvwFAQ");
    auto* update = wizard().findChild<xpcmdbutton*>(QStringLiteral("xpcmdFAQUpdate"));
    // ASSERT ends the test here if the Update button is missing, since every check below uses it.
    ASSERT_NE(update, nullptr);
    wizard().show();
    // Each Add must hand the focus back to the question box, ready for the next entry.
    for (const char* question : {"Offline?", "Free?"}) {
        type("txtFAQQuestion", QString::fromLatin1(question));
        type("txtFAQAnswer", QStringLiteral("Yes."));
        click("xpcmdFAQAdd");
        EXPECT_EQ(wizard().focusWidget(), line("txtFAQQuestion"));
    }
    // With nothing chosen in the list, Update stays disabled.
    EXPECT_FALSE(update->isEnabled());

    // Making the row current and emitting itemClicked together stand in for a user's click, which
    // loads the row into the boxes.
    faq->setCurrentItem(faq->topLevelItem(0));
    emit faq->itemClicked(faq->topLevelItem(0), 0);
    EXPECT_FALSE(update->isEnabled()) << "nothing changed yet";
    // Only a change to the boxes enables Update, which then writes into the clicked row, here the
    // first. That row ends as {Offline?, Yes, always.}, while the second stays {Free?, Yes.}.
    type("txtFAQAnswer", QStringLiteral("Yes, always."));
    EXPECT_TRUE(update->isEnabled());
    click("xpcmdFAQUpdate");
    EXPECT_EQ(entries(faq), (QList<QStringList>{{"Offline?", "Yes, always."}, {"Free?", "Yes."}}));
    EXPECT_TRUE(boxText("txtFAQAnswer").isEmpty());
    EXPECT_EQ(wizard().focusWidget(), line("txtFAQQuestion"));
    EXPECT_FALSE(update->isEnabled());

    // The project is saved under a name, cleared, and read back through Load, which takes the
    // project chosen among the saved ones, here the only one. The loaded rows must carry the
    // list's icon, as added rows do.
    type("txtSoftwareName", QStringLiteral("Acme"));
    click("xpcmdSave");
    wizard().ClearAll();
    click("xpcmdLoadLoad");
    ASSERT_EQ(faq->topLevelItemCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_FALSE(faq->topLevelItem(row)->icon(0).isNull()) << row;
}

// The boxes show the entry chosen in the list, by a click, the arrow keys or the program alike,
// and Update changes the entry they show, never another one that happens to be selected.
TEST_F(WizardTest, TheBoxesFollowTheChosenEntryAndUpdateChangesThatOne) {
    // One list editor: its step, its list, its boxes in the order of a row's columns, and its Add
    // and Update buttons.
    struct Editor {
        int step;
        const char* list;
        QList<const char*> boxes;
        const char* add;
        const char* update;
    };
    const QList<Editor> editors{
        {3, "lvwFAQ", {"txtFAQQuestion", "txtFAQAnswer"}, "xpcmdFAQAdd", "xpcmdFAQUpdate"},
        {4,
         "lvwFeatures",
         {"txtFeatureName", "txtFeatureDetail"},
         "xpcmdFeatureAdd",
         "xpcmdFeatureUpdate"},
        {6,
         "lvwTestimonial",
         {"txtTestimonialName", "txtTestimonialAdditionalInfo", "txtTestimonial"},
         "xpcmdTestimonialAdd",
         "xpcmdTestimonialUpdate"},
    };
    wizard().show();
    for (const Editor& editor : editors) {
        SCOPED_TRACE(editor.list);
        wizard().ShowStep(editor.step);
        QTreeWidget* tree = list(editor.list);
        auto* update = wizard().findChild<xpcmdbutton*>(QString::fromLatin1(editor.update));
        QList<QStringList> added;
        // Four rows whose every field names its box and row, so a row shown in the wrong boxes is
        // told apart. Row 2 of the FAQ is {"txtFAQQuestion of entry 2", "txtFAQAnswer of entry
        // 2"}.
        for (int row = 0; row < 4; ++row) {
            QStringList entry;
            for (const char* box : editor.boxes)
                entry.append(QStringLiteral("%1 of entry %2").arg(QLatin1String(box)).arg(row));
            for (int i = 0; i < editor.boxes.size(); ++i)
                type(editor.boxes[i], entry[i]);
            click(editor.add);
            added.append(entry);
        }
        const auto shown = [&] {
            QStringList texts;
            for (const char* box : editor.boxes)
                texts.append(boxText(box));
            return texts;
        };

        // A click on the third entry, then Up: the boxes follow to the second.
        const QPoint third = tree->visualItemRect(tree->topLevelItem(2)).center();
        // A real press and release on the viewport at the centre of the third row, in viewport
        // coordinates, with the global point mapped from them. The press carries the left button
        // as held, the release none.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, third, tree->viewport()->mapToGlobal(third), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &event);
        }
        EXPECT_EQ(shown(), added[2]);
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        // Up goes to the tree itself, which moves the current row; the boxes must follow without
        // any click.
        QApplication::sendEvent(tree, &up);
        EXPECT_EQ(shown(), added[1]);
        EXPECT_FALSE(update->isEnabled()) << "the boxes hold the entry as it is";

        // Chosen by the program, the same.
        tree->setCurrentItem(tree->topLevelItem(3));
        EXPECT_EQ(shown(), added[3]);
        QApplication::sendEvent(tree, &up);
        // ASSERT because the update below relies on row 2 being shown; a failure ends the whole
        // test, not just this editor.
        ASSERT_EQ(shown(), added[2]);

        // Only the last box changes, so Update must write that one field of row 2. Rows 1 and 3,
        // each current earlier, stay as added, and the expected list differs from the added one in
        // that single field.
        type(editor.boxes.last(), QStringLiteral("changed"));
        EXPECT_TRUE(update->isEnabled());
        click(editor.update);
        added[2].last() = QStringLiteral("changed");
        EXPECT_EQ(entries(tree), added);
    }
}

// Add appends each entry after the last, keeping a name's leading spaces and a testimonial's line
// break, the latter as kCrLf. The first row shows the list's icon, and every box is emptied
// afterwards.
TEST_F(WizardTest, AddAppendsTheEntryAsTypedAndEmptiesTheBoxes) {
    type("txtTestimonialName", QStringLiteral("  J. Smith"));
    type("txtTestimonialAdditionalInfo", QStringLiteral("Editor, Example Weekly"));
    type("txtTestimonial", QStringLiteral("It saved me hours.\nEvery week."));
    click("xpcmdTestimonialAdd");
    type("txtTestimonialName", QStringLiteral("Ann"));
    type("txtTestimonialAdditionalInfo", QStringLiteral("CTO"));
    type("txtTestimonial", QStringLiteral("Good."));
    click("xpcmdTestimonialAdd");

    EXPECT_TRUE(dialogs().notices.isEmpty());
    EXPECT_EQ(entries(list("lvwTestimonial")),
              (QList<QStringList>{
                  {QStringLiteral("  J. Smith"), QStringLiteral("Editor, Example Weekly"),
                   QStringLiteral("It saved me hours.") + kCrLf + QStringLiteral("Every week.")},
                  {QStringLiteral("Ann"), QStringLiteral("CTO"), QStringLiteral("Good.")}}));
    EXPECT_FALSE(list("lvwTestimonial")->topLevelItem(0)->icon(0).isNull());
    for (const char* box : {"txtTestimonialName", "txtTestimonialAdditionalInfo", "txtTestimonial"})
        EXPECT_TRUE(boxText(box).isEmpty()) << box;
}

TEST_F(WizardTest, ClickingShowsAnEntryAndRemoveTakesTheSelectedOne) {
    QTreeWidget* faq = list("lvwFAQ");
    click("xpcmdFAQRemove"); // an empty list: nothing happens
    EXPECT_TRUE(dialogs().notices.isEmpty());
    // Four entries, Q1 to Q4, each answer spanning two lines.
    for (const QString& n :
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}) {
        type("txtFAQQuestion", QStringLiteral("Q") + n);
        type("txtFAQAnswer", QStringLiteral("A") + n + QStringLiteral("\nmore"));
        click("xpcmdFAQAdd");
    }

    // Without a selection Remove keeps the entries and what is typed.
    type("txtFAQQuestion", QStringLiteral("typed"));
    // With nothing selected, Remove has nothing to take and must not touch the typed question.
    faq->clearSelection();
    click("xpcmdFAQRemove");
    EXPECT_EQ(faq->topLevelItemCount(), 4);
    EXPECT_EQ(boxText("txtFAQQuestion"), QStringLiteral("typed"));

    // Clicking shows the entry, and Add then makes an identical one.
    faq->setCurrentItem(faq->topLevelItem(1));
    // The box shows the answer with a plain \n, although list entries report added line breaks as
    // kCrLf.
    emit faq->itemClicked(faq->topLevelItem(1), 0);
    EXPECT_EQ(boxText("txtFAQQuestion"), QStringLiteral("Q2"));
    EXPECT_EQ(boxText("txtFAQAnswer"), QStringLiteral("A2\nmore"));
    EXPECT_EQ(faq->topLevelItemCount(), 4);
    // Add after a click makes a fifth, identical entry at the end; duplicates are accepted.
    click("xpcmdFAQAdd");
    EXPECT_EQ(entries(faq).last(), entries(faq).at(1));

    // With row 1 selected, Remove takes Q2 out of the middle, leaving its copy last. It also
    // empties both boxes, the typed question included.
    faq->setCurrentItem(faq->topLevelItem(1));
    type("txtFAQQuestion", QStringLiteral("typed"));
    click("xpcmdFAQRemove");
    QStringList questions;
    for (const QStringList& row : entries(faq))
        questions.append(row.first());
    EXPECT_EQ(questions, QStringList({QStringLiteral("Q1"), QStringLiteral("Q3"),
                                      QStringLiteral("Q4"), QStringLiteral("Q2")}));
    EXPECT_TRUE(boxText("txtFAQQuestion").isEmpty());
    EXPECT_TRUE(boxText("txtFAQAnswer").isEmpty());
}

// A name of spaces alone is refused with a notice, the focus goes to the name box, and nothing is
// written under sites.
TEST_F(WizardTest, SaveNeedsANameAndWritesTheProjectUnderSites) {
    type("txtSoftwareName", QStringLiteral("   "));
    wizard().show();
    click("xpcmdSave");
    EXPECT_EQ(dialogs().notices,
              QStringList{QStringLiteral("Please enter a name of the software to save")});
    EXPECT_EQ(wizard().focusWidget(), line("txtSoftwareName"));
    EXPECT_TRUE(QDir(m_folder.file(QStringLiteral("sites"))).isEmpty());

    auto* status = wizard().findChild<QLabel*>(QStringLiteral("lblStatus"));
    EXPECT_TRUE(status->text().isEmpty()) << "nothing was saved";
    dialogs().notices.clear();
    // The leading space stays in the name and so in the file name, which makes the status read
    // "Saved as  " with two spaces.
    type("txtSoftwareName", QStringLiteral(" Acme Notes"));
    click("xpcmdSave");
    // The save says so until the project changes again.
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Saved as  Acme Notes.ini at ")))
        << status->text().toStdString();
    EXPECT_TRUE(status->isVisible());
    // Any change clears the status, so it never claims a save the boxes no longer match.
    type("txtSoftwareName", QStringLiteral("Acme"));
    EXPECT_TRUE(status->text().isEmpty());
    // Both saves stay as separate files, and the saved-projects box lists the two with its first
    // entry current.
    click("xpcmdSave");
    EXPECT_TRUE(dialogs().notices.isEmpty());
    EXPECT_TRUE(QFile::exists(m_folder.file(QStringLiteral("sites/ Acme Notes.ini"))));
    EXPECT_TRUE(QFile::exists(m_folder.file(QStringLiteral("sites/Acme.ini"))));
    auto* saved = wizard().findChild<QComboBox*>(QStringLiteral("cmbExistingSoftware"));
    EXPECT_EQ(saved->count(), 2);
    EXPECT_EQ(saved->currentIndex(), 0);
}

// Typing and list edits are unsaved work until a save, a load or a reset.
TEST_F(WizardTest, KnowsWhenItHoldsUnsavedChanges) {
    // A fresh wizard holds nothing unsaved.
    EXPECT_FALSE(wizard().hasUnsavedChanges());
    type("txtSoftwareName", QStringLiteral("Acme"));
    EXPECT_TRUE(wizard().hasUnsavedChanges());
    click("xpcmdSave");
    EXPECT_FALSE(wizard().hasUnsavedChanges());

    // The feature boxes are saved first and the entry added afterwards, so the saved project has
    // no feature row and Add alone is the unsaved change.
    type("txtFeatureName", QStringLiteral("Fast"));
    type("txtFeatureDetail", QStringLiteral("Very"));
    click("xpcmdSave");
    click("xpcmdFeatureAdd");
    EXPECT_TRUE(wizard().hasUnsavedChanges());
    // Load replaces the work with the saved project, dropping the added row and the unsaved flag
    // together.
    click("xpcmdLoadLoad");
    EXPECT_FALSE(wizard().hasUnsavedChanges());
    EXPECT_TRUE(list("lvwFeatures")->topLevelItemCount() == 0);

    type("txtBenefits", QStringLiteral("Saves time"));
    wizard().ClearAll();
    EXPECT_FALSE(wizard().hasUnsavedChanges());
    // A save refused for a blank name leaves the work unsaved: saveProject returns false and the
    // flag stays set.
    type("txtSoftwareName", QStringLiteral("   "));
    EXPECT_FALSE(wizard().saveProject());
    EXPECT_TRUE(wizard().hasUnsavedChanges());

    // A file that is no project loads nothing, so the edits stay unsaved.
    m_folder.write(QStringLiteral("sites/Binary.ini"), QByteArray("\xff\xfe\0\0[TEXT]", 10));
    // The file above is written with length 10, so QByteArray copies exactly ten bytes, embedded
    // zero bytes included. The one-argument constructor would stop at the first zero.
    dialogs().notices.clear();
    EXPECT_FALSE(wizard().loadProject(QStringLiteral("Binary")));
    EXPECT_TRUE(wizard().hasUnsavedChanges());
    // Exactly one notice, naming the file that cannot be read.
    ASSERT_EQ(dialogs().notices.size(), 1);
    EXPECT_TRUE(dialogs().notices.first().contains(QStringLiteral("Binary.ini cannot be read")))
        << dialogs().notices.first().toStdString();
}

// A save that stores nothing never passes for a successful one.
TEST_F(WizardTest, SaveThatStoresNothingSaysWhy) {
    // One failed save: why it fails, whether the sites folder is left out, the name typed, and the
    // start of the one notice expected.
    struct Case {
        const char* why;
        bool removeSites;
        QString name;
        QString message;
    };
    // The name "a/b" puts the file in a folder a that does not exist under sites, so the write
    // fails rather than the name being refused.
    const QList<Case> cases{
        {"no sites folder", true, QStringLiteral("Acme"),
         QStringLiteral("Unable to load sites. Folder does not exist")},
        {"name naming a missing folder", false, QStringLiteral("a/b"),
         QStringLiteral("Cannot save the project as ")},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder and window, so the missing sites folder of the first case
        // cannot affect the second.
        TestFolder folder;
        if (!c.removeSites)
            folder.makeFolder(QStringLiteral("sites"));
        folder.makeFolder(QStringLiteral("templates"));
        auto dialogs = std::make_unique<RecordingDialogs>();
        // The reference is taken before ownership moves into the window, so the notices stay
        // readable afterwards.
        RecordingDialogs& answers = *dialogs;
        frmWizard window(DataFolders(folder.path()),
                         PasswordProtector(folder.file(QStringLiteral("key"))), {},
                         std::move(dialogs));
        // Building the window can already report a missing sites folder, so the notices are
        // cleared to count only what the save says.
        answers.notices.clear();
        window.findChild<QLineEdit*>(QStringLiteral("txtSoftwareName"))->setText(c.name);
        // Emitting the button's Click signal stands in for a press without the window being shown.
        emit window.findChild<xpcmdbutton*>(QStringLiteral("xpcmdSave"))->Click();
        ASSERT_EQ(answers.notices.size(), 1) << c.why;
        EXPECT_TRUE(answers.notices.first().startsWith(c.message)) << c.why;
    }
}

// With no project saved, Load has nothing to read: it asks for a choice and leaves the load frame
// open.
TEST_F(WizardTest, LoadWithoutASavedProjectAsksForOne) {
    click("xpcmdLoadInfo");
    click("xpcmdLoadLoad");
    EXPECT_EQ(dialogs().notices,
              QStringList{QStringLiteral("Please select an existing software data to load")});
    EXPECT_TRUE(wizard()
                    .findChild<QGroupBox*>(QStringLiteral("FrameLoadSoftware"))
                    ->isVisibleTo(&wizard()));
}

// The worked example of the project file, as a person would write it by hand.
TEST_F(WizardTest, LoadsAHandWrittenProjectAndKeepsTheTemplateChoice) {
    // Written so the templates box can offer Other, the choice the load must keep, since the file
    // names no template.
    m_folder.write(QStringLiteral("templates/Other.htm"), "<html></html>");
    // Keys in [TEXT] are box names, with line breaks written as the _##_NEWLINE_##_ marker. In
    // each list section, SIZE goes with the rows and columns it holds: 1x3 for one three-field
    // testimonial, 0x2 for no features, 2x2 for two FAQ entries. A first field's key is list,
    // header and row; later fields add _column, counting from 1.
    m_folder.write(QStringLiteral("sites/Acme Notes.ini"),
                   "[TEXT]\r\n"
                   "txtSoftwareName=Acme Notes\r\n"
                   "txtOneLiner=Notes that find themselves\r\n"
                   "txtKeywords=notes, outliner_##_NEWLINE_##_journal\r\n"
                   "txtMRP=49\r\n"
                   "[lvwTestimonial]\r\n"
                   "SIZE=1x3\r\n"
                   "lvwTestimonial_Testimonial From _1=J. Smith\r\n"
                   "lvwTestimonial_Testimonial From _1_1=Editor, Example Weekly\r\n"
                   "lvwTestimonial_More Info_1_2=It saved me hours._##_NEWLINE_##_Every week.\r\n"
                   "[lvwFeatures]\r\n"
                   "SIZE=0x2\r\n"
                   "[lvwFAQ]\r\n"
                   "SIZE=2x2\r\n"
                   "lvwFAQ_Frequently Asked Question_1=Does it run offline?\r\n"
                   "lvwFAQ_Frequently Asked Question_1_1=Yes.\r\n"
                   "lvwFAQ_Frequently Asked Question_2=Is there a trial?\r\n"
                   "lvwFAQ_Frequently Asked Question_2_1=\r\n");
    auto* templates = wizard().findChild<QComboBox*>(QStringLiteral("cmbTemplates"));
    templates->setCurrentText(QStringLiteral("Other"));
    // Text typed before the load that the file does not mention; the load must clear it.
    type("txtProblem", QStringLiteral("left from before"));
    wizard().ShowStep(0);
    click("xpcmdLoadInfo");
    click("xpcmdLoadLoad");

    EXPECT_TRUE(dialogs().notices.isEmpty());
    EXPECT_EQ(wizard().windowTitle(), QStringLiteral("Wizard :: Step 1 of 10 for Acme Notes"));
    EXPECT_FALSE(wizard()
                     .findChild<QGroupBox*>(QStringLiteral("FrameLoadSoftware"))
                     ->isVisibleTo(&wizard()));
    // The marker comes back as \n in the box and as kCrLf in the list entry. An empty value, like
    // the second FAQ answer, loads as empty.
    EXPECT_EQ(boxText("txtKeywords"), QStringLiteral("notes, outliner\njournal"));
    EXPECT_EQ(boxText("txtMRP"), QStringLiteral("49"));
    EXPECT_TRUE(boxText("txtProblem").isEmpty());
    EXPECT_EQ(entries(list("lvwTestimonial")),
              (QList<QStringList>{
                  {QStringLiteral("J. Smith"), QStringLiteral("Editor, Example Weekly"),
                   QStringLiteral("It saved me hours.") + kCrLf + QStringLiteral("Every week.")}}));
    EXPECT_EQ(list("lvwFAQ")->topLevelItemCount(), 2);
    EXPECT_EQ(list("lvwFAQ")->topLevelItem(1)->text(0), QStringLiteral("Is there a trial?"));
    EXPECT_TRUE(list("lvwFAQ")->topLevelItem(1)->text(1).isEmpty());
    EXPECT_EQ(list("lvwFeatures")->topLevelItemCount(), 0);
    // A file that names no template leaves the template box as it was.
    EXPECT_EQ(templates->currentText(), QStringLiteral("Other"));
}

// The wizard and any other writer of a project (the command-line companion) write the same bytes.
TEST_F(WizardTest, SavesTheSameBytesAsTheProjectRecordAndLoadsThemBack) {
    // The same project built in code and saved by ProjectStore into a second folder. The wizard's
    // own save must equal that file byte for byte.
    SalesPageProject project;
    project.txtSoftwareName = QStringLiteral("Acme Notes");
    project.txtKeywords = QStringLiteral("notes") + kCrLf + QStringLiteral("journal");
    project.txtMRP = QStringLiteral("49");
    project.txtSiteAddress = QStringLiteral("https://acme.example/");
    project.txtOrderNowIncentive = QStringLiteral("A free mug");
    // Text typed in a feature box but never added is still a field of the project and is saved as
    // such.
    project.txtFeatureName = QStringLiteral("typed but not added");
    project.cmbTemplates = QStringLiteral("Mini");
    // A new project's page speaks the program's language; with no words tables among the
    // templates, English.
    project.cmbPageLanguage = QStringLiteral("en");
    project.lvwFAQ = {{QStringLiteral("Offline?"), QStringLiteral("Yes.")}};
    project.lvwTestimonial = {{QStringLiteral("Ann"), QStringLiteral("CTO"),
                               QStringLiteral("Great") + kCrLf + QStringLiteral("tool")}};
    TestFolder other;
    other.makeFolder(QStringLiteral("sites"));
    ASSERT_TRUE(ProjectStore(DataFolders(other.path()),
                             PasswordProtector(other.file(QStringLiteral("key"))))
                    .save(QStringLiteral("Acme Notes.ini"), project));

    type("txtSoftwareName", QStringLiteral("Acme Notes"));
    type("txtKeywords", QStringLiteral("notes\njournal"));
    type("txtMRP", QStringLiteral("49"));
    type("txtSiteAddress", QStringLiteral("https://acme.example/"));
    type("txtOrderNowIncentive", QStringLiteral("A free mug"));
    type("txtFAQQuestion", QStringLiteral("Offline?"));
    type("txtFAQAnswer", QStringLiteral("Yes."));
    click("xpcmdFAQAdd");
    type("txtTestimonialName", QStringLiteral("Ann"));
    type("txtTestimonialAdditionalInfo", QStringLiteral("CTO"));
    type("txtTestimonial", QStringLiteral("Great\ntool"));
    click("xpcmdTestimonialAdd");
    type("txtFeatureName", QStringLiteral("typed but not added"));
    click("xpcmdSave");

    // Non-empty is checked first, so two missing files cannot pass as equal.
    const QByteArray written =
        TestFolder::read(m_folder.file(QStringLiteral("sites/Acme Notes.ini")));
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(written, TestFolder::read(other.file(QStringLiteral("sites/Acme Notes.ini"))));

    // Cleared, loaded back and saved again, the file must come out identical, and the shown fields
    // are back in their boxes.
    wizard().ClearAll();
    click("xpcmdLoadLoad");
    click("xpcmdSave");
    EXPECT_EQ(TestFolder::read(m_folder.file(QStringLiteral("sites/Acme Notes.ini"))), written);
    EXPECT_EQ(boxText("txtOrderNowIncentive"), QStringLiteral("A free mug"));
    EXPECT_EQ(boxText("txtSiteAddress"), QStringLiteral("https://acme.example/"));
}

// Every field of a project goes into its control and comes back out unchanged, the one the window
// does not show included; the sample project goes through the window and is saved as it was.
TEST_F(WizardTest, RoundTripsEveryFieldOfAProjectAndTheSampleByteForByte) {
    // Every text box gets a value naming itself, so a field that lands in the wrong control is
    // caught by name. ProjectForm reads and writes the project's fields by control name.
    SalesPageProject sent;
    ProjectForm sentFields(sent);
    for (const QString& name : ProjectLayout::textBoxes())
        sentFields.setText(name, QStringLiteral("%1 value").arg(name));
    sent.txtKeywords = QStringLiteral("several") + kCrLf + QStringLiteral("lines");
    sent.cmbTemplates = QStringLiteral("Clarity");
    // The template file is written so that Clarity is a choice the template box can hold.
    m_folder.write(QStringLiteral("templates/Clarity.htm"), kMiniTemplate);
    sent.lvwFAQ = {{QStringLiteral("Offline?"), QStringLiteral("Yes.")}};
    sent.lvwFeatures = {
        {QStringLiteral("Sync"), QStringLiteral("Every") + kCrLf + QStringLiteral("device")}};
    sent.lvwTestimonial = {{QStringLiteral("Ann"), QStringLiteral("CTO"), QStringLiteral("Great")},
                           {QStringLiteral("Bo"), QStringLiteral("Dev"), QStringLiteral("Fine")}};
    // setProject fills the controls and project() reads them back; every text box and list is
    // compared by name with what was sent.
    wizard().setProject(sent);
    SalesPageProject back = wizard().project();
    ProjectForm backFields(back);
    for (const QString& name : ProjectLayout::textBoxes())
        EXPECT_EQ(backFields.text(name), sentFields.text(name)) << name.toStdString();
    for (const QString& name : ProjectLayout::lists())
        EXPECT_EQ(backFields.rows(name), sentFields.rows(name)) << name.toStdString();

    // The sample project shipped with the sources is read straight from the source folder.
    const QByteArray sample =
        TestFolder::read(test::sourceFolder() + QStringLiteral("/sites/Thimbleclock.ini"));
    m_folder.write(QStringLiteral("sites/Sample.ini"), sample);
    const ProjectStore store(folders(), PasswordProtector(m_folder.file(QStringLiteral("key"))));
    SalesPageProject loaded;
    // The store reports success or an error text. The load must also raise no notice before the
    // project passes through the window.
    const Result<Done> read = store.load(QStringLiteral("Sample.ini"), loaded);
    ASSERT_TRUE(read) << read.error().toStdString();
    ASSERT_EQ(read->notice, QString());
    wizard().setProject(loaded);
    // Saved from what the window holds, the file must equal the sample exactly.
    ASSERT_TRUE(store.save(QStringLiteral("Saved.ini"), wizard().project()));
    EXPECT_EQ(TestFolder::read(m_folder.file(QStringLiteral("sites/Saved.ini"))), sample);
}

// A project saved before pages knew their site loads as it was, and saved again it gains the
// site address's key alone.
TEST_F(WizardTest, AProjectFromBeforeTheSiteAddressGainsOnlyItsKey) {
    m_folder.write(QStringLiteral("templates/Clarity.htm"), kMiniTemplate);
    QByteArray older = TestFolder::read(test::sourceFolder() + "/sites/Thimbleclock.ini");
    // Removes the site address line, its CRLF included, as a project from before that field would
    // lack it.
    older.replace("txtSiteAddress=\r\n", "");
    m_folder.write(QStringLiteral("sites/Thimbleclock.ini"), older);
    ASSERT_TRUE(wizard().loadProject(QStringLiteral("Thimbleclock")));
    EXPECT_TRUE(dialogs().notices.isEmpty());
    // The missing key loads as an empty box, with no notice, while the other fields load from the
    // file.
    EXPECT_EQ(boxText("txtSiteAddress"), QString());
    EXPECT_EQ(boxText("txtMRP"), QStringLiteral("$79"));
    ASSERT_TRUE(wizard().saveProject());
    // The expected file is the old one with only the key added, as an empty value, immediately
    // before the [lvwTestimonial] header; nothing else moves.
    QByteArray expected = older;
    expected.insert(older.indexOf("[lvwTestimonial]"), "txtSiteAddress=\r\n");
    EXPECT_EQ(TestFolder::read(m_folder.file(QStringLiteral("sites/Thimbleclock.ini"))), expected);
}

// The template chosen is part of the project: saved with it, chosen again when it loads, and
// shown in the preview as soon as the user picks it.
TEST_F(WizardTest, TheTemplateChosenIsKeptWithTheProjectAndPreviewedAtOnce) {
    // A second template whose title puts other words around the placeholder, so its preview is
    // told apart from Mini's: with the name Acme, its title reads "Other for Acme".
    m_folder.write(
        QStringLiteral("templates/Other.htm"),
        "<html><head><title>Other for <VELLORAN_DATA_SOFTWARENAME></title></head></html>");
    auto* templates = wizard().findChild<QComboBox*>(QStringLiteral("cmbTemplates"));
    auto* browser = wizard().findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
    type("txtSoftwareName", QStringLiteral("Acme"));
    // Saved before the switch, so the unsaved flag checked below comes from the template choice
    // alone.
    click("xpcmdSave");
    wizard().ShowStep(8);
    wizard().show();
    click("xpcmdMoreTemplates");
    // The first preview uses Mini, the template chosen at start, filled with the typed name.
    EXPECT_EQ(shownTitle(browser), QStringLiteral("Acme"));

    // Down on the box moves to the next template, as the keyboard would choose it. The preview
    // must then change with no button pressed.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(templates, &down);
    ASSERT_EQ(templates->currentText(), QStringLiteral("Other"));
    EXPECT_TRUE(waitFor([&] {
        return runScript(browser, QStringLiteral("document.title")) ==
               QStringLiteral("Other for Acme");
    }));
    EXPECT_TRUE(wizard().hasUnsavedChanges());
    click("xpcmdSave");
    // The choice is saved as its own line, framed by CRLF on both sides.
    EXPECT_TRUE(TestFolder::read(m_folder.file(QStringLiteral("sites/Acme.ini")))
                    .contains("\r\ncmbTemplates=Other\r\n"));

    // After choosing Mini, loading the project must bring the saved Other back.
    templates->setCurrentText(QStringLiteral("Mini"));
    EXPECT_TRUE(wizard().loadProject(QStringLiteral("Acme")));
    EXPECT_EQ(templates->currentText(), QStringLiteral("Other"));
}

// The page's language: the templates' languages listed with the program's own first, a new
// project in it, the choice kept with the project; a project from before pages had a language
// shows English and keeps naming none, and one in a language the templates lack keeps it.
TEST_F(WizardTest, ThePageLanguageListsTheProgramsLanguageFirstAndIsKeptWithTheProject) {
    // Three word tables, each naming its language, give the page-language box its entries.
    for (const auto& [code, name] :
         {std::pair{"de", "Deutsch"}, std::pair{"en", "English"}, std::pair{"fr", "Français"}})
        m_folder.write(QStringLiteral("templates/words/%1.ini").arg(code),
                       QStringLiteral("[language]\nname=%1\n").arg(name).toUtf8());
    // The default locale is French (Canada) only while the box is looked up here, and is restored
    // right after.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
    auto* languages = wizard().findChild<QComboBox*>(QStringLiteral("cmbPageLanguage"));
    QLocale::setDefault(before);
    QStringList shown;
    for (int i = 0; i < languages->count(); ++i)
        shown.append(languages->itemText(i) + u'=' + languages->itemData(i).toString());
    // Français comes first, the fr_CA locale matched to the fr table, then the others as de and
    // en. Each item carries its code as data, and a new project names fr.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Français=fr"), QStringLiteral("Deutsch=de"),
                                  QStringLiteral("English=en")}));
    EXPECT_EQ(wizard().project().cmbPageLanguage, QStringLiteral("fr"));

    type("txtSoftwareName", QStringLiteral("Acme"));
    click("xpcmdSave");
    // setCurrentIndex alone does not emit activated, so the signal a user's choice fires is
    // emitted by hand; index 1 is Deutsch.
    languages->setCurrentIndex(1);
    emit languages->activated(1);
    EXPECT_TRUE(wizard().hasUnsavedChanges());
    click("xpcmdSave");
    EXPECT_TRUE(TestFolder::read(m_folder.file(QStringLiteral("sites/Acme.ini")))
                    .contains("\r\ncmbPageLanguage=de\r\n"));

    // A project naming no language shows English in the box, yet project() keeps the field empty
    // rather than writing en.
    SalesPageProject older;
    older.txtSoftwareName = QStringLiteral("Older");
    wizard().setProject(older);
    EXPECT_EQ(languages->currentText(), QStringLiteral("English"));
    EXPECT_EQ(wizard().project().cmbPageLanguage, QString());
    EXPECT_TRUE(wizard().loadProject(QStringLiteral("Acme")));
    EXPECT_EQ(languages->currentText(), QStringLiteral("Deutsch"));

    // A code without a words table, it here, is still kept as the box's data and given back by
    // project().
    SalesPageProject italian;
    italian.cmbPageLanguage = QStringLiteral("it");
    wizard().setProject(italian);
    EXPECT_EQ(languages->currentData().toString(), QStringLiteral("it"));
    EXPECT_EQ(wizard().project().cmbPageLanguage, QStringLiteral("it"));
    // ClearAll returns to fr, the language the box took while the default locale was French,
    // though the locale was restored long before.
    wizard().ClearAll();
    EXPECT_EQ(wizard().project().cmbPageLanguage, QStringLiteral("fr"));
}

// After a restart the wizard command shows the saved project that generated the page being
// edited, not an empty wizard; a wizard holding unsaved work keeps it.
TEST_F(WizardTest, TheWizardCommandShowsTheProjectOfThePageBeingEdited) {
    // Generating once with the name Acme saves a project whose page is this file. A second
    // project, saved with another name and page, must not be the one shown.
    const QString page = m_folder.file(QStringLiteral("index.htm"));
    type("txtSoftwareName", QStringLiteral("Acme"));
    dialogs().nextPagePath = page;
    click("xpcmdEditInEditor");
    ASSERT_EQ(handedOver, QStringList{page});
    type("txtSoftwareName", QStringLiteral("Another"));
    type("txtGeneratedPage", m_folder.write(QStringLiteral("other.htm"), "<html></html>"));
    click("xpcmdSave");

    // false: AsLeft shows a fresh wizard; true: the wizard already holds typed, unsaved work.
    for (const bool unsavedWork : {false, true}) {
        SCOPED_TRACE(unsavedWork);
        // A new editor and link each round, as after a restart, with the generated page open.
        frmMain editor(folders());
        EditorWizard link(editor, folders());
        editor.openFile(page);
        ASSERT_EQ(editor.currentFile(), page);
        QString shownName;
        // Queued with zero delay, this runs inside the event loop of the next wizard showing,
        // which blocks until the window closes; it records the name shown and closes the window.
        // With unsaved work, that next showing is the NewProject one, so this callback serves it
        // and the second callback serves AsLeft.
        QTimer::singleShot(0, &editor, [&] {
            auto* shown = editor.findChild<frmWizard*>();
            ASSERT_NE(shown, nullptr);
            shownName = shown->softwareName();
            shown->close();
        });
        if (unsavedWork) {
            link.show(WizardLink::Start::NewProject);
            editor.findChild<frmWizard*>()
                ->findChild<QLineEdit*>(QStringLiteral("txtSoftwareName"))
                ->setText(QStringLiteral("Typed"));
            QTimer::singleShot(0, &editor, [&] {
                auto* shown = editor.findChild<frmWizard*>();
                shownName = shown->softwareName();
                shown->close();
            });
        }
        link.show(WizardLink::Start::AsLeft);
        // Without unsaved work, the wizard shows the project of the open page; with it, the typed
        // name stays.
        EXPECT_EQ(shownName, unsavedWork ? QStringLiteral("Typed") : QStringLiteral("Acme"));
    }
}

TEST_F(WizardTest, PicturePreviewFollowsThePathAndKeepsTheLastGoodPicture) {
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    // QImage::save returns false when it cannot write GIF, and then PNG data is written under the
    // same name; the picture is recognised by its content.
    ASSERT_TRUE(red.save(m_folder.file(QStringLiteral("red.gif")), "GIF") ||
                red.save(m_folder.file(QStringLiteral("red.gif")), "PNG"));
    QImage blue(8, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(m_folder.file(QStringLiteral("sites/blue.jpg")), "JPG"));
    auto* preview = wizard().findChild<QLabel*>(QStringLiteral("imgProductImage"));
    // The colour at pixel (3, 3), inside the 8 by 6 picture; an invalid colour means no picture is
    // shown.
    const auto shownColour = [&] {
        const QPixmap shown = preview->pixmap();
        return shown.isNull() ? QColor() : QColor(shown.toImage().pixel(3, 3));
    };

    // Typed letter by letter, the picture appears once the path is complete.
    const QString path = m_folder.file(QStringLiteral("red.gif"));
    // Every prefix shorter than the full path, one character at a time, must leave the preview
    // empty.
    for (int length = 1; length < path.size(); ++length) {
        type("txtProductImage", path.left(length));
        ASSERT_FALSE(shownColour().isValid()) << path.left(length).toStdString();
    }
    type("txtProductImage", path);
    EXPECT_EQ(shownColour(), QColor(Qt::red));

    // A path spoiled by one more letter keeps the last picture shown.
    type("txtProductImage", path + QStringLiteral("x"));
    EXPECT_EQ(shownColour(), QColor(Qt::red));

    // A path relative to the program folder, as the shipped sample project has.
    dialogs().nextProductImage = QStringLiteral("sites/blue.jpg");
    click("xpcmdBrowseProductImage");
    EXPECT_EQ(boxText("txtProductImage"), QStringLiteral("sites/blue.jpg"));
    // JPEG is lossy, so the blue is checked by ranges, not equality.
    EXPECT_LT(shownColour().red(), 40);
    EXPECT_GT(shownColour().blue(), 200);

    dialogs().nextProductImage.clear(); // cancelled
    click("xpcmdBrowseProductImage");
    // An empty answer from the file dialog keeps the path as it was.
    EXPECT_EQ(boxText("txtProductImage"), QStringLiteral("sites/blue.jpg"));

    // ClearAll removes the picture as well as the path.
    wizard().ClearAll();
    EXPECT_FALSE(shownColour().isValid());
}

// The preview is filled from the boxes without saving. The name shows as the page title, the
// template's style sheet is written into the program folder, sites stays empty, and nothing is
// opened outside the window.
TEST_F(WizardTest, PreviewShowsTheTemplateFilledWithTheUnsavedProject) {
    type("txtSoftwareName", QStringLiteral("Acme Notes"));
    wizard().ShowStep(8);
    wizard().show();
    click("xpcmdMoreTemplates");
    auto* browser = wizard().findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
    EXPECT_EQ(shownTitle(browser), QStringLiteral("Acme Notes"));
    EXPECT_TRUE(QFile::exists(m_folder.file(QStringLiteral("Mini_style.css"))));
    EXPECT_TRUE(QDir(m_folder.file(QStringLiteral("sites"))).isEmpty());
    EXPECT_TRUE(dialogs().opened.isEmpty());

    // Browser preview writes the filled page to ~temp.htm, opens that file outside the program,
    // and reloads the view with the new name.
    type("txtSoftwareName", QStringLiteral("Renamed"));
    click("xpcmdBrowserPreview");
    EXPECT_EQ(dialogs().opened,
              QList<QUrl>{QUrl::fromLocalFile(m_folder.file(QStringLiteral("~temp.htm")))});
    EXPECT_TRUE(waitFor([&] {
        return runScript(browser, QStringLiteral("document.title")) == QStringLiteral("Renamed");
    }));
}

// With the chosen template's file gone, the preview says so. Yet ~temp.htm is still opened outside
// once, and the view shows the page already there.
TEST_F(WizardTest, PreviewWithoutATemplateSaysSoAndShowsThePreviousPreview) {
    QFile::remove(m_folder.file(QStringLiteral("templates/Mini.htm")));
    m_folder.write(QStringLiteral("~temp.htm"), "<html><head><title>Earlier</title></head></html>");
    click("xpcmdBrowserPreview");
    EXPECT_EQ(dialogs().notices, QStringList{QStringLiteral("Please select a template")});
    EXPECT_EQ(dialogs().opened.size(), 1);
    EXPECT_EQ(shownTitle(wizard().findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"))),
              QStringLiteral("Earlier"));
}

// The page goes into an existing out folder, and the typed name gives the saved project its file
// name.
TEST_F(WizardTest, GeneratePageAsksForThePathOnceAndHandsThePageOver) {
    const QString page = m_folder.file(QStringLiteral("out/index.htm"));
    m_folder.makeFolder(QStringLiteral("out"));
    type("txtSoftwareName", QStringLiteral("Acme"));
    wizard().ShowStep(9);

    // Cancelling the dialog stops after the save.
    wizard().show();
    // No path is given, which counts as Cancel: one question, the wizard stays, nothing is handed
    // over, but the project was saved first.
    click("xpcmdEditInEditor");
    EXPECT_EQ(dialogs().pagePathQuestions, 1);
    EXPECT_TRUE(wizard().isVisible());
    EXPECT_TRUE(handedOver.isEmpty());
    EXPECT_TRUE(QFile::exists(m_folder.file(QStringLiteral("sites/Acme.ini"))));

    dialogs().nextPagePath = page;
    // With a path, the page is written with the name as its title and handed over once. The wizard
    // is hidden, the page's .files companion is made, and the path goes into txtGeneratedPage.
    click("xpcmdEditInEditor");
    EXPECT_EQ(handedOver, QStringList{page});
    EXPECT_FALSE(wizard().isVisible());
    EXPECT_TRUE(TestFolder::read(page).contains("<title>Acme</title>"));
    EXPECT_TRUE(QFile::exists(page + QStringLiteral(".files")));
    EXPECT_EQ(boxText("txtGeneratedPage"), page);

    // While the page exists it is written again without a question, and the project saved on
    // the way holds its path.
    type("txtSoftwareName", QStringLiteral("Acme 2"));
    click("xpcmdEditInEditor");
    // Still 2: the second click asked the question counted here, and the third wrote the existing
    // page without asking.
    EXPECT_EQ(dialogs().pagePathQuestions, 2);
    EXPECT_TRUE(TestFolder::read(page).contains("<title>Acme 2</title>"));
    EXPECT_TRUE(TestFolder::read(m_folder.file(QStringLiteral("sites/Acme 2.ini")))
                    .contains("txtGeneratedPage=" + page.toUtf8()));

    // Once it is gone, the path is asked for again.
    QFile::remove(page);
    // With the page removed and no path given, the question comes again and the remembered path is
    // emptied.
    dialogs().nextPagePath.clear();
    click("xpcmdEditInEditor");
    EXPECT_EQ(dialogs().pagePathQuestions, 3);
    EXPECT_TRUE(boxText("txtGeneratedPage").isEmpty());
}

// The project remembers the page it generated: the next generation, after a reload too, writes
// the same page without asking for its path, and asks before replacing edits made since.
TEST_F(WizardTest, GeneratingAgainAsksOnlyWhenThePageWasEditedSince) {
    const QString page = m_folder.file(QStringLiteral("index.htm"));
    type("txtSoftwareName", QStringLiteral("Acme"));
    type("txtOneLiner", QStringLiteral("First"));
    dialogs().nextPagePath = page;
    click("xpcmdEditInEditor");
    ASSERT_EQ(handedOver, QStringList{page});
    const QByteArray project = TestFolder::read(m_folder.file(QStringLiteral("sites/Acme.ini")));
    EXPECT_TRUE(project.contains("txtGeneratedPage=" + page.toUtf8()));
    // The project keeps the page's path and a digest of the page as written, which is how
    // regeneration tells an unedited page from an edited one.
    EXPECT_TRUE(project.contains("GeneratedPageSHA256=" + PageDigest(page).toUtf8()));

    // Loaded again, the project regenerates its unedited page without a question.
    wizard().ClearAll();
    // Load picks the project just saved; the one-liner then changes, so the new page can be told
    // from the old.
    click("xpcmdLoadLoad");
    type("txtOneLiner", QStringLiteral("Second"));
    click("xpcmdEditInEditor");
    // The count stays at 1 from the first generation. The remembered path is used and, since the
    // page matches its digest, no replace question is asked.
    EXPECT_EQ(dialogs().pagePathQuestions, 1);
    EXPECT_TRUE(dialogs().replaceQuestions.isEmpty());
    EXPECT_TRUE(TestFolder::read(page).contains("<h1>Second</h1>"));

    // Edited in the editor since: Cancel keeps the edits and the wizard open.
    const QByteArray edited = TestFolder::read(page).replace("Second", "Edited by hand");
    m_folder.write(QStringLiteral("index.htm"), edited);
    wizard().show();
    click("xpcmdEditInEditor");
    EXPECT_EQ(dialogs().replaceQuestions,
              QStringList{QStringLiteral("The page ") + QDir::toNativeSeparators(page) +
                          QStringLiteral(" was changed in the editor since it was generated. "
                                         "Generating it again replaces those changes.")});
    EXPECT_EQ(TestFolder::read(page), edited);
    EXPECT_TRUE(wizard().isVisible());
    // Two hand-overs so far, one per generation; the cancelled click adds none.
    EXPECT_EQ(handedOver.size(), 2);

    // Replace writes the page anew, which is then the page as generated.
    dialogs().answerReplace = true;
    // Asked again and answered yes, so the page is rewritten and its new digest stored. The next
    // click therefore asks nothing, leaving two questions in all.
    click("xpcmdEditInEditor");
    EXPECT_TRUE(TestFolder::read(page).contains("<h1>Second</h1>"));
    EXPECT_EQ(handedOver.size(), 3);
    click("xpcmdEditInEditor");
    EXPECT_EQ(dialogs().replaceQuestions.size(), 2);
    EXPECT_EQ(dialogs().pagePathQuestions, 1);
}

TEST_F(WizardTest, GeneratePageThatWritesNothingHandsNothingOver) {
    // One failed generation: why, whether the template file is left out, the page path under the
    // test folder, and the start of the one notice expected.
    struct Case {
        const char* why;
        bool removeTemplate;
        QString page;
        QString message;
    };
    const QList<Case> cases{
        {"no template", true, QStringLiteral("page.htm"),
         QStringLiteral("Please select a template")},
        {"missing folder", false, QStringLiteral("no/such/folder/page.htm"),
         QStringLiteral("Cannot write the page")},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        DataFolders here(folder.path());
        // Sites exists in both cases, so the save on the way succeeds and only the page can fail.
        folder.makeFolder(QStringLiteral("sites"));
        if (!c.removeTemplate)
            folder.write(QStringLiteral("templates/Mini.htm"), kMiniTemplate);
        else
            folder.makeFolder(QStringLiteral("templates"));
        auto dialogs = std::make_unique<RecordingDialogs>();
        RecordingDialogs& answers = *dialogs;
        answers.nextPagePath = folder.file(c.page);
        QStringList pages;
        frmWizard window(
            here, PasswordProtector(folder.file(QStringLiteral("key"))),
            [&](const QString& path, std::function<bool()> write, std::function<void(bool)> taken) {
                const bool written = write();
                if (written)
                    pages.append(path);
                taken(written);
            },
            std::move(dialogs));
        window.findChild<QLineEdit*>(QStringLiteral("txtSoftwareName"))->setText("Acme");
        window.show();
        emit window.findChild<xpcmdbutton*>(QStringLiteral("xpcmdEditInEditor"))->Click();
        ASSERT_EQ(answers.notices.size(), 1) << c.why;
        EXPECT_TRUE(answers.notices.first().startsWith(c.message)) << c.why;
        // Neither case may hand over a page, hide the wizard or leave a file behind.
        EXPECT_TRUE(pages.isEmpty()) << c.why;
        EXPECT_TRUE(window.isVisible()) << c.why;
        EXPECT_FALSE(QFile::exists(folder.file(c.page))) << c.why;
    }
}

TEST_F(WizardTest, GeneratedPageOpensInTheEditor) {
    // A real editor is the parent and receives the page: the hand-over passes the path and both
    // callbacks to OpenGeneratedPage.
    frmMain editor(folders());
    editor.show();
    const QString page = m_folder.file(QStringLiteral("index.htm"));
    auto dialogs = std::make_unique<RecordingDialogs>();
    dialogs->nextPagePath = page;
    frmWizard window(
        folders(), PasswordProtector(m_folder.file(QStringLiteral("key"))),
        [&](const QString& path, std::function<bool()> write, std::function<void(bool)> taken) {
            editor.OpenGeneratedPage(path, std::move(taken), std::move(write));
        },
        std::move(dialogs), &editor);
    window.findChild<QLineEdit*>(QStringLiteral("txtSoftwareName"))->setText("Acme Notes");
    window.findChild<QLineEdit*>(QStringLiteral("txtOneLiner"))->setText("Notes that find you");
    window.show();
    emit window.findChild<xpcmdbutton*>(QStringLiteral("xpcmdEditInEditor"))->Click();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(editor.currentFile(), page);
    // The title's [*] is Qt's placeholder for the window-modified mark.
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Kestrova : ") + page + QStringLiteral("[*]"));
    // The one-liner appears as the page heading in the source, and the preview shows the name as
    // its title.
    EXPECT_TRUE(
        editor.sourceView()->text().contains(QStringLiteral("<h1>Notes that find you</h1>")));
    EXPECT_EQ(shownTitle(editor.previewView()), QStringLiteral("Acme Notes"));
}

// The editor keeps its own page: the wizard stays open and writes nothing.
TEST_F(WizardTest, HandOverCancelledInTheEditorKeepsTheWizardOpen) {
    // The hand-over refuses the page, so nothing is written: the write waits for the receiver to
    // accept.
    const QString page = m_folder.file(QStringLiteral("index.htm"));
    dialogs().nextPagePath = page;
    handOverAccepted = false;
    wizard().show();
    click("xpcmdEditInEditor");
    EXPECT_TRUE(handedOver.isEmpty());
    EXPECT_TRUE(wizard().isVisible());
    EXPECT_FALSE(QFile::exists(page));
}

// Answers the editor's questions about its unwritten edits as the test says.
struct AnsweringEditorDialogs final : EditorDialogs {
    // Starts as Cancel; each case sets the answer it needs.
    ChangesAnswer answer = ChangesAnswer::Cancel;
    QStringList questions;

    // Notices and save-changes questions go into one list, so any stray notice shows up beside the
    // question.
    void showNotice(const QString& text) override { questions.append(text); }
    ChangesAnswer askSaveChanges(const QString& question) override {
        questions.append(question);
        return answer;
    }
    // Every other request is declined or answered empty.
    QString askSaveFileName() override { return {}; }
    std::optional<QColor> chooseBackgroundColor() override { return {}; }
    std::optional<FontChoice> chooseFont(const FontChoice&) override { return {}; }
    std::optional<QString> chooseLinkAddress(const QString&) override { return {}; }
    QString chooseImageFile() override { return {}; }
    std::optional<QString> choosePictureText() override { return {}; }
    std::optional<QSize> chooseTableSize() override { return {}; }
    bool askYesNo(const QString&) override { return false; }
    QString askOpenFileName() override { return {}; }
    void openExternally(const QUrl&) override {}
};

// Generating again the page the editor holds unwritten edits of: the editor asks about them
// before anything is written, so that the user ends with the page they chose, never with the
// edits saved over the page just generated.
TEST_F(WizardTest, GeneratingOverEditsTheEditorHoldsEndsWithThePageChosen) {
    // Per answer: whether the wizard then asks before replacing, what the page on disk must hold,
    // and whether the wizard stays open.
    struct Case {
        const char* name;
        EditorDialogs::ChangesAnswer answer;
        bool replaceAsked;
        const char* onDisk;
        bool wizardOpen;
    };
    // Save writes the editor's edits to the page, which then differs from its digest, so the
    // wizard asks to replace and, told yes, writes Second. Discard leaves the generated page
    // unchanged on disk, so nothing is asked. Cancel stops everything: First stays on disk, the
    // typed text stays in the editor, and the wizard stays open.
    const QList<Case> cases{
        {"save, then replace", EditorDialogs::ChangesAnswer::Save, true, "<h1>Second</h1>", false},
        {"discard", EditorDialogs::ChangesAnswer::Discard, false, "<h1>Second</h1>", false},
        {"cancel", EditorDialogs::ChangesAnswer::Cancel, false, "<h1>First</h1>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editorAnswers = std::make_unique<AnsweringEditorDialogs>();
        AnsweringEditorDialogs& editorDialogs = *editorAnswers;
        frmMain editor(folders(), std::move(editorAnswers));
        editor.show();
        const QString page = m_folder.file(QStringLiteral("index.htm"));
        // Removed each round, so the first generation writes a fresh page holding First.
        QFile::remove(page);
        auto answers = std::make_unique<RecordingDialogs>();
        RecordingDialogs& wizardDialogs = *answers;
        wizardDialogs.nextPagePath = page;
        wizardDialogs.answerReplace = true;
        frmWizard window(
            folders(), PasswordProtector(m_folder.file(QStringLiteral("key"))),
            [&](const QString& path, std::function<bool()> write, std::function<void(bool)> taken) {
                editor.OpenGeneratedPage(path, std::move(taken), std::move(write));
            },
            std::move(answers), &editor);
        auto* oneLiner = window.findChild<QLineEdit*>(QStringLiteral("txtOneLiner"));
        oneLiner->setText(QStringLiteral("First"));
        window.show();
        emit window.findChild<xpcmdbutton*>(QStringLiteral("xpcmdEditInEditor"))->Click();
        ASSERT_EQ(editor.currentFile(), page);

        // Typed in the editor, not saved; the one-liner changed in the wizard.
        editor.tabs()->setCurrentIndex(frmMain::SourceTab);
        // The edit is made in the source view and left unsaved, so the editor holds changes the
        // generated page lacks.
        editor.sourceView()->setText(editor.sourceView()->text().replace(
            QStringLiteral("First"), QStringLiteral("Typed in the editor")));
        editorDialogs.answer = c.answer;
        window.show();
        oneLiner->setText(QStringLiteral("Second"));
        emit window.findChild<xpcmdbutton*>(QStringLiteral("xpcmdEditInEditor"))->Click();

        // Exactly one question from the editor in every case, Cancel included.
        EXPECT_EQ(editorDialogs.questions,
                  QStringList{QStringLiteral(
                      "Save changes to the page before opening the generated page?")});
        EXPECT_EQ(wizardDialogs.replaceQuestions.size(), c.replaceAsked ? 1 : 0);
        EXPECT_TRUE(TestFolder::read(page).contains(c.onDisk));
        EXPECT_EQ(editor.sourceView()->text().contains(QStringLiteral("Typed in the editor")),
                  c.wizardOpen);
        EXPECT_EQ(window.isVisible(), c.wizardOpen);
    }
}

// The save refuses the empty name with its notice, yet generation goes on: the page is handed over
// and nothing lands in sites.
TEST_F(WizardTest, GeneratePageWithoutANameSaysSoAndStillGenerates) {
    const QString page = m_folder.file(QStringLiteral("index.htm"));
    dialogs().nextPagePath = page;
    click("xpcmdEditInEditor");
    EXPECT_EQ(dialogs().notices,
              QStringList{QStringLiteral("Please enter a name of the software to save")});
    EXPECT_EQ(handedOver, QStringList{page});
    EXPECT_TRUE(QDir(m_folder.file(QStringLiteral("sites"))).isEmpty());
}

// A site address that ends in the page's own name is read as its folder, and Generate says so.
TEST_F(WizardTest, GeneratePageSaysHowASiteAddressThatNamesAFileIsRead) {
    // The address ends in index.htm, the page's own name. The notice gives the folder used
    // instead, the address with that file name removed.
    const QString page = m_folder.file(QStringLiteral("index.htm"));
    dialogs().nextPagePath = page;
    type("txtSoftwareName", QStringLiteral("Tallyhen"));
    type("txtSiteAddress", QStringLiteral("https://tallyhen.example/product/index.htm"));
    click("xpcmdEditInEditor");
    EXPECT_EQ(handedOver, QStringList{page});
    ASSERT_EQ(dialogs().notices.size(), 1);
    EXPECT_TRUE(dialogs().notices.first().contains(
        QStringLiteral("ends in the name of a file, index.htm, so it is read as that file's "
                       "folder, https://tallyhen.example/product/")))
        << dialogs().notices.first().toStdString();
}

// The editor's commands open one wizard for the whole run, as left or reset.
TEST_F(WizardTest, EditorCommandsOpenOneWizardAsLeftOrReset) {
    frmMain editor(folders());
    // Actions for the three showings, in order, each run while the wizard is on screen. The first
    // leaves step 5 and a name, the second, shown as left, must find them, and the third,
    // SavedProject, starts over on step 0 with the load frame open.
    QList<std::function<void(frmWizard&)>> whileShown{
        [&](frmWizard& shown) {
            EXPECT_TRUE(shown.isModal());
            shown.ShowStep(5);
            shown.findChild<QLineEdit*>(QStringLiteral("txtSoftwareName"))->setText("Acme");
            shown.close();
        },
        [&](frmWizard& shown) {
            EXPECT_EQ(shown.currentStep(), 5);
            EXPECT_EQ(shown.findChild<QLineEdit*>(QStringLiteral("txtSoftwareName"))->text(),
                      QStringLiteral("Acme"));
            shown.close();
        },
        [&](frmWizard& shown) {
            EXPECT_EQ(shown.currentStep(), 0);
            EXPECT_TRUE(
                shown.findChild<QLineEdit*>(QStringLiteral("txtSoftwareName"))->text().isEmpty());
            EXPECT_TRUE(shown.findChild<QGroupBox*>(QStringLiteral("FrameLoadSoftware"))
                            ->isVisibleTo(&shown));
            shown.close();
        },
    };
    EditorWizard link(editor, folders());
    const QList<WizardLink::Start> starts{WizardLink::Start::AsLeft, WizardLink::Start::AsLeft,
                                          WizardLink::Start::SavedProject};
    for (int i = 0; i < starts.size(); ++i) {
        // Zero-delay timers run inside the modal loop of link.show, which returns once the action
        // closes the wizard. i is captured by value, so each timer runs its own action.
        QTimer::singleShot(0, &editor, [&, i] {
            auto* shown = editor.findChild<frmWizard*>();
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(shown->isVisible());
            whileShown[i](*shown);
        });
        link.show(starts[i]);
    }
    // All three showings used one wizard, the only one among the editor's children.
    EXPECT_EQ(editor.findChildren<frmWizard*>().size(), 1);
}

TEST_F(WizardTest, LastStepLinksOpenTheMakersPages) {
    struct Link {
        const char* control;
        QString address;
    };
    // Each last-step button opens one of the maker pages through the dialogs, recorded in click
    // order.
    const QList<Link> links{
        {"xpcmdResellers", maker::promotePage()},
        {"xpcmdPromote", maker::morePage()},
        {"xpcmdEmail", maker::homePage()},
    };
    for (const Link& link : links)
        click(link.control);
    // The help labels' texts, the second ending in the home page address.
    EXPECT_EQ(wizard().findChild<QLabel*>(QStringLiteral("Label48"))->text(),
              QStringLiteral("Help on using Kestrova"));
    EXPECT_EQ(wizard().findChild<QLabel*>(QStringLiteral("lblOnlineHelp"))->text(),
              QStringLiteral("Online Help : ") + maker::homePage());
    QList<QUrl> expected;
    for (const Link& link : links)
        expected.append(QUrl(link.address));
    EXPECT_EQ(dialogs().opened, expected);

    // The promoted products' descriptions open their pages too; the help text does not.
    dialogs().opened.clear();
    // A left-button release on each label; only the product description opens a page.
    for (const char* text : {"lblProduct1Description", "lblOnlineHelp"}) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(wizard().findChild<QLabel*>(QString::fromLatin1(text)), &release);
    }
    EXPECT_EQ(dialogs().opened, QList<QUrl>{QUrl(maker::promotePage())});
}

// Unsaved changes are copied aside while they last; a copy that a run left (it ended without a
// save, as in a crash) is offered on the wizard's first showing, and restored unsaved or let go.
TEST_F(WizardTest, ChangesLeftByACrashAreOfferedOnTheFirstShowing) {
    // Reads the project recovery copy in the data folders, independently of any wizard.
    const RecoveryCopy copy(folders(), RecoveryCopy::Kind::Project);
    RecordingDialogs* answers = nullptr;
    // Each wizard gets fresh recording dialogs. The pointer is kept before ownership moves, so the
    // test can set answers and read questions.
    const auto makeWizard = [&] {
        auto dialogs = std::make_unique<RecordingDialogs>();
        answers = dialogs.get();
        return std::make_unique<frmWizard>(folders(),
                                           PasswordProtector(m_folder.file(QStringLiteral("key"))),
                                           nullptr, std::move(dialogs));
    };
    std::unique_ptr<frmWizard> first = makeWizard();
    first->findChild<QLineEdit*>(QStringLiteral("txtSoftwareName"))->setText("Brassowl");
    // The copy is taken every 30 seconds; here at once.
    first->findChild<QTimer*>(QStringLiteral("recoveryTimer"))->setInterval(10);
    // Waits until a copy exists that names the typed project.
    ASSERT_TRUE(waitFor([&] {
        const std::optional<RecoveryCopy::Left> left = copy.left();
        return left && left->name == QStringLiteral("Brassowl");
    }));
    first.reset(); // gone with its changes unsaved

    // true runs first. A restored copy stays while its edits are unsaved, so the false round still
    // finds it and is asked, and refusing removes the copy.
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        std::unique_ptr<frmWizard> next = makeWizard();
        answers->answerRestore = restore;
        next->show();
        // The question comes through the event loop once the wizard is shown, so the test waits
        // for it.
        ASSERT_TRUE(waitFor([&] { return !answers->restoreQuestions.isEmpty(); }));
        EXPECT_TRUE(answers->restoreQuestions.first().startsWith(
            QStringLiteral("Restore the unsaved edits of the project Brassowl from ")));
        EXPECT_EQ(next->softwareName(), restore ? QStringLiteral("Brassowl") : QString());
        EXPECT_EQ(next->hasUnsavedChanges(), restore);
        EXPECT_EQ(copy.left().has_value(), restore);
        // Neither answer saves the project under sites.
        EXPECT_FALSE(QFile::exists(m_folder.file(QStringLiteral("sites/Brassowl.ini"))));
    }
}

// The copy is work not public yet, a protected password among it: the recovery folder and every
// file in it are the owner's alone, also where an older run left them readable by others.
TEST_F(WizardTest, RecoveryCopiesAreTheOwnersAlone) {
    // The folder and an older copy are made first with read rights for group and others, and the
    // folder also with execute rights for all.
    const QString folder = m_folder.makeFolder(QStringLiteral("recovery"));
    const QString older = m_folder.write(QStringLiteral("recovery/page.copy"), "<p>edits</p>");
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                          QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(older, everyone));
    ASSERT_TRUE(QFile::setPermissions(folder, everyone | QFileDevice::ExeOwner |
                                                  QFileDevice::ExeUser | QFileDevice::ExeGroup |
                                                  QFileDevice::ExeOther));

    type("txtSoftwareName", QStringLiteral("Brassowl"));
    wizard().findChild<QTimer*>(QStringLiteral("recoveryTimer"))->setInterval(10);
    const RecoveryCopy copy(folders(), RecoveryCopy::Kind::Project);
    // Waits until the timer has written the project's copy.
    ASSERT_TRUE(waitFor([&] { return copy.left().has_value(); }));

    // "rwx" for the owner, the group and others, as `ls -l` shows them.
    const auto modeOf = [](const QString& path) {
        // Qt's permission flags put the owner's rwx at 0x4000, 0x2000 and 0x1000, the user's from
        // 0x400, the group's from 0x40 and others' from 0x4. Shifts 12, 4 and 0 skip the user
        // bits, which ls does not show. ReadOwner with WriteOwner, 0x6000, shifted by 12 is 6,
        // giving rw-.
        const int bits = int(QFileInfo(path).permissions().toInt());
        QString mode;
        for (const int shift : {12, 4, 0})
            for (const auto& [bit, letter] : {std::pair{4, u'r'}, {2, u'w'}, {1, u'x'}})
                mode += (bits >> shift) & bit ? letter : u'-';
        return mode;
    };
    // Execute stays with the owner only, so no one else can enter the folder.
    EXPECT_EQ(modeOf(folder), QStringLiteral("rwx------"));
    // Hidden files are listed too, so none escapes the check. The project copy must be among them,
    // and the older page copy is checked with it.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(files.contains(QStringLiteral("project.form"))) << files.join(' ').toStdString();
    for (const QString& file : files)
        EXPECT_EQ(modeOf(folder + u'/' + file), QStringLiteral("rw-------")) << file.toStdString();
}

} // namespace
} // namespace kestrova::test
