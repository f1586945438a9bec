#pragma once

#include <memory>
#include <optional>
#include <QList>
#include <QString>
#include <variant>
#include <vector>

namespace kestrova {

// What the proportional layout needs of one control. Geometry is in twips, in the coordinates of
// the control's container.
class LayoutControl {
public:
    enum class Measure { Left, Top, Width, Height };

    virtual ~LayoutControl() = default;

    // Empty when the control does not have the measure.
    virtual std::optional<double> measure(Measure which) const = 0;
    // False when the control refuses the value (a negative size, a measure it does not have).
    virtual bool setMeasure(Measure which, double twips) = 0;
    // A key unique among the window's controls; empty when the control has none. The same control
    // reached as a listed control and as a container gives the same key.
    virtual QString layoutKey() const = 0;
    // The control that holds this one, or null when the window itself holds it.
    virtual std::shared_ptr<LayoutControl> container() const = 0;
};

// What the proportional layout needs of the window being laid out.
class LayoutWindow {
public:
    virtual ~LayoutWindow() = default;

    // The programmatic name, which stays the same when the caption changes.
    virtual QString name() const = 0;
    // Outer size in twips, frame and title bar included.
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual bool isMaximised() const = 0;
};

// A control with the shares of the window's change in size that move and stretch it.
class CtlDefinition {
public:
    std::shared_ptr<LayoutControl> ctlControl;
    double LeftDiff = 0;
    double TopDiff = 0;
    double WidthDiff = 0;
    double HeightDiff = 0;
};

// Note the argument order: both horizontal shares come first.
CtlDefinition MakeCtlDefinition(std::shared_ptr<LayoutControl> control, double leftDiff,
                                double widthDiff, double topDiff, double heightDiff);

// One entry of a layout list: a control definition, or one of the two leading numbers (design
// width, then design height) that a window may give before its definitions.
using ResizeEntry = std::variant<qint16, CtlDefinition>;
using ResizeList = std::vector<ResizeEntry>;

// Keeps, for every window that was ever laid out, the size its controls' present layout belongs
// to, so that every pass applies only the change since the previous completed pass.
class LayoutRegistry final {
public:
    static constexpr qint16 DefaultDesignWidth = 10905;
    static constexpr qint16 DefaultDesignHeight = 7635;
    // Without a design size of its own, a window is laid out only while it is at least this share
    // of the default design size.
    static constexpr float MinimumFactor = 0.7f;

    void resizeControls(const LayoutWindow& window, const ResizeList& list);

private:
    struct LayoutRecord {
        QString windowName;
        float referenceWidth;
        float referenceHeight;
        qint16 designWidth;
        qint16 designHeight;
        bool designSizeGiven;
    };

    LayoutRecord* find(const QString& windowName);

    std::vector<LayoutRecord> m_records;
};

// Moves and stretches the listed controls of a window after it changed size, from its resize
// event. Windows are remembered program-wide; a window is first remembered at a call made while it
// is maximised, and calls before that change nothing.
void ResizeControls(const LayoutWindow& window, const ResizeList& list);

} // namespace kestrova
