/*
 * Reads and writes the texts of one-line, plain and rich text boxes, and the rows of tree widgets,
 * in their stored form. Multi-line boxes are turned to CR LF when read and back to LF when
 * written, while one-line edits pass through unchanged.
 */
#include "widgets/boxtext.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>

namespace kestrova {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Qt's editors break lines with LF alone; the stored texts use CR LF.
QString toCrLf(QString text) {
    // Collapsing CR LF to LF first keeps an existing CR LF from becoming CR CR LF, so "a\r\nb\nc"
    // becomes "a\r\nb\r\nc".
    return text.replace(kCrLf, QStringLiteral("\n")).replace(u'\n', kCrLf);
}

QString fromCrLf(QString text) {
    return text.replace(kCrLf, QStringLiteral("\n"));
}

} // namespace

QString BoxText(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return toCrLf(plain->toPlainText());
    // A rich editor is read as plain text, so its formatting is not stored.
    if (const auto* rich = qobject_cast<const QTextEdit*>(box))
        return toCrLf(rich->toPlainText());
    return {};
}

void SetBoxText(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(fromCrLf(text));
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->setPlainText(fromCrLf(text));
}

QList<QStringList> TreeRows(const QTreeWidget* list) {
    QList<QStringList> found;
    if (!list)
        return found;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        QStringList row;
        // std::max(1, …) reads at least column 0, so an item without columns still gives a
        // one-entry row.
        for (int column = 0; column < std::max(1, item->columnCount()); ++column)
            row.append(item->text(column));
        found.append(row);
    }
    return found;
}

void SetTreeRows(QTreeWidget* list, const QList<QStringList>& rows) {
    if (!list)
        return;
    // The old items are removed first, then all new rows are added in one call.
    list->clear();
    QList<QTreeWidgetItem*> items;
    for (const QStringList& row : rows)
        items.append(new QTreeWidgetItem(row));
    list->addTopLevelItems(items);
}

} // namespace kestrova
