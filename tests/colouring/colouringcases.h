#pragma once

#include <ostream>
#include <string>

// Pages and keystrokes with the colours they must end in, shared by the tests of the rules
// (on a recording box) and of the source view (on the real editor), so both give the same letters.
// Letters: b blue tag, r red value, g green comment, k black text, "." left as loaded.
namespace kestrova::test {

struct ScanCase {
    const char* name;
    const char* text;
    const char* colours;
    bool completes; // false when the scan stops early at an unclosed "<" or comment
};

inline void PrintTo(const ScanCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
inline const ScanCase kScanCases[] = {
    {"EmptyText",                      "",
                                       "", true},
    {"TagsAroundText",                 "<p>Hello</p>",
                                       "bbb.....bbbb", true},
    {"DoctypeIsATag",                  "<!DOCTYPE html>",
                                       "bbbbbbbbbbbbbbb", true},
    {"CommentRunsPastGreaterThan",     "<!-- a > b -->x",
                                       "gggggggggggggg.", true},
    {"OpenerAndCloserShareCharacters", "x<!->y",
                                       ".gggg.", true},
    {"QuotedValueKeepsItsBlank",       R"(<a href="x y" target=_blank>)",
                                         "bbbbbbbbrrrrrbbbbbbbbrrrrrrb", true},
    {"UnquotedValueTakesItsBlank",     "<img src=a.gif width=10>",
                                       "bbbbbbbbbrrrrrrbbbbbbrrb", true},
    {"EqualsInsideQuotes",             R"(<a title="a=b" x=1>)",
                                         "bbbbbbbbbrrrrrbbbrb", true},
    {"SelfClosingSlashStaysBlue",      R"(<img src="a.gif" />)",
                                         "bbbbbbbbbrrrrrrrbbb", true},
    {"TrailingNameStaysBlue",          "<option value=1 selected>",
                                       "bbbbbbbbbbbbbbrrbbbbbbbbb", true},
    {"SingleQuotesCutAtBlank",         "<a href='x y'>",
                                       "bbbbbbbbrrrbbb", true},
    {"TagAcrossLines",                 "<p\nclass=a>t",
                                       "bb\nbbbbbbrb.", true},
    {"UnclosedTagEndsScan",            "<b>x<i y",
                                       "bbb.....", false},
    {"UnclosedCommentEndsScan",        "<b><!-- open > <i>",
                                       "bbb...............", false},
    {"LoneLessThanAtStart",            "<abc",
                                       "....", false},
};
// clang-format on

struct TypingCase {
    const char* name;
    const char* keys;
    const char* text;
    const char* colours;
};

inline void PrintTo(const TypingCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
inline const TypingCase kTypingCases[] = {
    {"TagValueThenText",                   R"(<a href="x">ab)",
                                           R"(<a href="x">ab)",
                                             "bbbbbbbbrrrbkk"},
    {"BangAfterLessThanOpensComment",      "<!",
                                           "<!--",
                                           "gggg"},
    {"TypedCommentEndsAtFirstGreaterThan", "<! a > b",
                                           "<!-- a > b",
                                           "ggggggggkk"},
    {"BangElsewhereIsOrdinary",            "!a!",
                                           "!a!",
                                           "kkk"},
    {"BlankInsideQuotesStaysRed",          R"(<a t="x y">)",
                                           R"(<a t="x y">)",
                                             "bbbbbrrrrrb"},
    {"GreaterThanInsideQuotesEndsTag",     R"(<a t="x>y)",
                                           R"(<a t="x>y)",
                                             "bbbbbrrbk"},
    {"GreaterThanClosesUnquotedValue",     "<p align=center>x",
                                           "<p align=center>x",
                                           "bbbbbbbbbrrrrrrbk"},
};
// clang-format on

} // namespace kestrova::test
