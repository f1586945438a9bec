#pragma once

#include <QString>

namespace kestrova {

// What the source colouring needs of the source view: the operations of a rich-text box. Offsets
// are 0-based character offsets; colours are 0x00BBGGRR integers (red in the low byte).
class RichTextBox {
public:
    virtual ~RichTextBox() = default;

    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual int selStart() const = 0;
    // Writing the start empties the selection.
    virtual void setSelStart(int offset) = 0;
    virtual int selLength() const = 0;
    virtual void setSelLength(int length) = 0;
    // The colour of the selection, or of the next typed character when nothing is selected.
    virtual void setSelColor(int bgr) = 0;
    // Replaces the selection; the caret ends after the new text.
    virtual void setSelText(const QString& text) = 0;
    virtual void setFocus() = 0;
    // Keeps the view from showing the selection moves of a whole-text scan while true.
    virtual void setRedrawSuspended(bool suspended) = 0;
};

} // namespace kestrova
