/*
 * Checks two helpers of the editing commands: BackgroundColorText, which turns a colour number
 * into six upper-case hex digits in red, green, blue order, and ExecCommandName, which maps a
 * DECMD_ command number to its browser command name or to an empty string.
 */
#include "editing/editcommands.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

// One colour case: name becomes the generated test's name, bgr is the number handed in, and text
// is the hex string it must give.
struct ColourCase {
    const char* name;
    int bgr;
    const char* text;
};

class BackgroundColorTextTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(BackgroundColorTextTest, WritesRedGreenBlueAsUpperCaseHexPairs) {
    EXPECT_EQ(BackgroundColorText(GetParam().bgr), QString::fromLatin1(GetParam().text));
}

// The number keeps red in its low byte, so digits come out reversed: 0x0A0BFC gives red FC, green
// 0B, blue 0A, written "FC0B0A".
INSTANTIATE_TEST_SUITE_P(Colours, BackgroundColorTextTest,
                         ::testing::Values(ColourCase{"PureRed", 0x0000FF, "FF0000"},
                                           ColourCase{"BlueOfOne", 0x010000, "000001"},
                                           ColourCase{"White", 0xFFFFFF, "FFFFFF"},
                                           ColourCase{"Black", 0x000000, "000000"},
                                           ColourCase{"Mixed", 0x0A0BFC, "FC0B0A"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Commands that open a dialog (font, hyperlink) and numbers outside the known set all give an
// empty name.
TEST(ExecCommandNameTest, DialogCommandsAndUnknownNumbersHaveNoBrowserCommand) {
    EXPECT_EQ(ExecCommandName(DECMD_BOLD), QStringLiteral("bold"));
    EXPECT_EQ(ExecCommandName(DECMD_ORDERLIST), QStringLiteral("insertOrderedList"));
    EXPECT_TRUE(ExecCommandName(DECMD_FONT).isEmpty());
    EXPECT_TRUE(ExecCommandName(DECMD_HYPERLINK).isEmpty());
    EXPECT_TRUE(ExecCommandName(1234).isEmpty());
}

} // namespace
} // namespace kestrova
