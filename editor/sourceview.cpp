#include "editor/sourceview.h"

#include "storage/atomicfile.h"

#include <algorithm>
#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>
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

    m_palette.push_back({.bgr = -1, .format = {}});
    m_colours.assign(size_t(document()->characterCount()), 0);
    connect(document(), &QTextDocument::contentsChange, this, &SourceView::followEdit);
    connect(document(), &QTextDocument::contentsChanged, this, &SourceView::colourInsertedText);
}

QString SourceView::text() const {
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

void SourceView::setText(const QString& text) {
    if (!isVisible())
        holdLayout();
    const QScopedValueRollback replacing(m_replacingText, true);
    setPlainText(text);
    // A new text starts without colours, whatever the caret's colour was.
    m_nextInsert.reset();
    m_inserted.reset();
    m_colours.assign(size_t(document()->characterCount()), 0);
    if (isVisible())
        releaseLayout();
}

int SourceView::selStart() const {
    if (m_scan)
        return std::min(m_scan->anchor, m_scan->position);
    return textCursor().selectionStart();
}

void SourceView::setSelStart(int offset) {
    offset = std::clamp(offset, 0, endOffset());
    if (m_scan) {
        m_scan->anchor = m_scan->position = offset;
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(offset);
    setTextCursor(cursor);
}

int SourceView::selLength() const {
    if (m_scan)
        return std::abs(m_scan->position - m_scan->anchor);
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void SourceView::setSelLength(int length) {
    const int start = selStart();
    const int end = std::clamp(start + length, start, endOffset());
    if (m_scan) {
        m_scan->anchor = start;
        m_scan->position = end;
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void SourceView::setSelColor(int bgr) {
    const int start = selStart();
    const int end = start + selLength();
    const quint8 colour = paletteIndex(bgr);
    // Text typed or put in place of the selection next takes the colour too.
    m_nextInsert = NextInsert{.position = start, .colour = colour};
    if (start == end)
        return;
    paint(start, end, colour);
    if (m_scan) {
        m_scan->paintedFrom = std::min(m_scan->paintedFrom, start);
        m_scan->paintedTo = std::max(m_scan->paintedTo, end);
        return;
    }
    showColours(start, end);
}

void SourceView::setSelText(const QString& text) {
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

void SourceView::setFocus() {
    QWidget::setFocus();
}

void SourceView::setRedrawSuspended(bool suspended) {
    if (suspended == m_scan.has_value())
        return;
    if (suspended) {
        const QTextCursor cursor = textCursor();
        m_scan = Scan{.anchor = cursor.anchor(), .position = cursor.position()};
        return;
    }
    const Scan scan = *std::exchange(m_scan, std::nullopt);
    if (scan.paintedFrom < scan.paintedTo)
        markColoursStale(scan.paintedFrom, scan.paintedTo);
    QTextCursor cursor = textCursor();
    cursor.setPosition(scan.anchor);
    cursor.setPosition(scan.position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

std::optional<int> SourceView::colourAt(int offset) const {
    if (offset < 0 || size_t(offset) >= m_colours.size() || m_colours[size_t(offset)] == 0)
        return std::nullopt;
    return m_palette[m_colours[size_t(offset)]].bgr;
}

quint8 SourceView::paletteIndex(int bgr) {
    const auto known = std::find_if(m_palette.begin() + 1, m_palette.end(),
                                    [bgr](const PaletteEntry& entry) { return entry.bgr == bgr; });
    if (known != m_palette.end())
        return quint8(known - m_palette.begin());
    // The colouring rules use four colours; a table that ever filled up reuses its last entry.
    if (m_palette.size() > 255)
        return quint8(255);
    m_palette.push_back({.bgr = bgr, .format = colourFormat(bgr)});
    return quint8(m_palette.size() - 1);
}

void SourceView::paint(int from, int to, quint8 colour) {
    std::fill(m_colours.begin() + from, m_colours.begin() + to, colour);
}

// A line whose layout holds its colours; other lines get theirs before they are drawn.
constexpr int kColoursShown = 1;

void SourceView::handColoursTo(const QTextBlock& block) {
    const int start = block.position();
    const int length = block.length() - 1;
    QList<QTextLayout::FormatRange> ranges;
    for (int at = 0; at < length;) {
        const quint8 colour = m_colours[size_t(start + at)];
        int end = at + 1;
        while (end < length && m_colours[size_t(start + end)] == colour)
            ++end;
        if (colour != 0)
            ranges.append({at, end - at, m_palette[colour].format});
        at = end;
    }
    QTextLayout* layout = block.layout();
    if (!ranges.isEmpty() || !layout->formats().isEmpty())
        layout->setFormats(ranges);
    QTextBlock(block).setUserState(kColoursShown);
}

// Hands the colours of every line that [from, to) touches to the line's layout.
void SourceView::showColours(int from, int to) {
    QTextDocument* page = document();
    for (QTextBlock block = page->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next())
        handColoursTo(block);
    // New formats only mark their lines for the next report of a change: lay them out now, or
    // the next edit would be reported as reaching over all of them. Inside such a report the
    // document lays out the lines itself.
    if (!m_followingEdit)
        page->markContentsDirty(from, to - from);
}

// Lines get new colours when they are next drawn: a scan of a long page costs no second layout
// of lines nobody looks at, and colours alone never move a line.
void SourceView::markColoursStale(int from, int to) {
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next())
        block.setUserState(-1);
    viewport()->update();
}

void SourceView::paintEvent(QPaintEvent* event) {
    releaseLayout();
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const int bottom = verticalScrollBar()->value() + viewport()->height();
    int staleFrom = -1;
    int staleTo = -1;
    for (QTextBlock block = firstLineOnScreen();
         block.isValid() && layout->blockBoundingRect(block).top() <= bottom;
         block = block.next()) {
        if (block.userState() == kColoursShown)
            continue;
        handColoursTo(block);
        if (staleFrom < 0)
            staleFrom = block.position();
        staleTo = block.position() + block.length();
    }
    if (staleFrom >= 0)
        document()->markContentsDirty(staleFrom, staleTo - staleFrom);
    QTextEdit::paintEvent(event);
}

// Lines do not wrap, so no line is less than a line of the view's font high: the line at the
// scrolled-to height is at or above the one that many lines down, and no layout past the screen
// is needed to find it.
QTextBlock SourceView::firstLineOnScreen() const {
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const int top = verticalScrollBar()->value();
    const int lines = top / std::max(fontMetrics().lineSpacing(), 1);
    QTextBlock block = document()->findBlockByNumber(std::min(lines, document()->blockCount() - 1));
    while (block.previous().isValid() && layout->blockBoundingRect(block).top() > top)
        block = block.previous();
    return block;
}

// Moves the colours with an edit of the text: removed characters take theirs along. A typed key
// takes the colour set for it or, as a text cursor's format would, the colour of the character
// before it; other inserted text is coloured once the edit is complete.
void SourceView::followEdit(int position, int removed, int added) {
    if (m_replacingText)
        return;
    const QScopedValueRollback following(m_followingEdit, true);
    const size_t at = size_t(std::clamp(position, 0, int(m_colours.size())));
    quint8 colour = 0;
    if (m_typingKey)
        colour = m_nextInsert && m_nextInsert->position == position ? m_nextInsert->colour
                                                                    : inheritedColour(position);
    else if (added > 0)
        m_inserted = m_inserted ? std::pair(std::min(m_inserted->first, position),
                                            std::max(m_inserted->second, position + added))
                                : std::pair(position, position + added);
    m_nextInsert.reset();
    m_colours.erase(m_colours.begin() + at,
                    m_colours.begin() + std::min(at + size_t(removed), m_colours.size()));
    m_colours.insert(m_colours.begin() + at, size_t(added), colour);
    // A change the document reports differently from what it did must not leave the table out
    // of step with the text: the part it cannot place stays uncoloured.
    m_colours.resize(size_t(document()->characterCount()), 0);
    showColours(position, position + added);
}

quint8 SourceView::inheritedColour(int position) const {
    const QTextBlock block = document()->findBlock(position);
    // At the start of a line a cursor takes the format of the line's first character.
    const int from = position == block.position() && position + 1 < int(m_colours.size())
                         ? position
                         : position - 1;
    return from < 0 || size_t(from) >= m_colours.size() ? 0 : m_colours[size_t(from)];
}

// A null page size keeps the document from laying out while the view is hidden behind another
// tab, where a long page would otherwise take the window's time from the view the user looks at.
void SourceView::holdLayout() {
    if (m_heldPageSize)
        return;
    m_heldPageSize = document()->pageSize();
    document()->setPageSize(QSizeF(0, 0));
}

void SourceView::releaseLayout() {
    if (!m_heldPageSize)
        return;
    // A resize on showing may already have given the page its new size.
    const QSizeF held = *std::exchange(m_heldPageSize, std::nullopt);
    if (document()->pageSize().isNull())
        document()->setPageSize(held);
}

void SourceView::hideEvent(QHideEvent* event) {
    QTextEdit::hideEvent(event);
    holdLayout();
}

int SourceView::endOffset() const {
    return document()->characterCount() - 1;
}

Result<void> SourceView::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{file.errorString()};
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
    return {};
}

Result<void> SourceView::saveFile(const QString& path) const {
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

    return WriteFileAtomically(path, bytes);
}

void SourceView::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    // Pasted or dropped text comes in plain; like any text not typed key by key, it is coloured
    // by the rules for the whole page.
    QTextCursor cursor = textCursor();
    cursor.insertText(source->text());
    setTextCursor(cursor);
}

// Text put in other than by a typed key (pasted, dropped, brought back by undo) is coloured by the
// rules for the whole page, from the tag it lands in (if any) to the last tag it reaches. The
// caret stays where the edit left it.
void SourceView::colourInsertedText() {
    if (!m_inserted || m_scan)
        return;
    const auto [start, end] = *std::exchange(m_inserted, std::nullopt);
    const QString all = text();
    const qsizetype opener = all.lastIndexOf(u'<', start - 1);
    const bool inTag = opener >= 0 && all.indexOf(u'>', opener) >= start;
    const QTextCursor caret = textCursor();
    ColorHTMLRange(*this, int(inTag ? opener : start) + 1, end);
    setTextCursor(caret);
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
    const QScopedValueRollback typing(m_typingKey, true);
    const char32_t typed = event->text().toUcs4().front();
    const char32_t insert = ColorTypedKey(*this, m_typing, typed);
    if (insert == typed)
        QTextEdit::keyPressEvent(event);
    else if (insert != 0)
        insertPlainText(QString::fromUcs4(&insert, 1));
    m_nextInsert.reset();
}

} // namespace kestrova
