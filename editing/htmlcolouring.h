#pragma once

class QString;

namespace kestrova {

class RichTextBox;

// Colours of the source view, as 0x00BBGGRR values.
inline constexpr int kTagColour = 16711680;  // blue: a tag from "<" to ">"
inline constexpr int kValueColour = 255;     // red: an attribute value
inline constexpr int kCommentColour = 32768; // green: a comment
inline constexpr int kPlainTextColour = 0;   // black: text typed outside a tag

// What the last typed keys left open. One set lives as long as the source view that owns it:
// loading text, scanning, moving the caret and deleting leave it as it is.
struct HtmlTypingState {
    bool bInTag = false;     // a "<" was typed and its ">" not yet
    bool bInValue = false;   // a "=" was typed inside a tag: a value is being typed
    bool bInQuote = false;   // the value's opening double quote was typed, its closing one not yet
    bool bInComment = false; // "<!" was typed (and became "<!--"), its ">" not yet
};

// Colours the whole text of the box, then puts the caret at the start.
void ColorHTMLSource(RichTextBox& box);

// Colours tags and comments found from `start` (1-based; 0 means 1); no tag is started after
// `bound` (-1 means the end of the text). A "<" without a ">" after it, or a comment opener "<!-"
// without a "->" after it, ends the scan where it stands and leaves the selection as the scan
// left it.
void ColorHTMLRange(RichTextBox& box, int start, int bound);

// Colours one tag: blue from "<" to ">", its attribute values red. `tagText` runs from the "<" to
// the ">" inclusive, which stand at the 1-based positions `tagStart` and `tagEnd` of the text.
void ColorHTMLTag(RichTextBox& box, const QString& tagText, int tagStart, int tagEnd);

// Sets the colour the typed character `keyCode` will take and returns the code to insert; 0 drops
// the key. A "!" typed right after "<" turns that "<" into a green "<!--" and is itself dropped.
char32_t ColorTypedKey(RichTextBox& box, HtmlTypingState& state, char32_t keyCode);

} // namespace kestrova
