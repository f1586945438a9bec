/*
 * Checks the search helpers against fixed inputs: FindAll over plain text with its case and
 * whole-word switches, FindInPageText and ReplaceRanges over HTML, MatchNumberFrom for stepping
 * through matches from a caret, and WordCount with ReadingMinutes. Both parameterised suites pair
 * each input with its expected result and take their test names from each case's name field, so a
 * failure names its case.
 */
#include "editing/textsearch.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

// found lists {start, length} pairs: in "Clock clock CLOCK" the three matches start at 0, 6 and
// 12, each 5 long.
struct SearchCase {
    const char* name;
    const char* text;
    SearchQuery query;
    QList<TextRange> found;
};

class FindAllTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindAllTest, FindsEveryMatchInOrder) {
    EXPECT_EQ(FindAll(QString::fromUtf8(GetParam().text), GetParam().query), GetParam().found);
}

// The two flags read as match case and whole word, going by the MatchCase and WholeWord cases
// below; both are off here.
SearchQuery plain(const char* text) {
    return {QString::fromUtf8(text), false, false};
}

// WholeWord worked through: "clock" at 0 matches, clockwork and clock_1 do not, o'clock matches at
// 18 because the apostrophe ends a word, and "clock." matches at 32. NoOverlap resumes after each
// match, so "aaaa" gives starts 0 and 2, never 1.
INSTANTIATE_TEST_SUITE_P(
    Queries, FindAllTest,
    ::testing::Values(
        SearchCase{"AnyCase", "Clock clock CLOCK", plain("clock"), {{0, 5}, {6, 5}, {12, 5}}},
        SearchCase{
            "MatchCase", "Clock clock CLOCK", {QStringLiteral("clock"), true, false}, {{6, 5}}},
        SearchCase{"WholeWord",
                   "clock clockwork o'clock clock_1 clock.",
                   {QStringLiteral("clock"), false, true},
                   {{0, 5}, {18, 5}, {32, 5}}},
        SearchCase{"WholeWordUmlaut",
                   "Übermaß maß Maßband",
                   {QStringLiteral("maß"), false, true},
                   {{8, 3}}},
        SearchCase{"SignsAreText", "a+b (a+b) a.b", plain("(a+b)"), {{4, 5}}},
        SearchCase{"NoOverlap", "aaaa", plain("aa"), {{0, 2}, {2, 2}}},
        SearchCase{"EmptyQuery", "text", plain(""), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// matchesInText counts only the "clock"s outside tags, attributes, comments, character references,
// scripts and styles.
struct PageCase {
    const char* name;
    const char* html;
    int matchesInText;
};

class FindInPageTextTest : public ::testing::TestWithParam<PageCase> {};

// Replacing "clock" in the page's text leaves every tag, attribute, comment, character reference,
// script and style as it was.
TEST_P(FindInPageTextTest, ReplacesOnlyInThePagesText) {
    const QString html = QString::fromUtf8(GetParam().html);
    const QList<TextRange> found = FindInPageText(html, plain("clock"));
    EXPECT_EQ(found.size(), GetParam().matchesInText);
    const QString replaced = ReplaceRanges(html, found, QStringLiteral("watch"));
    EXPECT_EQ(replaced.count(QStringLiteral("watch")), GetParam().matchesInText);
    // Every "clock" not replaced must still be there: in TextAroundTags all three are replaced, so
    // none remains.
    EXPECT_EQ(replaced.count(QStringLiteral("clock")) + GetParam().matchesInText,
              html.count(QStringLiteral("clock")));
}

INSTANTIATE_TEST_SUITE_P(
    Markup, FindInPageTextTest,
    ::testing::Values(
        PageCase{"Text", "<p>A clock and a clock.</p>", 2},
        PageCase{"TagName", "<clock>tick</clock>", 0},
        PageCase{"AttributeName", "<p clock=\"1\">tick</p>", 0},
        PageCase{"AttributeValue", "<a href=\"clock.htm\" title='a > clock'>x</a>", 0},
        PageCase{"TextAroundTags", "clock<b>clock</b><i>clock</i>", 3},
        PageCase{"Comment", "<!-- clock -->clock", 1},
        PageCase{"CharacterReference", "&clock; &#99;lock clock", 1},
        PageCase{"ScriptAndStyle", "<script>var clock;</script><style>.clock{}</style>clock", 1},
        PageCase{"LessThanInText", "a < clock", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers are 1-based and 0 means no matches. Forward from caret 13 the next start is 20, so 3;
// from 21, past every start, it wraps to 1. Backward from 2 wraps round to the last match, 3.
TEST(MatchNumberFromTest, StepsForwardAndBackAndWrapsRound) {
    const QList<TextRange> matches = {{2, 3}, {10, 3}, {20, 3}};
    EXPECT_EQ(MatchNumberFrom(matches, 0, false), 1);
    EXPECT_EQ(MatchNumberFrom(matches, 10, false), 2); // a match at the caret is the one
    EXPECT_EQ(MatchNumberFrom(matches, 13, false), 3);
    EXPECT_EQ(MatchNumberFrom(matches, 21, false), 1);
    EXPECT_EQ(MatchNumberFrom(matches, 10, true), 1);
    EXPECT_EQ(MatchNumberFrom(matches, 2, true), 3);
    EXPECT_EQ(MatchNumberFrom({}, 0, false), 0);
}

TEST(WordCountTest, CountsWordsAsAReaderDoes) {
    EXPECT_EQ(WordCount(QString()), 0);
    EXPECT_EQ(WordCount(QStringLiteral("  \n\t ")), 0);
    EXPECT_EQ(WordCount(QStringLiteral("Buy it now!")), 3);
    // The seven words are It's, a, one-page, up’to-date, page, 99 and off; the dash and the
    // percent sign count as none.
    EXPECT_EQ(WordCount(QStringLiteral("It's a one-page, up\u2019to-date page \u2014 99 % off")),
              7);
    EXPECT_EQ(WordCount(QStringLiteral("Größe über Maß")), 3);
    // These values fit rounding up at 200 words a minute: 412 words give 2.06, so 3.
    EXPECT_EQ(ReadingMinutes(0), 0);
    EXPECT_EQ(ReadingMinutes(1), 1);
    EXPECT_EQ(ReadingMinutes(200), 1);
    EXPECT_EQ(ReadingMinutes(412), 3);
}

} // namespace
} // namespace kestrova
