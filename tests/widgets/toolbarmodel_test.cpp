/*
 * Checks ToolbarModel without a window. It covers where addButton places pictures and separator
 * lines in twips, and which defaults each button copies from the bar. It also covers how the
 * pointer calls (pointerOverPicture, pointerOverBar, pointerLeft, press, release) change each
 * item's hover box, lift and fill. The ToolbarPointer fixture adds two buttons, a separator and a
 * button, so each pointer test starts from the same layout with nothing hovered or held.
 */
#include "widgets/toolbarmodel.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

const QSizeF Picture(360, 360);

// The editor window's command bar: nine buttons and four separators.
ToolbarModel CommandBar() {
    ToolbarModel bar;
    // Kind 1 adds a button and kind 0 a separator; separators are given an empty key.
    for (int kind : {1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1, 0})
        bar.addButton(kind, Picture, kind ? QStringLiteral("k") : QString(), QString());
    return bar;
}

TEST(ToolbarModel, LaysItemsOutFromTheLeftInCallOrder) {
    const ToolbarModel bar = CommandBar();
    std::vector<double> pictures;
    std::vector<int> lines;
    for (const auto& item : bar.items()) {
        if (item.kind == ToolbarModel::Kind::Button)
            pictures.push_back(item.picture.x());
        else
            lines.push_back(item.lineX);
        EXPECT_EQ(item.kind == ToolbarModel::Kind::Button ? item.picture.y() : 45, 45);
    }
    // Traced from the start: 270 + 550 = 820, then 820 + 550 = 1370. The line follows at 1370 +
    // 550 = 1920, and the next picture at 1920 + 90 = 2010.
    EXPECT_EQ(pictures, (std::vector<double>{270, 820, 1370, 2010, 2560, 3110, 3750, 4300, 4940}));
    EXPECT_EQ(lines, (std::vector<int>{1920, 3660, 4850, 5490}));

    ToolbarModel separatorFirst;
    separatorFirst.addButton(0, {}, {}, {});
    separatorFirst.addButton(1, Picture, "a", {});
    // With nothing before it, a separator's line takes the first picture's place at 270, and the
    // button after it sits 90 further at 360.
    EXPECT_EQ(separatorFirst.items()[0].lineX, 270);
    EXPECT_EQ(separatorFirst.items()[1].picture.x(), 360);

    // Any other kind uses up its index and shows nothing.
    ToolbarModel odd;
    odd.addButton(7, Picture, "x", {});
    // addButton returns the index the new item was given.
    EXPECT_EQ(odd.addButton(1, Picture, "a", {}), 1);
    // The unknown kind took no room, so the first real button still sits at 270.
    EXPECT_EQ(odd.items()[1].picture.x(), 270);
}

TEST(ToolbarModel, KeysAndColoursTakeTheirDefaults) {
    ToolbarModel bar;
    for (int i = 0; i < 5; ++i)
        bar.addButton(i == 2 ? 0 : 1, Picture, QStringLiteral("b%1").arg(i), {});
    // An empty key makes the button's key its index as text, here "5".
    EXPECT_EQ(bar.addButton(1, Picture, QString(), "tip"), 5);
    EXPECT_EQ(bar.button(5)->key, "5");
    EXPECT_EQ(bar.button(5)->boxFill, 14073525u);
    EXPECT_EQ(bar.button(5)->boxBorder, 7021576u);
    EXPECT_EQ(bar.button(5)->pressColor, 11899525u);

    // The three trailing arguments are border, fill and press colour, in that order, as the checks
    // below read them back.
    bar.addButton(1, Picture, "own", {}, 0x0000FF, 0x00FF00, 0xFF0000);
    EXPECT_EQ(bar.button(6)->boxBorder, 0x0000FFu);
    EXPECT_EQ(bar.button(6)->boxFill, 0x00FF00u);
    EXPECT_EQ(bar.button(6)->pressColor, 0xFF0000u);

    // The bar's colours are copied at adding: a change reaches later buttons only.
    bar.highlightBackColor = 0x123456;
    bar.addButton(1, Picture, "later", {});
    EXPECT_EQ(bar.button(5)->boxFill, 14073525u);
    EXPECT_EQ(bar.button(7)->boxFill, 0x123456u);
}

class ToolbarPointer : public ::testing::Test {
protected:
    void SetUp() override {
        bar.addButton(1, Picture, "a", {}); // 0 at 270
        bar.addButton(1, Picture, "b", {}); // 1 at 820
        bar.addButton(0, {}, {}, {});       // 2
        bar.addButton(1, Picture, "c", {}); // 3 at 1460
    }
    const ToolbarModel::Item& item(int index) const { return *bar.button(index); }
    // With the default displacement, a lifted picture sits 10 left of and 10 above its home, which
    // is 45 down.
    bool lifted(int index, double home) const {
        return item(index).picture == QPointF(home - 10, 35);
    }
    bool atHome(int index, double home) const { return item(index).picture == QPointF(home, 45); }

    ToolbarModel bar;
};

TEST_F(ToolbarPointer, HoverMovesTheBoxAndLiftFromButtonToButton) {
    // Button 0's picture spans 270 to 630 across, so 700 falls in the gap before button 1 at 820.
    EXPECT_EQ(bar.pictureAt({400, 200}), 0);
    EXPECT_EQ(bar.pictureAt({700, 200}), -1);
    EXPECT_EQ(bar.pictureAt({830, 100}), 1);

    bar.pointerOverPicture(0);
    EXPECT_TRUE(item(0).boxShown);
    // The box corner sits 45 left of the picture's home and at 0 down: 270 - 45 = 225.
    EXPECT_EQ(item(0).box, QPointF(225, 0));
    EXPECT_TRUE(lifted(0, 270));
    bar.pointerOverPicture(0); // further movement keeps the lift
    EXPECT_TRUE(lifted(0, 270));

    bar.pointerOverPicture(1);
    EXPECT_FALSE(item(0).boxShown);
    EXPECT_TRUE(atHome(0, 270));
    EXPECT_TRUE(item(1).boxShown);
    EXPECT_EQ(item(1).box, QPointF(775, 0));
    EXPECT_TRUE(lifted(1, 820));

    bar.pointerOverBar();
    EXPECT_FALSE(item(1).boxShown);
    EXPECT_TRUE(atHome(1, 820));
}

TEST_F(ToolbarPointer, AHeldButtonKeepsThePressColourUntilReleased) {
    bar.pointerOverPicture(1);
    bar.press(1);
    EXPECT_EQ(bar.pressed(), 1);
    EXPECT_EQ(item(1).boxFill, 11899525u);
    // Pressing switches the box to the press colour and drops the picture back to its home.
    EXPECT_TRUE(atHome(1, 820)); // the picture drops back while held
    bar.release(1);
    bar.press(1); // a second press without movement leaves it there
    EXPECT_TRUE(atHome(1, 820));

    bar.pointerOverBar();
    EXPECT_TRUE(item(1).boxShown);
    EXPECT_EQ(item(1).boxFill, 11899525u);
    bar.pointerOverPicture(1); // movement lifts it again, the box keeps the press colour
    EXPECT_TRUE(lifted(1, 820));
    EXPECT_EQ(item(1).boxFill, 11899525u);

    bar.release(1);
    EXPECT_EQ(bar.pressed(), -1);
    // On release, the fill returns to the bar's default colour while the box stays shown.
    EXPECT_EQ(item(1).boxFill, 14073525u);
    EXPECT_TRUE(item(1).boxShown);
}

TEST_F(ToolbarPointer, LeavingTheBarHidesEveryBoxButAHeldOne) {
    bar.pointerOverPicture(3);
    bar.pointerLeft();
    EXPECT_FALSE(item(3).boxShown);
    EXPECT_TRUE(atHome(3, 1460));

    bar.pointerOverPicture(0);
    bar.press(0);
    bar.pointerOverPicture(0);
    bar.pointerLeft();
    EXPECT_TRUE(item(0).boxShown);
    EXPECT_EQ(item(0).boxFill, 11899525u);
    EXPECT_TRUE(atHome(0, 270));
}

TEST_F(ToolbarPointer, ADisabledButtonIsNoTargetAndComesBackUnchanged) {
    EXPECT_TRUE(bar.setStatus(3, 0));
    EXPECT_EQ(bar.status(3), 0);
    EXPECT_EQ(bar.pictureAt({1500, 200}), -1);
    // Any nonzero status enables the button and is read back as 1.
    EXPECT_TRUE(bar.setStatus(3, 5));
    EXPECT_EQ(bar.status(3), 1);
    EXPECT_EQ(bar.pictureAt({1500, 200}), 3);
    EXPECT_TRUE(atHome(3, 1460));

    // Separators and missing items are no buttons.
    for (int index : {2, -1, 4}) {
        EXPECT_FALSE(bar.setStatus(index, 0)) << index;
        EXPECT_EQ(bar.status(index), std::nullopt) << index;
    }
}

TEST_F(ToolbarPointer, TheDisplacementIsReadAtEveryLift) {
    bar.imageDisplacement = 30;
    bar.pointerOverPicture(0);
    // A displacement of 30 moves the lift 30 left and 30 up: 270 - 30 = 240, and 45 - 30 = 15.
    EXPECT_EQ(item(0).picture, QPointF(240, 15));
    bar.pointerOverBar();
    EXPECT_TRUE(atHome(0, 270));
}

} // namespace
} // namespace kestrova
