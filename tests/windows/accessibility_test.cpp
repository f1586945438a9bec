// What a screen reader finds in every window and dialog: each control a user can reach or work
// (buttons, boxes, lists, tabs, toolbars and their buttons) is in the accessibility tree with a
// name, and the editor's two toolbars are there with every command.

#include "editor/formattoolbar.h"
#include "editor/frmmain.h"
#include "tests/windows/everywindow.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QWebEngineView>

namespace kestrova::test {
namespace {

// The roles of what a user works: each needs a name a screen reader can say.
bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::ToolBar:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// Says nothing of what a control is. A browser view is the page it shows, which its children
// tell.
bool isVague(QAccessibleInterface* node) {
    const QAccessible::Role role = node->role();
    return !qobject_cast<QWebEngineView*>(node->object()) &&
           (role == QAccessible::Client || role == QAccessible::Grouping ||
            role == QAccessible::Pane || role == QAccessible::NoRole);
}

bool hasName(QAccessibleInterface* node) {
    return !node->text(QAccessible::Name).trimmed().isEmpty();
}

// The widget this one does the typing or the focus for (a spin box's or a combo box's box, a
// browser view's page, a tab widget's bar), or null.
QWidget* owner(const QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    if (!parent)
        return nullptr;
    const auto* combo = qobject_cast<const QComboBox*>(parent);
    return parent->focusProxy() == widget || (combo && combo->lineEdit() == widget) ? parent
                                                                                    : nullptr;
}

// A focusable widget that only holds the focusable widgets in it (a box of dialog buttons).
bool onlyHoldsControls(const QWidget* widget) {
    if (widget->focusProxy())
        return true;
    for (const QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && (child->focusPolicy() & Qt::TabFocus))
            return true;
    return false;
}

QString describe(QAccessibleInterface* node) {
    const QObject* object = node->object();
    return QStringLiteral("%1 %2 (role %3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("-"),
             object ? object->objectName() : QString())
        .arg(int(node->role()));
}

// Walks the shown part of the tree, leaving out the web pages' own content.
void walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit) {
    if (!node || node->state().invisible)
        return;
    visit(node);
    if (qobject_cast<QWebEngineView*>(node->object()))
        return;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), visit);
}

QStringList namelessControls(QWidget& window) {
    QStringList nameless;
    walk(QAccessible::queryAccessibleInterface(&window), [&](QAccessibleInterface* node) {
        if (isControl(node->role()) && !hasName(node))
            nameless.append(describe(node));
    });
    // Whatever the keyboard reaches is a control a screen reader can tell apart and name: by
    // itself or with the widget it does the focus for.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible() || !(widget->focusPolicy() & Qt::TabFocus) ||
            widget->window() != &window || !widget->isEnabled() || onlyHoldsControls(widget))
            continue;
        bool told = false;
        bool named = false;
        for (const QWidget* part = widget; part && !(told && named); part = owner(part)) {
            QAccessibleInterface* node =
                QAccessible::queryAccessibleInterface(const_cast<QWidget*>(part));
            told = told || (node && !isVague(node));
            named = named || (node && hasName(node));
        }
        if (!told || !named)
            nameless.append(describe(QAccessible::queryAccessibleInterface(widget)));
    }
    nameless.removeDuplicates();
    return nameless;
}

TEST(Accessibility, EveryControlOfEveryWindowHasAName) {
    EveryWindow windows;
    windows.forEach([](QWidget& window, const std::string& view) {
        for (const QString& control : namelessControls(window))
            ADD_FAILURE() << view << ": no name for " << control.toStdString();
    });
}

// The names of the buttons of each toolbar of a window.
QList<QStringList> toolbarButtons(QWidget& window) {
    QList<QStringList> toolbars;
    walk(QAccessible::queryAccessibleInterface(&window), [&](QAccessibleInterface* node) {
        if (node->role() != QAccessible::ToolBar)
            return;
        QStringList buttons;
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* child = node->child(i);
                child && !child->state().invisible && isControl(child->role()))
                buttons.append(child->text(QAccessible::Name));
        toolbars.append(buttons);
    });
    return toolbars;
}

TEST(Accessibility, TheEditorsToolbarsShowEveryCommand) {
    EveryWindow windows;
    windows.forEach([](QWidget& window, const std::string& view) {
        if (!qobject_cast<frmMain*>(&window) || view != "editor, tab WYSIWYG Editor View")
            return;
        const QList<QStringList> toolbars = toolbarButtons(window);
        ASSERT_EQ(toolbars.size(), 2);
        EXPECT_EQ(toolbars[0].size(), 9) << toolbars[0].join(u'|').toStdString();
        EXPECT_TRUE(toolbars[0].join(u'|').contains(QStringLiteral("Upload to a server")));
        EXPECT_EQ(toolbars[1].size(), 20) << toolbars[1].join(u'|').toStdString();
    });
}

} // namespace
} // namespace kestrova::test
