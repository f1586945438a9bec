/*
 * Checks two things: how FlatButtonSkin cuts a button image into nine pieces, and FlatButtonLook.
 * FlatButtonLook picks the skin cell to draw from pointer movements, presses, a state number, the
 * enabled flag and a leave timer. Each parameterised case replays its calls on a new look and
 * compares the final cell.
 */
#include "widgets/flatbuttonlook.h"

#include <functional>
#include <gtest/gtest.h>
#include <QRegion>

namespace kestrova {
namespace {

using Cell = FlatButtonLook::Cell;

TEST(FlatButtonSkin, CornersKeepTheirSizeAndTheCentreStretches) {
    // For an 83 x 25 face, the source offsets 15 and 18 show an 18 x 21 source with 3-pixel
    // corners. Pieces 0 to 3 are the corners, clockwise from top left, and 4 to 7 are the top,
    // right, left and bottom edges. Piece 8 is the centre: 12 x 15 in the source, stretched to 77
    // x 19, that is 83 - 6 by 25 - 6.
    const auto pieces = FlatButtonSkin::NinePieces({83, 25});
    const QRect corners[] = {{0, 0, 3, 3}, {80, 0, 3, 3}, {80, 22, 3, 3}, {0, 22, 3, 3}};
    const QRect sources[] = {{0, 0, 3, 3}, {15, 0, 3, 3}, {15, 18, 3, 3}, {0, 18, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pieces[size_t(i)].target, corners[i]) << i;
        EXPECT_EQ(pieces[size_t(i)].source, sources[i]) << i;
    }
    EXPECT_EQ(pieces[4].target, QRect(3, 0, 77, 3));  // top edge
    EXPECT_EQ(pieces[5].target, QRect(80, 3, 3, 19)); // right edge
    EXPECT_EQ(pieces[6].target, QRect(0, 3, 3, 19));  // left edge
    EXPECT_EQ(pieces[7].target, QRect(3, 22, 77, 3)); // bottom edge
    EXPECT_EQ(pieces[8].source, QRect(3, 3, 12, 15));
    EXPECT_EQ(pieces[8].target, QRect(3, 3, 77, 19));

    // Together the pieces cover the face exactly once.
    QRegion covered;
    // An equal union and an equal summed area together show the pieces leave no gap and no
    // overlap.
    int area = 0;
    for (const auto& piece : pieces) {
        covered += piece.target;
        area += piece.target.width() * piece.target.height();
    }
    EXPECT_EQ(covered, QRegion(0, 0, 83, 25));
    EXPECT_EQ(area, 83 * 25);
}

struct LookCase {
    const char* name;
    std::function<void(FlatButtonLook&)> steps;
    Cell cell;
};

class FlatButtonLooks : public ::testing::TestWithParam<LookCase> {};

// In these cases the first argument of pointerMoved acts as a button mask: only 1, the left button
// alone, gives Pressed, while 2 and 3 stay at Hover.
TEST_P(FlatButtonLooks, ShowsTheRightCell) {
    FlatButtonLook look;
    GetParam().steps(look);
    EXPECT_EQ(look.cell(), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(
    Happenings, FlatButtonLooks,
    ::testing::Values(
        LookCase{"AtRest", [](FlatButtonLook&) {}, Cell::Normal},
        LookCase{"Hovered", [](FlatButtonLook& l) { l.pointerMoved(0, true); }, Cell::Hover},
        LookCase{"DraggedWithTheLeftButton", [](FlatButtonLook& l) { l.pointerMoved(1, true); },
                 Cell::Pressed},
        LookCase{"MovedWithTheRightButtonHeld", [](FlatButtonLook& l) { l.pointerMoved(2, true); },
                 Cell::Hover},
        LookCase{"MovedWithLeftAndRightHeld", [](FlatButtonLook& l) { l.pointerMoved(3, true); },
                 Cell::Hover},
        LookCase{"MovedOffTheFace",
                 [](FlatButtonLook& l) {
                     l.pointerMoved(0, true);
                     // Moving off the face keeps Hover; only the leave timer turns it back to
                     // Normal.
                     l.pointerMoved(0, false);
                 },
                 Cell::Hover},
        LookCase{"Pressed", [](FlatButtonLook& l) { l.pressed(); }, Cell::Pressed},
        LookCase{"ReleasedWithoutMoving",
                 [](FlatButtonLook& l) {
                     l.pressed();
                     l.released();
                 },
                 Cell::Normal},
        LookCase{"HoveredThenReleased",
                 [](FlatButtonLook& l) {
                     l.pointerMoved(0, true);
                     l.pressed();
                     l.released();
                 },
                 Cell::Normal},
        LookCase{"HighlightedAtRest", [](FlatButtonLook& l) { l.setState(1); }, Cell::Highlighted},
        LookCase{"OtherStateKeepsHighlighted",
                 [](FlatButtonLook& l) {
                     // Only state 1 highlights: 2 after 1 keeps the highlight, and 7 alone keeps
                     // Normal.
                     l.setState(1);
                     l.setState(2);
                 },
                 Cell::Highlighted},
        LookCase{"OtherStateKeepsNormal", [](FlatButtonLook& l) { l.setState(7); }, Cell::Normal},
        LookCase{"HighlightedReleased",
                 [](FlatButtonLook& l) {
                     // Pressing and releasing returns to the highlight, not to Normal.
                     l.setState(1);
                     l.pressed();
                     l.released();
                 },
                 Cell::Highlighted},
        LookCase{"Disabled", [](FlatButtonLook& l) { l.setEnabled(false); }, Cell::Disabled},
        LookCase{"DisabledWhileHighlighted",
                 [](FlatButtonLook& l) {
                     l.setState(1);
                     l.setEnabled(false);
                 },
                 Cell::Disabled},
        LookCase{"EnabledAgain",
                 [](FlatButtonLook& l) {
                     l.setState(1);
                     // Disabled overrides the highlight, and enabling again brings the highlight
                     // back.
                     l.setEnabled(false);
                     l.setEnabled(true);
                 },
                 Cell::Highlighted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlatButtonLook, TheLeaveTimerReportsLeavingOnceAndRestores) {
    FlatButtonLook look;
    EXPECT_FALSE(look.leaveTimerRunning());
    EXPECT_FALSE(look.leaveTick(true)); // not running: nothing to report

    look.pointerMoved(0, false); // any movement starts the timer, even one off the face
    EXPECT_TRUE(look.leaveTimerRunning());
    look.pointerMoved(0, true);
    // A tick with the pointer still on the face reports nothing, leaves the timer running and
    // keeps Hover.
    EXPECT_FALSE(look.leaveTick(false));
    EXPECT_EQ(look.cell(), Cell::Hover);

    // The first tick off the face reports leaving, stops the timer and returns to Normal; the next
    // tick has nothing to report.
    EXPECT_TRUE(look.leaveTick(true));
    EXPECT_FALSE(look.leaveTimerRunning());
    EXPECT_EQ(look.cell(), Cell::Normal);
    EXPECT_FALSE(look.leaveTick(true));
}

} // namespace
} // namespace kestrova
