// The editor's first start under a real window manager: an X server (Xvfb) and openbox, started
// here, with the window on them rather than offscreen, where maximising is only pretended.

#include "editor/frmmain.h"
#include "tests/support/testfiles.h"
#include "tests/support/waitfor.h"
#include "tests/support/windowmanagerdisplay.h"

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

} // namespace
} // namespace kestrova

int main(int argc, char** argv) {
    return kestrova::test::RunTestsUnderWindowManager(argc, argv, QSize(1280, 800));
}
