/*
 * Implements the windowless box as a text, a parallel vector holding one colour per character, a
 * selection given as start and length, and an optional colour waiting at the caret. Scans colour
 * characters by selecting them and calling setSelColor. Typed keys go through insertTyped, which
 * uses the waiting caret colour or else the colour of the character before the caret, and keeps
 * that colour for the next key. Setting text, moving the caret and setSelText all drop the waiting
 * colour.
 */
#include "tests/colouring/fakerichtextbox.h"

#include "editing/htmlcolouring.h"

#include <algorithm>

namespace kestrova::test {

void FakeRichTextBox::setText(const QString& text) {
    m_text = text;
    // Every character starts as kUncoloured, which ColourLetters shows as ".".
    colours.assign(size_t(text.size()), kUncoloured);
    m_start = 0;
    m_length = 0;
    m_caretColour.reset();
}

void FakeRichTextBox::setSelStart(int offset) {
    // The start is clamped to 0..size, and the length is reset so the selection can never reach
    // past the end.
    m_start = std::clamp(offset, 0, int(m_text.size()));
    m_length = 0;
    m_caretColour.reset();
}

void FakeRichTextBox::setSelLength(int length) {
    // Keeps start plus length inside the text: with 5 characters and the start at 3, a requested
    // length of 4 becomes 2, and a negative length becomes 0.
    m_length = std::clamp(length, 0, int(m_text.size()) - m_start);
}

void FakeRichTextBox::setSelColor(int bgr) {
    // With nothing selected, the colour is only remembered for the next typed character; no
    // existing character changes.
    if (m_length == 0)
        m_caretColour = bgr;
    else
        std::fill_n(colours.begin() + m_start, m_length, bgr);
}

void FakeRichTextBox::setSelText(const QString& text) {
    // Replacement text takes the colour of the first selected character, or with an empty
    // selection the colour of the character before the caret.
    const int colour = m_length > 0 ? colours[size_t(m_start)] : colourBeforeCaret();
    replaceSelection(text, colour);
    m_caretColour.reset();
}

void FakeRichTextBox::setRedrawSuspended(bool suspended) {
    redrawSuspended = suspended;
    everSuspended = everSuspended || suspended;
}

void FakeRichTextBox::insertTyped(const QString& text) {
    // After setSelColor(red) with an empty selection, a typed "x" is red, and because the colour
    // is stored again the next key is red too.
    const int colour = m_caretColour.value_or(colourBeforeCaret());
    replaceSelection(text, colour);
    m_caretColour = colour;
}

void FakeRichTextBox::replaceSelection(const QString& text, int colour) {
    m_text.replace(m_start, m_length, text);
    // Erasing and then inserting the same counts keeps colours exactly as long as m_text.
    colours.erase(colours.begin() + m_start, colours.begin() + m_start + m_length);
    colours.insert(colours.begin() + m_start, size_t(text.size()), colour);
    m_start += int(text.size());
    m_length = 0;
}

int FakeRichTextBox::colourBeforeCaret() const {
    return m_start > 0 ? colours[size_t(m_start - 1)] : kUncoloured;
}

QString ColourLetters(const QString& text, const std::vector<int>& colours) {
    QString letters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            letters += u'\n';
            continue;
        }
        // Line ends were handled above, so their recorded colour never affects the letters.
        switch (colours[size_t(i)]) {
        case kTagColour:
            letters += u'b';
            break;
        case kValueColour:
            letters += u'r';
            break;
        case kCommentColour:
            letters += u'g';
            break;
        case kPlainTextColour:
            letters += u'k';
            break;
        case FakeRichTextBox::kUncoloured:
            letters += u'.';
            break;
        default:
            letters += u'?';
            break;
        }
    }
    return letters;
}

} // namespace kestrova::test
