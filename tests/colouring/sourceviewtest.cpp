/*
 * Runs the shared scan and typing cases against the real SourceView widget, shown at a fixed size,
 * so that it gives the same letters as the rule tests. It then adds checks for pasting, line
 * splits and joins, cuts, undo, scrolling a long page, clicking, selection restore, and loading
 * and saving files. Colours are read back the way the view draws them: from each block's character
 * formats, overlaid with the extra formats given to that line's layout.
 */
#include "editor/sourceview.h"

#include "tests/colouring/colouringcases.h"
#include "tests/support/testfiles.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace kestrova::test {
namespace {

// Characters with no foreground property count as left as loaded. Otherwise the colour is packed
// with red in the low byte, matching the BGR constants, so pure blue (0,0,255) becomes 0xFF0000.
// Zero means black text.
char Letter(const QTextCharFormat& format) {
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return '.';
    const QColor c = format.foreground().color();
    const int bgr = c.red() | c.green() << 8 | c.blue() << 16;
    return bgr == kTagColour       ? 'b'
           : bgr == kValueColour   ? 'r'
           : bgr == kCommentColour ? 'g'
           : bgr == 0              ? 'k'
                                   : '?';
}

// The colour letters of the view as it draws its text: the document's own character formats
// overlaid with the formats each line's layout is given by the time it is drawn.
QString Letters(SourceView& view) {
    // Grabbing the viewport paints it, which gives each drawn line the layout formats it would
    // have on screen.
    view.viewport()->grab();
    QString letters;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        // One "\n" between blocks, matching the line ends in the expected strings.
        if (block != view.document()->begin())
            letters += u'\n';
        QString line;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            line +=
                QString(it.fragment().length(), QLatin1Char(Letter(it.fragment().charFormat())));
        // Layout format ranges replace the letters of the character formats over the span they
        // cover.
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            line.replace(range.start, range.length,
                         QString(range.length, QLatin1Char(Letter(range.format))));
        letters += line;
    }
    return letters;
}

void Type(QWidget& view, const QString& keys) {
    for (const QChar ch : keys) {
        // Each press and release carries the character as its text and the upper-cased character
        // as its key code.
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&view, &press);
        QKeyEvent release(QEvent::KeyRelease, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&view, &release);
    }
}

class SourceViewTest : public ::testing::Test {
protected:
    // The view is shown at a fixed size so it lays out and paints, which Letters depends on.
    SourceViewTest() {
        view.resize(600, 400);
        view.show();
    }
    SourceView view;
};

class SourceViewScan : public SourceViewTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(SourceViewScan, GivesTheColoursOfTheRules) {
    const ScanCase& c = GetParam();
    view.setText(QString::fromUtf8(c.text));
    view.setSelStart(1);
    view.setSelLength(2);

    ColorHTMLSource(view);

    EXPECT_EQ(Letters(view), QString::fromUtf8(c.colours));
    // After the scan the caret is at 0 with no selection, and the text is unchanged.
    EXPECT_EQ(view.textCursor().position(), 0);
    EXPECT_FALSE(view.textCursor().hasSelection());
    EXPECT_EQ(view.text(), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Pages, SourceViewScan, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SourceViewTyping : public SourceViewTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(SourceViewTyping, ColoursEachKeyAsItIsTyped) {
    const TypingCase& c = GetParam();
    Type(view, QString::fromUtf8(c.keys));
    EXPECT_EQ(view.text(), QString::fromUtf8(c.text));
    EXPECT_EQ(Letters(view), QString::fromUtf8(c.colours));
    // The caret ends after all the text, including the "--" that ColorTypedKey adds after "<!".
    EXPECT_EQ(view.selStart(), view.text().size());
}

INSTANTIATE_TEST_SUITE_P(Keys, SourceViewTyping, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pasted text takes the colours the whole-page scan gives the text it ends up in, wherever it
// lands: between tags, inside a tag, across a comment.
TEST_F(SourceViewTest, PastedTextIsColouredByTheWholePageRules) {
    struct Case {
        const char* text;
        int at;
        const char* pasted;
    };
    const Case cases[] = {
        {"<p>ab</p>", 4, "x <a href=\"y\">z</a> <!-- c --> w"},
        {"<a href=\"x\">link</a>", 2, " title=\"t\""},
        {"plain", 5, "<b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case colours the page, pastes at the given offset, and then compares the result
        // with a fresh view of the same size that scans the final text from scratch.
        view.setText(QString::fromUtf8(c.text));
        ColorHTMLSource(view);
        view.setSelStart(c.at);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        view.paste();

        SourceView scanned;
        scanned.resize(view.size());
        scanned.show();
        scanned.setText(view.text());
        ColorHTMLSource(scanned);
        EXPECT_EQ(Letters(view), Letters(scanned));
        // The caret stands just after the pasted text.
        EXPECT_EQ(view.selStart(), c.at + QString::fromUtf8(c.pasted).size());
    }
}

void Press(QWidget& view, int key) {
    // Return carries "\r" as its text, as a real Enter key does; other keys carry no text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                    key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(&view, &press);
}

// The colours move with the text they belong to when lines are split, joined, cut and the
// edits undone; typed text takes the colour of what it is typed into.
TEST_F(SourceViewTest, ColoursFollowEditsOfTheText) {
    struct Case {
        const char* name;
        int caret;
        int selected;
        std::function<void(SourceView&)> edit;
        const char* colours;
    };
    const Case cases[] = {
        {"line split in text", 12, 0, [](SourceView& v) { Press(v, Qt::Key_Return); },
         "bbbbbbbbbrb.\n.bbbb\nbbb..bbbb"},
        {"line split in a tag", 2, 0, [](SourceView& v) { Press(v, Qt::Key_Return); },
         "bb\nbbbbbbbrb..bbbb\nbbb..bbbb"},
        {"lines joined", 18, 0, [](SourceView& v) { Press(v, Qt::Key_Backspace); },
         "bbbbbbbbbrb..bbbbbbb..bbbb"},
        {"cut across lines", 11, 9, [](SourceView& v) { v.textCursor().removeSelectedText(); },
         "bbbbbbbbbrbb..bbbb"},
        {"text typed in text", 12, 0, [](SourceView& v) { Type(v, QStringLiteral("xy")); },
         "bbbbbbbbbrb.kk.bbbb\nbbb..bbbb"},
        {"edit undone", 11, 3,
         [](SourceView& v) {
             Type(v, QStringLiteral("<b>"));
             while (v.document()->isUndoAvailable())
                 v.undo();
         },
         "bbbbbbbbbrb..bbbb\nbbb..bbbb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page is "<p class=x>" at 0-10, "ab" at 11-12, "</p>" at 13-16, a line end at 17,
        // then "<i>cd</i>" from 18. For example, caret 18 with Backspace joins the two lines.
        view.setText(QStringLiteral("<p class=x>ab</p>\n<i>cd</i>"));
        ColorHTMLSource(view);
        QTextCursor cursor = view.textCursor();
        cursor.setPosition(c.caret);
        // The anchor stays at the caret and the selection extends over `selected` characters:
        // caret 11 with 9 selected covers "ab</p>\n<i", which the cut removes.
        cursor.setPosition(c.caret + c.selected, QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);

        c.edit(view);

        EXPECT_EQ(Letters(view), QString::fromUtf8(c.colours));
        // Each line's end takes one position, like the "\n" of the letters.
        const QString letters = Letters(view);
        for (int at = 0; at < letters.size(); ++at) {
            if (letters[at] == u'\n')
                continue;
            // colourAt must agree with the drawn letters: it holds a value exactly where a colour
            // shows and none where the character is left as loaded.
            EXPECT_EQ(view.colourAt(at).has_value(), letters[at] != u'.') << at;
        }
    }
}

// Lines of a long page get their colours by the time they are drawn, wherever the user scrolls.
TEST_F(SourceViewTest, ALongPageShowsItsColoursWhereverItIsScrolledTo) {
    // Two thousand tagged lines and a final "<b>end</b>" line, far more than fit in the 400-pixel
    // view.
    view.setText(QStringLiteral("<p class=x>t</p>\n").repeated(2000) +
                 QStringLiteral("<b>end</b>"));
    ColorHTMLSource(view);
    EXPECT_EQ(Letters(view).section(u'\n', 0, 0), QStringLiteral("bbbbbbbbbrb.bbbb"));

    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    // Section -1 is the last line, "<b>end</b>", which can only be drawn after scrolling to the
    // bottom.
    EXPECT_EQ(Letters(view).section(u'\n', -1), QStringLiteral("bbb...bbbb"));
}

TEST_F(SourceViewTest, ClickingElsewhereKeepsTheTypingState) {
    Type(view, QStringLiteral("<p>text <a href="));
    // The centre of the caret rectangle at the document's start; the click there moves the caret
    // to position 0.
    const QPoint start = view.cursorRect(QTextCursor(view.document())).center();
    QMouseEvent press(QEvent::MouseButtonPress, start, view.viewport()->mapToGlobal(start),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, start, view.viewport()->mapToGlobal(start),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &release);
    ASSERT_EQ(view.selStart(), 0);

    // The click does not reset the typing state, so the key typed at the start is still handled as
    // part of a value and comes out red.
    Type(view, QStringLiteral("v"));

    EXPECT_EQ(view.text(), QStringLiteral("v<p>text <a href="));
    EXPECT_EQ(Letters(view).front(), u'r');
    EXPECT_TRUE(view.typingState().bInValue);
}

TEST_F(SourceViewTest, ScanShowsTheSelectionItStartedWith) {
    view.setText(QStringLiteral("ab <i>x</i> cd"));
    view.setSelStart(1);
    view.setSelLength(4);

    // Whole-text range scan; afterwards the selection from 1 to 5 is shown again, and the letters
    // show that only tag characters were coloured.
    ColorHTMLRange(view, 0, -1);

    EXPECT_EQ(view.textCursor().selectionStart(), 1);
    EXPECT_EQ(view.textCursor().selectionEnd(), 5);
    EXPECT_EQ(Letters(view), QStringLiteral("...bbb.bbbb..."));
}

TEST_F(SourceViewTest, ScanIsNeitherAnEditNorUndoable) {
    view.setText(QStringLiteral("<p class=x>text</p>"));
    ColorHTMLSource(view);

    // The scan alone leaves the document unmodified, and an undo afterwards does not remove the
    // colours.
    EXPECT_FALSE(view.document()->isModified());
    view.undo();
    EXPECT_EQ(Letters(view), QStringLiteral("bbbbbbbbbrb....bbbb"));

    // A scan over typed text keeps the view modified, and the view lays itself out again.
    Type(view, QStringLiteral("<b>"));
    ColorHTMLSource(view);
    EXPECT_TRUE(view.document()->isModified());
    // After a scan over typed text the document still has a layout of positive width.
    EXPECT_GT(view.document()->documentLayout()->documentSize().width(), 0);
}

TEST_F(SourceViewTest, NewTextStartsUncolouredWhateverTheCaretColour) {
    view.setText(QStringLiteral("<b>x</b>"));
    ColorHTMLSource(view);
    // The caret sits right after the blue "<b>", where typing would pick up blue, but setText must
    // still load the new text with no colours.
    view.setSelStart(3);

    view.setText(QStringLiteral("plain <i>"));

    EXPECT_EQ(Letters(view), QStringLiteral("........."));
}

TEST_F(SourceViewTest, ShiftEnterStartsAPlainLine) {
    Type(view, QStringLiteral("<p>"));
    // Shift with Return, carrying "\r" as its text, must insert a plain "\n".
    QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&view, &shiftEnter);
    EXPECT_EQ(view.text(), QStringLiteral("<p>\n"));
}

TEST_F(SourceViewTest, SavesTheBytesItLoadedAfterColouring) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each file must come back byte for byte after loading, a scan and saving, covering CR LF and
    // LF line ends, byte-order marks, bytes that are not UTF-8, a missing final line end and an
    // empty file.
    const Case cases[] = {
        {"CR LF and UTF-8", "<p class=x>caf\xC3\xA9\xC2\xA0\xE2\x82\xAC</p>\r\n<!-- c -->\r\n"},
        {"LF only", "<html>\n<body>\n</body>\n</html>\n"},
        {"byte-order mark", "\xEF\xBB\xBF<p>\xEF\xBB\xBFx</p>"},
        {"not UTF-8", "<p>caf\xE9 \x80\xFF</p>\r\n"},
        {"no line end at the end", "<p>a</p>\r\n<p>b</p>"},
        {"empty", ""},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        // Every case writes page.htm again and saves over the same copy.htm in one folder.
        const QString source = folder.write(QStringLiteral("page.htm"), c.bytes);
        const QString copy = folder.file(QStringLiteral("copy.htm"));
        ASSERT_TRUE(view.loadFile(source)) << c.name;
        ColorHTMLSource(view);
        const Result<void> saved = view.saveFile(copy);
        ASSERT_TRUE(saved) << c.name << ": " << saved.error().toStdString();
        EXPECT_EQ(TestFolder::read(copy), c.bytes) << c.name;
    }
}

TEST_F(SourceViewTest, SavesTypedTextWithTheFilesLineEnds) {
    TestFolder folder;
    const QString page = folder.write(QStringLiteral("page.htm"), "<p>\xC3\xA9</p>\r\n");
    ASSERT_TRUE(view.loadFile(page));
    // The caret goes to the end. "<!" becomes "<!--", then Enter and one non-ASCII character; the
    // save must use the file's CR LF line ends and its UTF-8 bytes.
    view.setSelStart(view.text().size());
    Type(view, QStringLiteral("<!"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&view, &enter);
    Type(view, QStringLiteral("\u20AC"));

    ASSERT_TRUE(view.saveFile(page));
    EXPECT_EQ(TestFolder::read(page), QByteArray("<p>\xC3\xA9</p>\r\n<!--\r\n\xE2\x82\xAC"));
}

TEST_F(SourceViewTest, ReportsFilesItCannotReadOrWrite) {
    view.setText(QStringLiteral("kept"));
    TestFolder folder;

    // A failed load returns false with a non-empty message and keeps the text already in the view.
    const Result<void> loaded = view.loadFile(folder.file(QStringLiteral("missing.htm")));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(loaded.error().isEmpty());
    EXPECT_EQ(view.text(), QStringLiteral("kept"));

    const Result<void> saved =
        view.saveFile(folder.file(QStringLiteral("no/such/folder/page.htm")));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.error().isEmpty());
}

} // namespace
} // namespace kestrova::test
