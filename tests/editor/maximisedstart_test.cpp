// The editor's first start under a real window manager: an X server (Xvfb) and openbox, started
// here, with the window on them rather than offscreen, where maximising is only pretended.

#include "editor/frmmain.h"
#include "storage/passwordprotector.h"
#include "tests/support/editorwaits.h"
#include "tests/support/testfiles.h"
#include "tests/support/waitfor.h"
#include "tests/support/windowmanagerdisplay.h"
#include "wizard/frmwizard.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <QScreen>

namespace kestrova {
namespace {

TEST(MaximisedStart, TheFirstStartFillsTheScreenUnderAWindowManager) {
    test::TestFolder program;
    frmMain window(DataFolders(program.path()));
    window.show();
    // The window manager settles the window after it is mapped; a state it drops goes then.
    ASSERT_TRUE(test::waitFor([&] { return window.isMaximized(); }, 10000));
    test::waitFor([] { return false; }, 1500);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(window.frameGeometry().width(), window.screen()->availableGeometry().width());
}

// Closed maximised, the editor comes back maximised, not as a small window in a corner.
TEST(MaximisedStart, ClosedMaximisedItComesBackMaximised) {
    test::TestFolder program;
    {
        frmMain first(DataFolders(program.path()));
        first.show();
        ASSERT_TRUE(test::waitFor([&] { return first.isMaximized(); }, 10000));
        test::waitFor([] { return false; }, 500);
        ASSERT_TRUE(test::CloseWindow(first));
    }
    frmMain again(DataFolders(program.path()));
    again.show();
    ASSERT_TRUE(test::waitFor([&] { return again.isMaximized(); }, 10000));
    test::waitFor([] { return false; }, 1500);
    EXPECT_TRUE(again.isMaximized());
    EXPECT_EQ(again.frameGeometry().width(), again.screen()->availableGeometry().width());
}

// Sales copy is written in the wizard: its maximise button makes it fill the screen.
TEST(MaximisedStart, TheWizardMaximisesUnderAWindowManager) {
    test::TestFolder program;
    program.makeFolder(QStringLiteral("sites"));
    program.makeFolder(QStringLiteral("templates"));
    frmWizard wizard(DataFolders(program.path()),
                     PasswordProtector(program.file(QStringLiteral("key"))), nullptr);
    wizard.show();
    // Maximised as a user does it: once the window manager has the window on the screen.
    ASSERT_TRUE(test::waitFor([&] { return wizard.isActiveWindow(); }, 10000));
    wizard.setWindowState(wizard.windowState() | Qt::WindowMaximized);
    const QRect screen = wizard.screen()->availableGeometry();
    // openbox may keep the dialog's one-pixel border, which Qt counts into the frame or not
    // depending on when the frame's extents reach it.
    EXPECT_TRUE(test::waitFor(
        [&] {
            return wizard.isMaximized() &&
                   std::abs(wizard.frameGeometry().width() - screen.width()) <= 2;
        },
        10000))
        << "maximised " << wizard.isMaximized() << ", frame " << wizard.frameGeometry().width()
        << " of " << screen.width();
    EXPECT_GT(wizard.findChild<QWidget*>(QStringLiteral("txtExplainIn30Secs"))->height(), 200);
}

} // namespace
} // namespace kestrova

int main(int argc, char** argv) {
    return kestrova::test::RunTestsUnderWindowManager(argc, argv, QSize(1280, 800));
}
