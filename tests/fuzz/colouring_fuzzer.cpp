// Colours any text as the source view does, whole and key by key, on a text box that checks every
// request of the colouring stays inside its text.

#include "editing/htmlcolouring.h"
#include "editing/richtextbox.h"
#include "tests/colouring/fakerichtextbox.h"
#include "tests/fuzz/fuzzsupport.h"

using namespace kestrova;
using fuzz::require;
using test::FakeRichTextBox;

namespace {

// The recording text box, with every request the colouring makes checked against its text.
class CheckingTextBox final : public RichTextBox {
public:
    explicit CheckingTextBox(const QString& text) : m_box(text) {}

    QString text() const override { return m_box.text(); }
    void setText(const QString& text) override { m_box.setText(text); }
    int selStart() const override { return m_box.selStart(); }
    void setSelStart(int offset) override {
        require(offset >= 0 && offset <= size(), "the caret stays inside the text");
        m_box.setSelStart(offset);
    }
    int selLength() const override { return m_box.selLength(); }
    void setSelLength(int length) override {
        require(length >= 0 && selStart() + length <= size(), "a selection stays inside the text");
        m_box.setSelLength(length);
    }
    void setSelColor(int bgr) override {
        require(bgr == kTagColour || bgr == kValueColour || bgr == kCommentColour ||
                    bgr == kPlainTextColour,
                "only the four colours of the source view are set");
        m_box.setSelColor(bgr);
    }
    void setSelText(const QString& text) override { m_box.setSelText(text); }
    void setFocus() override { m_box.setFocus(); }
    void setRedrawSuspended(bool suspended) override { m_box.setRedrawSuspended(suspended); }

    // One key as the source view's key press passes it through the typing rules.
    void type(HtmlTypingState& state, char32_t key) {
        m_box.type(QString::fromUcs4(&key, 1),
                   [this, &state](char32_t code) { return ColorTypedKey(*this, state, code); });
    }

    int size() const { return int(m_box.text().size()); }
    int colourAt(qsizetype i) const { return m_box.colours[size_t(i)]; }
    bool redrawSuspended() const { return m_box.redrawSuspended; }

private:
    FakeRichTextBox m_box;
};

// The maximal runs of characters whose colour satisfies `inRun`, as [first, last] pairs.
template <typename Predicate>
QList<std::pair<qsizetype, qsizetype>> runs(const CheckingTextBox& box, Predicate inRun) {
    QList<std::pair<qsizetype, qsizetype>> found;
    for (qsizetype i = 0; i < box.size(); ++i) {
        if (!inRun(box.colourAt(i)))
            continue;
        if (!found.isEmpty() && found.last().second == i - 1)
            found.last().second = i;
        else
            found.append({i, i});
    }
    return found;
}

void checkWholeText(const QString& text) {
    CheckingTextBox box(text);
    ColorHTMLSource(box);
    require(!box.redrawSuspended(), "the scan lets the view redraw again");
    require(box.selStart() == 0 && box.selLength() == 0, "the scan leaves the caret at the start");
    if (!text.contains(u'<'))
        require(runs(box, [](int c) { return c != FakeRichTextBox::kUncoloured; }).isEmpty(),
                "a text without tags keeps its colours");
    // Tags (blue, their values red) run from a "<" to a ">"; comments from "<!-" to "->".
    for (const auto& [first, last] :
         runs(box, [](int c) { return c == kTagColour || c == kValueColour; })) {
        require(text[first] == u'<' && text[last] == u'>', "a tag is coloured from < to >");
        require(box.colourAt(first) == kTagColour && box.colourAt(last) == kTagColour,
                "a tag's < and > are blue");
    }
    for (const auto& [first, last] : runs(box, [](int c) { return c == kCommentColour; }))
        require(QStringView(text).sliced(first).startsWith(u"<!-") &&
                    QStringView(text).first(last + 1).endsWith(u"->"),
                "a comment is coloured from <!- to ->");

    // A scan of part of the text, as far as it reaches, asks nothing outside it either.
    const int length = int(text.size());
    CheckingTextBox part(text);
    part.setSelStart(length / 3);
    ColorHTMLRange(part, length / 2, length / 2 + length / 4);
}

// Harness keys: U+0001 puts the caret at the start, U+0002 moves it back one character, U+0003
// selects the character after it; every other character is typed. The rules look back one
// character only, so the first keys show what a whole page would, without typing it all.
void checkTyping(const QString& keys) {
    constexpr qsizetype kKeysTyped = 1024;
    CheckingTextBox box({});
    HtmlTypingState state;
    QString expected;
    for (const char32_t key : keys.first(std::min(keys.size(), kKeysTyped)).toUcs4()) {
        if (key == 0) // the code of a dropped key: nothing to type
            continue;
        const int caret = box.selStart();
        if (key == 1 || key == 2 || key == 3) {
            box.setSelStart(key == 1 ? 0 : key == 2 ? std::max(caret - 1, 0) : caret);
            if (key == 3)
                box.setSelLength(std::min(1, box.size() - caret));
            continue;
        }
        // Typed over a selection, a character takes the colour the text box gives it.
        const bool overSelection = box.selLength() > 0;
        const bool opensComment = key == U'!' && caret > 0 && expected[caret - 1] == u'<';
        if (opensComment)
            expected.replace(caret - 1, 1, QStringLiteral("<!--"));
        else
            expected.replace(caret, box.selLength(), QString::fromUcs4(&key, 1));
        box.type(state, key);
        require(box.text() == expected, "typing changes the text only by <! becoming <!--");
        const int typed = box.selStart() - 1;
        if (opensComment)
            for (int i = typed - 3; i <= typed; ++i)
                require(box.colourAt(i) == kCommentColour, "a typed <!-- is green");
        else if (overSelection)
            continue;
        else if (key == U'<')
            require(box.colourAt(typed) == kTagColour, "a typed < is blue");
        else if (key == U'>')
            require(box.colourAt(typed) == kTagColour || box.colourAt(typed) == kCommentColour,
                    "a typed > is blue or green");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    checkWholeText(text);
    checkTyping(text);
    return 0;
}
