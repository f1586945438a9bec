#pragma once

#include "editing/htmlcolouring.h"
#include "editing/richtextbox.h"

#include <optional>
#include <QSizeF>
#include <QTextEdit>
#include <vector>

namespace kestrova {

// The source view: the page's HTML as plain text in a monospace editor, coloured through the
// rich-text box operations. Every typed character goes through ColorTypedKey first, with the
// typing state this view owns. Files are read and written as plain text, byte for byte as far
// as the user left them: the colours are never saved.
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
    // While suspended, the colours set through the selection show when the suspension ends; they
    // stay out of the undo history (which a scan clears: the editor scans a text just
    // loaded) and leave the document's modified flag as it was.
    void setRedrawSuspended(bool suspended) override;

    // Replaces the text with the file's contents. Returns false with the reason in *error when
    // the file cannot be read; the text is then left as it was.
    bool loadFile(const QString& path, QString* error = nullptr);
    // Writes the text as plain text with the encoding, byte-order mark and line ends of the file
    // last loaded (UTF-8 and LF for a new text). Returns false with the reason in *error.
    bool saveFile(const QString& path, QString* error = nullptr) const;

    const HtmlTypingState& typingState() const { return m_typing; }

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // How the loaded file spelled its text, so that saving gives the same bytes back.
    struct FileSpelling {
        bool latin1 = false; // the file was not valid UTF-8: one character per byte
        bool byteOrderMark = false;
        bool crlf = false;
    };

    // While a scan runs (redraw suspended) the rich-text box operations act on a cursor of their
    // own inside one edit block, with the document's layout held back: colouring a page through
    // its selection, tag by tag, would otherwise lay out and scroll the view at every step.
    struct Scan {
        QTextCursor cursor;
        bool wasModified = false;
    };

    QTextCursor boxCursor() const;
    template <typename Edit> void editBoxCursor(Edit edit) {
        if (m_scan) {
            edit(m_scan->cursor);
        } else {
            QTextCursor cursor = textCursor();
            edit(cursor);
            setTextCursor(cursor);
        }
    }
    int endOffset() const;
    void updateLayoutHold();

    HtmlTypingState m_typing;
    FileSpelling m_spelling;
    std::optional<Scan> m_scan;
    // The page size the document had before its layout was held back.
    std::optional<QSizeF> m_heldPageSize;
};

} // namespace kestrova
