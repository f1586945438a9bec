/*
 * Exposes a live Qt window as a FormWindow. Both controls() and control() walk the window's
 * descendants through storableKind, so a widget is listed, and reachable by name, only when three
 * things hold: it has a name that does not begin with "qt_", it carries no leave-out mark, and it
 * is a line edit, an editable text box or a tree with a visible header. Text and rows are read and
 * written by name: control() finds the widget, then the BoxText and tree-row helpers do the work,
 * and a name with no storable widget hands them a null pointer. The window is held through
 * QPointer, so once it is destroyed there are no controls.
 */
#include "widgets/widgetformwindow.h"

#include "widgets/boxtext.h"

#include <optional>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>

namespace kestrova {

namespace {

// Dynamic property names set on the widgets themselves, so each mark travels with its widget and
// this class keeps no table of its own.
const char* const kLeftOut = "kestrovaLeftOut";
const char* const kKeptHeaders = "kestrovaKeptHeaders";

// The name and leave-out checks come first, so an unnamed or excluded widget is dropped whatever
// its type.
std::optional<FormWindow::Kind> storableKind(const QWidget* widget) {
    if (widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_") ||
        widget->property(kLeftOut).toBool())
        return std::nullopt;
    // A line edit with any echo mode other than Normal counts as masked.
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->echoMode() == QLineEdit::Normal ? FormWindow::Kind::TextBox
                                                     : FormWindow::Kind::MaskedBox;
    // QTextBrowser derives from QTextEdit, so it has to be ruled out here; otherwise every browser
    // would be stored as a text box.
    if (qobject_cast<const QPlainTextEdit*>(widget) ||
        (qobject_cast<const QTextEdit*>(widget) && !qobject_cast<const QTextBrowser*>(widget)))
        return FormWindow::Kind::TextBox;
    // isVisibleTo asks about the header relative to the tree, so a list in a window not yet shown
    // still counts. A tree whose header is hidden is not a list view.
    if (const auto* tree = qobject_cast<const QTreeWidget*>(widget);
        tree && tree->header()->isVisibleTo(tree))
        return FormWindow::Kind::ListView;
    return std::nullopt;
}

} // namespace

WidgetFormWindow::WidgetFormWindow(QWidget* window) : m_window(window) {}

void WidgetFormWindow::leaveOut(QWidget* control) {
    control->setProperty(kLeftOut, true);
}

void WidgetFormWindow::keepHeaders(QTreeWidget* list, const QStringList& headers) {
    list->setProperty(kKeptHeaders, headers);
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
    // findChildren with a name may return several widgets. The first storable one wins, so an
    // earlier same-named widget of another kind does not shadow it.
    for (QWidget* widget : m_window->findChildren<QWidget*>(name))
        if (storableKind(widget))
            return widget;
    return nullptr;
}

QString WidgetFormWindow::text(const QString& name) const {
    return BoxText(control(name));
}

void WidgetFormWindow::setText(const QString& name, const QString& text) {
    SetBoxText(control(name), text);
}

QStringList WidgetFormWindow::headers(const QString& name) const {
    QStringList labels;
    const auto* tree = qobject_cast<QTreeWidget*>(control(name));
    if (!tree)
        return labels;
    // Headers set with keepHeaders take priority over the labels the list shows.
    if (const QVariant kept = tree->property(kKeptHeaders); kept.isValid())
        return kept.toStringList();
    // Otherwise the labels are read from the header item, one per column, in column order.
    for (int column = 0; column < tree->columnCount(); ++column)
        labels.append(tree->headerItem()->text(column));
    return labels;
}

QList<FormWindow::Row> WidgetFormWindow::rows(const QString& name) const {
    return TreeRows(qobject_cast<const QTreeWidget*>(control(name)));
}

void WidgetFormWindow::setRows(const QString& name, const QList<Row>& rows) {
    SetTreeRows(qobject_cast<QTreeWidget*>(control(name)), rows);
}

} // namespace kestrova
