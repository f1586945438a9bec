/*
 * Adapts Qt widgets to the proportional layout: every position and size is reported in twips, at
 * 15 to a pixel, and set back rounded to whole pixels. WidgetLayoutWindow reads the window's frame
 * size and maximised state. WidgetLayoutControl reads and changes one widget's geometry relative
 * to its parent, and container() climbs to the parent only while that parent is itself placed by
 * hand. Widgets are held through QPointer, so a control whose widget is gone reports no measure
 * and refuses every change.
 */
#include "widgets/widgetlayout.h"

#include <cmath>
#include <QLayout>
#include <QWidget>

namespace kestrova {

namespace {

constexpr double TwipsPerPixel = 15.0;

// Rounds to the nearest pixel, halves away from zero: 22.5 twips is 1.5 pixels, stored as 2, and
// -22.5 becomes -2.
int ToPixels(double twips) {
    return int(std::lround(twips / TwipsPerPixel));
}

// True only when the parent's own layout manages this widget; a widget added by hand beside
// laid-out siblings gives false.
bool PlacedByLayout(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(widget) >= 0;
}

} // namespace

WidgetLayoutWindow::WidgetLayoutWindow(const QWidget* window) : m_window(window) {}

QString WidgetLayoutWindow::name() const {
    return m_window->objectName();
}

double WidgetLayoutWindow::width() const {
    // frameGeometry includes the title bar and borders, so this is the outer size: a frame 612
    // pixels wide gives 9180 twips.
    return m_window->frameGeometry().width() * TwipsPerPixel;
}

double WidgetLayoutWindow::height() const {
    return m_window->frameGeometry().height() * TwipsPerPixel;
}

bool WidgetLayoutWindow::isMaximised() const {
    return m_window->isMaximized();
}

WidgetLayoutControl::WidgetLayoutControl(QWidget* widget, const QWidget* window)
    : m_widget(widget), m_window(window) {}

std::optional<double> WidgetLayoutControl::measure(Measure which) const {
    if (!m_widget)
        return std::nullopt;
    const QRect geometry = m_widget->geometry();
    switch (which) {
    case Measure::Left:
        return geometry.x() * TwipsPerPixel;
    case Measure::Top:
        return geometry.y() * TwipsPerPixel;
    case Measure::Width:
        return geometry.width() * TwipsPerPixel;
    case Measure::Height:
        return geometry.height() * TwipsPerPixel;
    }
    // Reached only for a value outside the four enumerators.
    return std::nullopt;
}

bool WidgetLayoutControl::setMeasure(Measure which, double twips) {
    if (!m_widget)
        return false;
    const int pixels = ToPixels(twips);
    // Starting from the current geometry keeps the size on a move and the top-left corner on a
    // resize.
    QRect geometry = m_widget->geometry();
    switch (which) {
    case Measure::Left:
        geometry.moveLeft(pixels);
        break;
    case Measure::Top:
        geometry.moveTop(pixels);
        break;
    case Measure::Width:
        // A negative width or height is refused before anything changes. Left and Top accept
        // negatives, which place the widget partly outside its parent.
        if (twips < 0)
            return false;
        geometry.setWidth(pixels);
        break;
    case Measure::Height:
        if (twips < 0)
            return false;
        geometry.setHeight(pixels);
        break;
    }
    m_widget->setGeometry(geometry);
    return true;
}

QString WidgetLayoutControl::layoutKey() const {
    // The widget's address is a key unique among live widgets; the key is empty once the widget is
    // gone.
    return m_widget ? QString::number(quintptr(m_widget.data())) : QString();
}

std::shared_ptr<LayoutControl> WidgetLayoutControl::container() const {
    if (!m_widget)
        return nullptr;
    QWidget* parent = m_widget->parentWidget();
    // Returning null makes the window itself the container, for any parent that already follows
    // the window.
    if (!parent || parent == m_window || parent->isWindow() || PlacedByLayout(parent))
        return nullptr;
    return std::make_shared<WidgetLayoutControl>(parent, m_window);
}

std::shared_ptr<LayoutControl> LayoutControlOf(QWidget* widget, const QWidget* window) {
    return std::make_shared<WidgetLayoutControl>(widget, window);
}

} // namespace kestrova
