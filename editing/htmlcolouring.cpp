#include "editing/htmlcolouring.h"

#include "editing/richtextbox.h"

#include <algorithm>
#include <QString>
#include <QStringView>

namespace kestrova {

namespace {

// Colours `length` characters from the 0-based `offset`; an empty run colours nothing.
void colourRun(RichTextBox& box, qsizetype offset, qsizetype length, int bgr) {
    if (length <= 0)
        return;
    box.setSelStart(int(offset));
    box.setSelLength(int(length));
    box.setSelColor(bgr);
}

// The loop of the whole-text scan over 1-based positions. Returns false when it had to stop at a
// "<" without its ">" or a comment without its closer.
bool colourTagsFrom(RichTextBox& box, const QString& text, int start, int bound) {
    qsizetype next = start;
    do {
        const qsizetype lt = text.indexOf(u'<', next - 1) + 1;
        if (lt == 0)
            return true;
        const qsizetype gt = text.indexOf(u'>', lt - 1) + 1;
        if (gt == 0)
            return false;
        const QStringView tag = QStringView(text).sliced(lt - 1, gt - lt + 1);
        if (tag.startsWith(u"<!-")) {
            // A comment runs to the first "->" after its "<", past any ">" inside it.
            const qsizetype closer = text.indexOf(u"->", lt - 1) + 1;
            if (closer == 0)
                return false;
            const qsizetype end = closer + 1;
            colourRun(box, lt - 1, end - lt + 1, kCommentColour);
            next = end;
        } else {
            ColorHTMLTag(box, tag.toString(), int(lt), int(gt));
            next = gt;
        }
    } while (next < bound);
    return true;
}

} // namespace

void ColorHTMLSource(RichTextBox& box) {
    ColorHTMLRange(box, 1, -1);
    box.setSelStart(0);
}

void ColorHTMLRange(RichTextBox& box, int start, int bound) {
    const int savedStart = box.selStart();
    const int savedLength = box.selLength();
    const QString text = box.text();
    if (bound == -1)
        bound = int(text.size());
    start = std::max(start, 1);

    box.setRedrawSuspended(true);
    const bool completed = colourTagsFrom(box, text, start, bound);
    if (completed) {
        box.setSelStart(savedStart);
        box.setSelLength(savedLength);
    }
    // Released even when the scan stopped early: a view left suspended would never show the
    // caret or the colours again.
    box.setRedrawSuspended(false);
    if (completed)
        box.setFocus();
}

void ColorHTMLTag(RichTextBox& box, const QString& tagText, int tagStart, int tagEnd) {
    QStringView rest = tagText;
    bool first = true;
    while (!rest.isEmpty()) {
        const qsizetype eq = rest.indexOf(u'=');
        if (eq < 0 && first) {
            colourRun(box, tagStart - 1, tagEnd - tagStart + 1, kTagColour);
            return;
        }
        if (eq >= 0 && rest.startsWith(u'<')) {
            colourRun(box, tagStart - 1, tagEnd - tagStart + 1, kTagColour);
            rest = rest.sliced(eq + 1);
        }

        // A value runs to its first blank (the blank included) or, when it holds a double quote,
        // to the next double quote.
        QStringView value = rest.first(rest.indexOf(u' ') + 1);
        if (value.contains(u'"')) {
            const qsizetype quote = rest.indexOf(u'"', 1);
            if (quote >= 0)
                value = rest.first(quote + 1);
        }
        // `rest` always ends with the tag's ">", so its first character lies this far into the
        // text.
        const qsizetype valueStart = tagEnd - rest.size();
        colourRun(box, valueStart, value.size(), kValueColour);
        rest = rest.sliced(value.size());

        const qsizetype nextEq = rest.indexOf(u'=');
        if (nextEq < 0) {
            // The last value runs to the ">" when no blank ended it. Trailing words after a
            // blank-ended value ("checked", the "/" of "<img ... />") are names and stay blue.
            if (value.isEmpty())
                colourRun(box, valueStart, rest.size() - 1, kValueColour);
            return;
        }
        rest = rest.sliced(nextEq + 1);
        first = false;
    }
}

char32_t ColorTypedKey(RichTextBox& box, HtmlTypingState& state, char32_t keyCode) {
    if (!state.bInTag && !state.bInValue && !state.bInComment)
        box.setSelColor(kPlainTextColour);
    if (state.bInTag && (state.bInValue || state.bInQuote))
        box.setSelColor(kValueColour);
    if (keyCode == U'<') {
        box.setSelColor(kTagColour);
        state.bInTag = true;
    }
    if (keyCode == U'=' && state.bInTag)
        state.bInValue = true;
    if (keyCode == U'"') {
        if (state.bInQuote && state.bInValue) {
            state.bInQuote = false;
            state.bInValue = false;
        } else if (!state.bInQuote && state.bInValue) {
            state.bInQuote = true;
        }
    }
    if (keyCode == U' ' && !state.bInQuote && state.bInTag) {
        box.setSelColor(kTagColour);
        state.bInValue = false;
    }
    if (keyCode == U'!') {
        const int caret = box.selStart();
        const QString text = box.text();
        if (caret > 0 && caret <= text.size() && text.at(caret - 1) == u'<') {
            box.setSelStart(caret - 1);
            box.setSelLength(1);
            box.setSelColor(kCommentColour);
            box.setSelText(QStringLiteral("<!--"));
            state.bInTag = false;
            state.bInValue = false;
            state.bInComment = true;
            return 0;
        }
    }
    if (keyCode == U'>') {
        box.setSelColor(state.bInComment ? kCommentColour : kTagColour);
        state.bInTag = false;
        state.bInComment = false;
        // A ">" also closes a value left open, so the text after <p align=center> is black.
        state.bInValue = false;
        state.bInQuote = false;
    }
    return keyCode;
}

} // namespace kestrova
