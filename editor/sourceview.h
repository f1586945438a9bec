#pragma once

#include "editing/htmlcolouring.h"
#include "editing/richtextbox.h"
#include "storage/result.h"

#include <climits>
#include <optional>
#include <QSizeF>
#include <QTextCharFormat>
#include <QTextEdit>
#include <utility>
#include <vector>

class QTextBlock;

namespace kestrova {

// The source view: the page's HTML as plain text in a monospace editor, coloured through the
// rich-text box operations. Every typed character goes through ColorTypedKey first, with the
// typing state this view owns. Files are read and written as plain text, byte for byte as far
// as the user left them: the colours are never saved.
//
// The colours live beside the document, one entry a character, and are handed to each line's
// layout as additional formats (as a syntax highlighter does), a line at the latest when it is
// drawn: colouring a page never splits the document's text into fragments nor lays out lines
// nobody looks at, and typing shifts the colours with the text.
class SourceView final : public QTextEdit, public RichTextBox {
    Q_OBJECT

public:
    explicit SourceView(QWidget* parent = nullptr);

    QString text() const override;
    void setText(const QString& text) override;
    int selStart() const override;
    void setSelStart(int offset) override;
    int selLength() const override;
    void setSelLength(int length) override;
    void setSelColor(int bgr) override;
    void setSelText(const QString& text) override;
    void setFocus() override;
    // While suspended, the selection moves of a scan stay off the screen and its colours show
    // when the suspension ends. Colouring is no edit: it stays out of the undo history and
    // leaves the document's modified flag as it was.
    void setRedrawSuspended(bool suspended) override;

    // Replaces the text with the file's contents. Fails with the reason when the file cannot be
    // read; the text is then left as it was.
    Result<void> loadFile(const QString& path);
    // Writes the text as plain text with the encoding, byte-order mark and line ends of the file
    // last loaded (UTF-8 and LF for a new text). Fails with the reason when it cannot.
    Result<void> saveFile(const QString& path) const;

    const HtmlTypingState& typingState() const { return m_typing; }

    // The colour of the character at `offset` as 0x00BBGGRR, or nothing when none was set.
    std::optional<int> colourAt(int offset) const;

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // How the loaded file spelled its text, so that saving gives the same bytes back.
    struct FileSpelling {
        bool latin1 = false; // the file was not valid UTF-8: one character per byte
        bool byteOrderMark = false;
        bool crlf = false;
    };

    // While a scan runs (redraw suspended) the selection is a pair of offsets and colours go
    // only into the colour table; the lines they touched get their formats when the scan ends.
    struct Scan {
        int anchor = 0;
        int position = 0;
        int paintedFrom = INT_MAX;
        int paintedTo = 0;
    };
    // A colour as 0x00BBGGRR and as the format a line's layout is given.
    struct PaletteEntry {
        int bgr = 0;
        QTextCharFormat format;
    };
    // The colour the next text inserted at `position` takes (a typed key's colour).
    struct NextInsert {
        int position = 0;
        quint8 colour = 0;
    };

    quint8 paletteIndex(int bgr);
    void paint(int from, int to, quint8 colour);
    void handColoursTo(const QTextBlock& block);
    void showColours(int from, int to);
    void markColoursStale(int from, int to);
    QTextBlock firstLineOnScreen() const;
    void followEdit(int position, int removed, int added);
    void colourInsertedText();
    quint8 inheritedColour(int position) const;
    int endOffset() const;
    // A hidden view lays nothing out; the layout comes back with its first paint once shown,
    // or with the next text, so that a text about to be replaced is not laid out for nothing.
    void holdLayout();
    void releaseLayout();

    HtmlTypingState m_typing;
    FileSpelling m_spelling;
    // One palette index a document position (each line's end included); 0 means no colour.
    std::vector<quint8> m_colours;
    // The colours in use; index 0 is no colour.
    std::vector<PaletteEntry> m_palette;
    std::optional<NextInsert> m_nextInsert;
    std::optional<Scan> m_scan;
    // The range of text put in other than by a typed key, to be coloured when the edit is done.
    std::optional<std::pair<int, int>> m_inserted;
    bool m_typingKey = false;
    bool m_replacingText = false;
    bool m_followingEdit = false;
    // The page size the document had before its layout was held back.
    std::optional<QSizeF> m_heldPageSize;
};

} // namespace kestrova
