#include "editor/sourceview.h"

#include "storage/atomicfile.h"

#include <algorithm>
#include <QColor>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <utility>

namespace kestrova {

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

QTextCharFormat colourFormat(int bgr) {
    QTextCharFormat format;
    format.setForeground(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    return format;
}

// A key that types one printable character (not a shortcut, not a movement or editing key).
bool typesCharacter(const QKeyEvent* event) {
    const QString typed = event->text();
    return !typed.isEmpty() && typed.toUcs4().size() == 1 && typed.front().isPrint();
}

} // namespace

SourceView::SourceView(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    // The colours are fixed, so the view keeps a light background whatever the desktop theme.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
}

QString SourceView::text() const {
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

void SourceView::setText(const QString& text) {
    updateLayoutHold();
    // A new text starts black: setPlainText would otherwise pour the caret's colour over it.
    setCurrentCharFormat(QTextCharFormat());
    setPlainText(text);
}

int SourceView::selStart() const {
    return boxCursor().selectionStart();
}

void SourceView::setSelStart(int offset) {
    editBoxCursor(
        [&](QTextCursor& cursor) { cursor.setPosition(std::clamp(offset, 0, endOffset())); });
}

int SourceView::selLength() const {
    const QTextCursor cursor = boxCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void SourceView::setSelLength(int length) {
    editBoxCursor([&](QTextCursor& cursor) {
        const int start = cursor.selectionStart();
        cursor.setPosition(start);
        cursor.setPosition(std::clamp(start + length, start, endOffset()), QTextCursor::KeepAnchor);
    });
}

void SourceView::setSelColor(int bgr) {
    // With nothing selected this sets the colour the next typed character takes.
    editBoxCursor([&](QTextCursor& cursor) { cursor.mergeCharFormat(colourFormat(bgr)); });
}

void SourceView::setSelText(const QString& text) {
    editBoxCursor([&](QTextCursor& cursor) { cursor.insertText(text); });
}

void SourceView::setFocus() {
    QWidget::setFocus();
}

void SourceView::setRedrawSuspended(bool suspended) {
    if (suspended == m_scan.has_value())
        return;
    QTextDocument* page = document();
    if (suspended) {
        m_scan = Scan{.cursor = textCursor(), .wasModified = page->isModified()};
        page->setUndoRedoEnabled(false);
        updateLayoutHold();
        m_scan->cursor.beginEditBlock();
        return;
    }
    m_scan->cursor.endEditBlock();
    const Scan scan = *std::exchange(m_scan, std::nullopt);
    // Releasing the layout lays the document out afresh, step by step as after a load.
    updateLayoutHold();
    page->setUndoRedoEnabled(true);
    page->setModified(scan.wasModified);
    setTextCursor(scan.cursor);
}

// A null page size keeps the document from laying out: during a scan, after each colour change,
// and while the view is hidden behind another tab, where a long page would otherwise take the
// window's time from the view the user looks at.
void SourceView::updateLayoutHold() {
    const bool hold = m_scan.has_value() || !isVisible();
    QTextDocument* page = document();
    if (hold && !m_heldPageSize) {
        m_heldPageSize = page->pageSize();
        page->setPageSize(QSizeF(0, 0));
    } else if (!hold && m_heldPageSize) {
        // A resize on showing may already have given the page its new size.
        const QSizeF held = *std::exchange(m_heldPageSize, std::nullopt);
        if (page->pageSize().isNull())
            page->setPageSize(held);
    }
}

void SourceView::showEvent(QShowEvent* event) {
    updateLayoutHold();
    QTextEdit::showEvent(event);
}

void SourceView::hideEvent(QHideEvent* event) {
    QTextEdit::hideEvent(event);
    updateLayoutHold();
}

QTextCursor SourceView::boxCursor() const {
    return m_scan ? m_scan->cursor : textCursor();
}

int SourceView::endOffset() const {
    return document()->characterCount() - 1;
}

bool SourceView::loadFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();

    FileSpelling spelling;
    spelling.byteOrderMark = bytes.startsWith(kByteOrderMark);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString content = utf8(QByteArrayView(bytes).sliced(spelling.byteOrderMark ? 3 : 0));
    if (utf8.hasError()) {
        spelling = FileSpelling{.latin1 = true};
        content = QString::fromLatin1(bytes);
    }
    spelling.crlf = content.contains(QLatin1String("\r\n"));
    if (spelling.crlf)
        content.replace(QLatin1String("\r\n"), QLatin1String("\n"));

    setText(content);
    m_spelling = spelling;
    return true;
}

bool SourceView::saveFile(const QString& path, QString* error) const {
    QString content = text();
    if (m_spelling.crlf)
        content.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const bool fitsLatin1 = std::all_of(content.cbegin(), content.cend(),
                                        [](QChar ch) { return ch.unicode() <= 0xFF; });
    QByteArray bytes;
    if (m_spelling.latin1 && fitsLatin1) {
        bytes = content.toLatin1();
    } else {
        bytes = content.toUtf8();
        if (m_spelling.byteOrderMark)
            bytes.prepend(kByteOrderMark);
    }

    return WriteFileAtomically(path, bytes, error);
}

void SourceView::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    // Pasted or dropped text comes in plain and is coloured by the rules for the whole page, from
    // the tag it lands in (if any) to the last tag it reaches.
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.insertText(source->text(), QTextCharFormat());
    setTextCursor(cursor);
    const QString all = text();
    const qsizetype opener = all.lastIndexOf(u'<', start - 1);
    const bool inTag = opener >= 0 && all.indexOf(u'>', opener) >= start;
    ColorHTMLRange(*this, int(inTag ? opener : start) + 1, cursor.position());
}

void SourceView::keyPressEvent(QKeyEvent* event) {
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (newLine && event->modifiers() & Qt::ShiftModifier) {
        // Shift+Enter would put a line separator into the page; the source takes a plain line end.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text());
        QTextEdit::keyPressEvent(&plain);
        return;
    }
    if (!typesCharacter(event)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const char32_t typed = event->text().toUcs4().front();
    const char32_t insert = ColorTypedKey(*this, m_typing, typed);
    if (insert == typed)
        QTextEdit::keyPressEvent(event);
    else if (insert != 0)
        insertPlainText(QString::fromUcs4(&insert, 1));
}

} // namespace kestrova
