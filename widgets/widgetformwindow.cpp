#include "widgets/widgetformwindow.h"

#include <optional>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>

namespace kestrova {

namespace {

const char* const kLeftOut = "kestrovaLeftOut";
const QString kCrLf = QStringLiteral("\r\n");

std::optional<FormWindow::Kind> storableKind(const QWidget* widget) {
    if (widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_") ||
        widget->property(kLeftOut).toBool())
        return std::nullopt;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->echoMode() == QLineEdit::Normal ? FormWindow::Kind::TextBox
                                                     : FormWindow::Kind::MaskedBox;
    if (qobject_cast<const QPlainTextEdit*>(widget) ||
        (qobject_cast<const QTextEdit*>(widget) && !qobject_cast<const QTextBrowser*>(widget)))
        return FormWindow::Kind::TextBox;
    if (const auto* tree = qobject_cast<const QTreeWidget*>(widget);
        tree && tree->header()->isVisibleTo(tree))
        return FormWindow::Kind::ListView;
    return std::nullopt;
}

// Qt's editors break lines with LF alone; the stored texts use CR LF.
QString toCrLf(QString text) {
    return text.replace(kCrLf, QStringLiteral("\n")).replace(u'\n', kCrLf);
}

QString fromCrLf(QString text) {
    return text.replace(kCrLf, QStringLiteral("\n"));
}

} // namespace

WidgetFormWindow::WidgetFormWindow(QWidget* window) : m_window(window) {}

void WidgetFormWindow::leaveOut(QWidget* control) {
    control->setProperty(kLeftOut, true);
}

QList<FormWindow::Control> WidgetFormWindow::controls() const {
    QList<Control> found;
    if (!m_window)
        return found;
    // findChildren walks depth-first, each widget before its children.
    for (const QWidget* widget : m_window->findChildren<QWidget*>())
        if (const std::optional<Kind> kind = storableKind(widget))
            found.append({*kind, widget->objectName()});
    return found;
}

QWidget* WidgetFormWindow::control(const QString& name) const {
    if (!m_window)
        return nullptr;
    for (QWidget* widget : m_window->findChildren<QWidget*>(name))
        if (storableKind(widget))
            return widget;
    return nullptr;
}

QString WidgetFormWindow::text(const QString& name) const {
    QWidget* widget = control(name);
    if (const auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    if (const auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return toCrLf(plain->toPlainText());
    if (const auto* rich = qobject_cast<QTextEdit*>(widget))
        return toCrLf(rich->toPlainText());
    return {};
}

void WidgetFormWindow::setText(const QString& name, const QString& text) {
    QWidget* widget = control(name);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(fromCrLf(text));
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->setPlainText(fromCrLf(text));
}

QStringList WidgetFormWindow::headers(const QString& name) const {
    QStringList labels;
    if (const auto* tree = qobject_cast<QTreeWidget*>(control(name)))
        for (int column = 0; column < tree->columnCount(); ++column)
            labels.append(tree->headerItem()->text(column));
    return labels;
}

QList<FormWindow::Row> WidgetFormWindow::rows(const QString& name) const {
    QList<Row> found;
    const auto* tree = qobject_cast<QTreeWidget*>(control(name));
    if (!tree)
        return found;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        Row row;
        for (int column = 0; column < std::max(1, item->columnCount()); ++column)
            row.append(item->text(column));
        found.append(row);
    }
    return found;
}

void WidgetFormWindow::setRows(const QString& name, const QList<Row>& rows) {
    auto* tree = qobject_cast<QTreeWidget*>(control(name));
    if (!tree)
        return;
    tree->clear();
    QList<QTreeWidgetItem*> items;
    for (const Row& row : rows)
        items.append(new QTreeWidgetItem(row));
    tree->addTopLevelItems(items);
}

} // namespace kestrova
