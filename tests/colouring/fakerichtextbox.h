#pragma once

#include "editing/richtextbox.h"

#include <optional>
#include <QList>
#include <QString>
#include <vector>

namespace kestrova::test {

// A rich-text box without a window that records the colour of every character, so that the
// colouring rules can be checked letter by letter. It behaves as the source view does: a typed
// character takes the colour last set at the caret, or else the colour of the character before.
class FakeRichTextBox final : public RichTextBox {
public:
    static constexpr int kUncoloured = -1;

    explicit FakeRichTextBox(const QString& text = {}) { setText(text); }

    QString text() const override { return m_text; }
    void setText(const QString& text) override;
    int selStart() const override { return m_start; }
    void setSelStart(int offset) override;
    int selLength() const override { return m_length; }
    void setSelLength(int length) override;
    void setSelColor(int bgr) override;
    void setSelText(const QString& text) override;
    void setFocus() override { ++focusCalls; }
    void setRedrawSuspended(bool suspended) override;

    // Types each character through the given key-press rules, as the source view does.
    template <typename Rules> void type(const QString& keys, Rules rules) {
        for (const char32_t key : keys.toUcs4())
            if (const char32_t insert = rules(key))
                insertTyped(QString::fromUcs4(&insert, 1));
    }

    std::vector<int> colours;
    int focusCalls = 0;
    bool redrawSuspended = false;
    bool everSuspended = false;

private:
    void replaceSelection(const QString& text, int colour);
    void insertTyped(const QString& text);
    int colourBeforeCaret() const;

    QString m_text;
    int m_start = 0;
    int m_length = 0;
    std::optional<int> m_caretColour;
};

// One letter per character: b blue, r red, g green, k black, "." never coloured, "?" any other
// colour; a line end stays a line end.
QString ColourLetters(const QString& text, const std::vector<int>& colours);

} // namespace kestrova::test
