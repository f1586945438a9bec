/*
 * Exposes the toolbar to screen readers: a factory, installed once, wraps each OfficeXPToolbar in
 * a ToolbarAccessible whose children are ToolbarButtonAccessible objects, one per button with
 * separators left out. Child positions count buttons only, so buttonIndexes maps a position to a
 * model index each time it is asked. Button interfaces are registered lazily in child() and
 * deleted with the toolbar's interface. NotifyToolbarFocus sends a Focus event naming the
 * keyboard's button by its child position.
 */
#include "widgets/officexptoolbaraccessible.h"

#include "widgets/officexptoolbar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

namespace kestrova {

namespace {

// Must equal the widget's pixel-to-twip ratio, or the reported rectangles would not match the
// drawn boxes.
constexpr double kTwipsPerPixel = 15.0;

// One button of the bar: it has no widget of its own, so its interface is made here.
class ToolbarButtonAccessible final : public QAccessibleInterface,
                                      public QAccessibleActionInterface {
public:
    // The QPointer turns null when the bar is destroyed, which every method checks before use.
    ToolbarButtonAccessible(OfficeXPToolbar* bar, int index) : m_bar(bar), m_index(index) {}

    // Valid only while the bar lives and the index still names a button.
    bool isValid() const override { return m_bar && m_bar->model().button(m_index); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        // The bar's interface, made by the factory below.
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // Only the name is given, and it is the button's tooltip; every other kind of text is empty.
    QString text(QAccessible::Text kind) const override {
        const ToolbarModel::Item* item = isValid() ? m_bar->model().button(m_index) : nullptr;
        return item && kind == QAccessible::Name ? item->toolTip : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // In global coordinates: the box's left edge BoxMargin twips before the picture, the bar's
    // top, and the hover box's size.
    QRect rect() const override {
        const ToolbarModel::Item* item = isValid() ? m_bar->model().button(m_index) : nullptr;
        if (!item)
            return {};
        // Where the button's hover box stands.
        const QPoint left(qRound((item->picture.x() - ToolbarModel::BoxMargin) / kTwipsPerPixel),
                          0);
        return {
            m_bar->mapToGlobal(left),
            (QSizeF(ToolbarModel::BoxWidth, ToolbarModel::BoxHeight) / kTwipsPerPixel).toSize()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        const ToolbarModel::Item* item = isValid() ? m_bar->model().button(m_index) : nullptr;
        // Disabled when the item is gone, the button is disabled or the whole bar is disabled.
        state.disabled = !item || !item->enabled || !m_bar->isEnabled();
        state.focusable = !state.disabled;
        // Focused only while the bar has the focus and the keyboard is at this button.
        state.focused = !state.disabled && m_bar->hasFocus() && m_bar->keyboardButton() == m_index;
        state.invisible = !m_bar || !m_bar->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only the action interface is offered.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // clickButton checks the button is enabled, so pressing a disabled one does nothing.
        if (action == pressAction() && m_bar)
            m_bar->clickButton(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<OfficeXPToolbar> m_bar;
    int m_index;
};

// The bar with its buttons as children, each made once and kept while the bar lives.
class ToolbarAccessible final : public QAccessibleWidget {
public:
    explicit ToolbarAccessible(OfficeXPToolbar* bar)
        : QAccessibleWidget(bar, QAccessible::ToolBar) {}
    ~ToolbarAccessible() override {
        // Interfaces registered in child() are owned by the registry and must be deleted with the
        // toolbar's.
        for (const QAccessible::Id id : m_buttons)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Recounted on each call, so buttons added later appear.
    int childCount() const override { return int(buttonIndexes().size()); }
    // Creates interfaces for every position up to child, in order, each bound to the model index
    // its position had when made.
    QAccessibleInterface* child(int child) const override {
        const std::vector<int> indexes = buttonIndexes();
        if (child < 0 || child >= int(indexes.size()))
            return nullptr;
        while (int(m_buttons.size()) <= child) {
            auto* made = new ToolbarButtonAccessible(bar(), indexes[m_buttons.size()]);
            m_buttons.push_back(QAccessible::registerAccessibleInterface(made));
        }
        return QAccessible::accessibleInterface(m_buttons[size_t(child)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Compares pointers; asking child(i) may create interfaces on the way.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Button rectangles are global, so x and y are screen coordinates here.
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const std::vector<int> indexes = buttonIndexes();
        for (size_t i = 0; i < indexes.size(); ++i)
            if (bar()->hasFocus() && indexes[i] == bar()->keyboardButton())
                return child(int(i));
        return nullptr;
    }
    // The position among the buttons (separators left out) of the keyboard's button, or -1.
    int keyboardChild() const {
        const std::vector<int> indexes = buttonIndexes();
        for (size_t i = 0; i < indexes.size(); ++i)
            if (indexes[i] == bar()->keyboardButton())
                return int(i);
        return -1;
    }

private:
    OfficeXPToolbar* bar() const { return static_cast<OfficeXPToolbar*>(widget()); }
    // E.g. items button, separator, button give {0, 2}, so child position 1 is model index 2.
    std::vector<int> buttonIndexes() const {
        std::vector<int> indexes;
        const auto& items = bar()->model().items();
        for (int i = 0; i < int(items.size()); ++i)
            if (items[size_t(i)].kind == ToolbarModel::Kind::Button)
                indexes.push_back(i);
        return indexes;
    }

    // Mutable because child(), a const method, creates and records interfaces.
    mutable std::vector<QAccessible::Id> m_buttons;
};

QAccessibleInterface* toolbarFactory(const QString& className, QObject* object) {
    // Qt passes the class name with its namespace, as the meta-object records it.
    if (className == QLatin1String("kestrova::OfficeXPToolbar") && object && object->isWidgetType())
        return new ToolbarAccessible(static_cast<OfficeXPToolbar*>(object));
    return nullptr;
}

} // namespace

void InstallToolbarAccessibility() {
    // A function-local static runs the installation once, whichever toolbar comes first.
    static const bool installed = (QAccessible::installFactory(toolbarFactory), true);
    Q_UNUSED(installed);
}

void NotifyToolbarFocus(OfficeXPToolbar& bar) {
    // Nothing is sent when no screen reader is active or the bar lacks the focus.
    if (!QAccessible::isActive() || !bar.hasFocus())
        return;
    // The interface may come from another factory, hence the checked cast.
    auto* toolbar = dynamic_cast<ToolbarAccessible*>(QAccessible::queryAccessibleInterface(&bar));
    if (!toolbar || toolbar->keyboardChild() < 0)
        return;
    QAccessibleEvent focus(toolbar, QAccessible::Focus);
    // The child is the position among buttons, not the model index.
    focus.setChild(toolbar->keyboardChild());
    QAccessible::updateAccessibility(&focus);
}

} // namespace kestrova
