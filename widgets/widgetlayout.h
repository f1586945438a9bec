#pragma once

#include "widgets/resizecontrols.h"

#include <QPointer>

class QWidget;

namespace kestrova {

// The proportional layout's view of a window: its object name, its outer size (frame included)
// in twips at 15 twips to a logical pixel, and whether it is maximised.
class WidgetLayoutWindow final : public LayoutWindow {
public:
    explicit WidgetLayoutWindow(const QWidget* window);

    QString name() const override;
    double width() const override;
    double height() const override;
    bool isMaximised() const override;

private:
    const QWidget* m_window;
};

// The proportional layout's view of a widget placed by hand inside `window`. Widgets that a Qt
// layout places already follow their parent and should not be listed. The container is the
// parent widget, except that a parent which is the window, a window of its own, or placed by a
// Qt layout counts as the window itself: it already follows the window.
class WidgetLayoutControl final : public LayoutControl {
public:
    WidgetLayoutControl(QWidget* widget, const QWidget* window);

    std::optional<double> measure(Measure which) const override;
    bool setMeasure(Measure which, double twips) override;
    QString layoutKey() const override;
    std::shared_ptr<LayoutControl> container() const override;

private:
    QPointer<QWidget> m_widget;
    const QWidget* m_window;
};

// Shorthand for the window's resize event:
//   ResizeControls(WidgetLayoutWindow(this),
//                  {MakeCtlDefinition(LayoutControlOf(ui->SSTabEditor, this), 0, 1, 0, 1), ...});
std::shared_ptr<LayoutControl> LayoutControlOf(QWidget* widget, const QWidget* window);

} // namespace kestrova
