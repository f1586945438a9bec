/*
 * Checks the HTML colouring rules on a windowless box that records one colour per character, so
 * every result can be compared letter by letter. Whole-page scans run over the shared ScanCase
 * pages, ColorHTMLRange is tried with different starts and bounds, and ColorTypedKey is fed one
 * key at a time with an HtmlTypingState kept between keys. Beside the letters, the tests check
 * where the selection ends up, that redraw was suspended and then resumed, and how often focus was
 * set.
 */
#include "editing/htmlcolouring.h"
#include "tests/colouring/colouringcases.h"
#include "tests/colouring/fakerichtextbox.h"

#include <gtest/gtest.h>

namespace kestrova::test {
namespace {

// Pairs the box's text with its recorded colours so that line ends stay line ends and every other
// character becomes one letter, matching the strings in colouringcases.h.
QString Letters(const FakeRichTextBox& box) {
    return ColourLetters(box.text(), box.colours);
}

class WholeTextScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(WholeTextScan, ColoursTagsValuesAndComments) {
    const ScanCase& c = GetParam();
    FakeRichTextBox box(QString::fromUtf8(c.text));
    // A non-empty selection away from the start, so the checks below show that the scan itself
    // moves the caret to 0 and clears the selection.
    box.setSelStart(2);
    box.setSelLength(1);

    ColorHTMLSource(box);

    EXPECT_EQ(Letters(box), QString::fromUtf8(c.colours));
    EXPECT_EQ(box.selStart(), 0);
    EXPECT_EQ(box.selLength(), 0);
    // Redraw must have been suspended at some point during the scan and be resumed by the end.
    // Focus is set exactly once when the scan reaches the end, and never when it stops at an
    // unclosed "<" or comment.
    EXPECT_TRUE(box.everSuspended);
    EXPECT_FALSE(box.redrawSuspended);
    EXPECT_EQ(box.focusCalls, c.completes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, WholeTextScan, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColorHTMLRange, PutsTheSelectionBackOnlyWhenTheScanCompletes) {
    FakeRichTextBox closed(QStringLiteral("ab <i>x</i>"));
    closed.setSelStart(1);
    closed.setSelLength(4);
    // A bound of -1 lets the scan run to the end of the text, as the -1 rows of the next test
    // show.
    ColorHTMLRange(closed, 0, -1);
    EXPECT_EQ(closed.selStart(), 1);
    EXPECT_EQ(closed.selLength(), 4);

    // Stopped at the unclosed "<b": the selection stays on the last tag coloured.
    FakeRichTextBox open(QStringLiteral("ab <i>x</i> <b"));
    open.setSelStart(1);
    open.setSelLength(4);
    ColorHTMLRange(open, 0, -1);
    // "<i>" covers positions 3-5 and "</i>" covers 7-10, so start 7 with length 4 is the last tag
    // coloured before the scan stopped at "<b".
    EXPECT_EQ(open.selStart(), 7);
    EXPECT_EQ(open.selLength(), 4);
    EXPECT_FALSE(open.redrawSuspended);
}

TEST(ColorHTMLRange, StartsAtStartAndStartsNoTagAfterBound) {
    struct Case {
        int start;
        int bound;
        const char* colours;
    };
    // Tags at positions 1-3, 4-8 and 9-11.
    const Case cases[] = {
        {1, 3, "bbb........"}, // the first tag is always looked for
        {1, 5, "bbbbbbbb..."}, // "<bcd>" starts before the bound and is coloured to its end
        {1, 8, "bbbbbbbb..."}, // after "<bcd>" the scan stands at its ">", the bound
        {1, 9, "bbbbbbbbbbb"},  {4, -1, "...bbbbbbbb"}, // the search begins at position 4
        {5, -1, "........bbb"},
    };
    // Each case gets a fresh, uncoloured box so that colours from one case cannot carry into the
    // next.
    for (const Case& c : cases) {
        FakeRichTextBox box(QStringLiteral("<a><bcd><e>"));
        ColorHTMLRange(box, c.start, c.bound);
        EXPECT_EQ(Letters(box), QString::fromUtf8(c.colours))
            << "start " << c.start << ", bound " << c.bound;
    }
}

TEST(ColorHTMLRange, LeavesTextOutsideTagsAsItWas) {
    FakeRichTextBox box(QStringLiteral("ab<i>cd"));
    box.setSelStart(0);
    box.setSelLength(7);
    // The whole text is made red first, so any character the scan does not touch shows up as "r"
    // rather than ".".
    box.setSelColor(kValueColour);
    ColorHTMLSource(box);
    EXPECT_EQ(Letters(box), QStringLiteral("rrbbbrr"));
}

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, ColoursEachKeyAsItIsTyped) {
    const TypingCase& c = GetParam();
    FakeRichTextBox box;
    HtmlTypingState state;
    // The rules return the character to insert, or zero to insert nothing; type() skips the
    // insertion on zero.
    box.type(QString::fromUtf8(c.keys),
             [&](char32_t key) { return ColorTypedKey(box, state, key); });

    EXPECT_EQ(box.text(), QString::fromUtf8(c.text));
    EXPECT_EQ(Letters(box), QString::fromUtf8(c.colours));
}

INSTANTIATE_TEST_SUITE_P(Keys, Typing, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColorTypedKey, BangAfterLessThanBecomesAGreenCommentOpener) {
    FakeRichTextBox box(QStringLiteral("x<"));
    box.setSelStart(2);
    // The state starts inside a tag and a value so the test can show that the bang clears both
    // flags when it opens a comment.
    HtmlTypingState state{.bInTag = true, .bInValue = true};

    EXPECT_EQ(ColorTypedKey(box, state, U'!'), U'\0');

    EXPECT_EQ(box.text(), QStringLiteral("x<!--"));
    EXPECT_EQ(Letters(box), QStringLiteral(".gggg"));
    EXPECT_EQ(box.selStart(), 5);
    EXPECT_FALSE(state.bInTag);
    EXPECT_FALSE(state.bInValue);
    EXPECT_TRUE(state.bInComment);
}

TEST(ColorTypedKey, StateOutlivesCaretMovesAndScans) {
    FakeRichTextBox box;
    HtmlTypingState state;
    const auto rules = [&](char32_t key) { return ColorTypedKey(box, state, key); };
    box.type(QStringLiteral("<a href="), rules);

    // Neither the scan nor the caret move clears the typing state, so the "x" typed at position 0
    // is still handled as part of a value and comes out red.
    ColorHTMLSource(box);
    box.setSelStart(0);
    box.type(QStringLiteral("x"), rules);

    EXPECT_EQ(box.text(), QStringLiteral("x<a href="));
    EXPECT_EQ(Letters(box).front(), u'r');
    EXPECT_TRUE(state.bInTag);
    EXPECT_TRUE(state.bInValue);
}

} // namespace
} // namespace kestrova::test
