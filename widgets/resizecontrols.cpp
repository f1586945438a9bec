/*
 * Moves and stretches a window's listed controls by shares of the window's change in size since
 * the previous completed pass. A LayoutRegistry keeps one record per window name, made at the
 * first call while the window is maximised, whose reference size starts at the design size. Each
 * pass checks the whole list into a WorkQueue before touching any control, then shifts each
 * control and queues its container with the same shares. Only after all shifts does the reference
 * become the present size.
 */
#include "widgets/resizecontrols.h"

namespace kestrova {

namespace {

// The work queue of one pass: definitions keyed by their control's key, walked in insertion
// order while it may still grow.
class WorkQueue {
public:
    bool add(const CtlDefinition& definition, const QString& key) {
        // An empty key is refused, and so is a key already queued, so each control is shifted at
        // most once a pass.
        if (key.isEmpty() || m_keys.contains(key))
            return false;
        m_keys.append(key);
        m_definitions.push_back(definition);
        return true;
    }
    qsizetype size() const { return m_definitions.size(); }
    const CtlDefinition& at(qsizetype index) const { return m_definitions[size_t(index)]; }

private:
    QStringList m_keys;
    std::vector<CtlDefinition> m_definitions;
};

// A measure the control lacks is skipped, and a refused value is not reported; e.g. share 0.5 of a
// 300 twip change adds 150.
void Shift(LayoutControl& control, LayoutControl::Measure which, double share, double change) {
    if (const auto present = control.measure(which))
        control.setMeasure(which, *present + share * change);
}

} // namespace

CtlDefinition MakeCtlDefinition(std::shared_ptr<LayoutControl> control, double leftDiff,
                                double widthDiff, double topDiff, double heightDiff) {
    CtlDefinition definition;
    definition.ctlControl = std::move(control);
    definition.LeftDiff = leftDiff;
    definition.TopDiff = topDiff;
    definition.WidthDiff = widthDiff;
    definition.HeightDiff = heightDiff;
    return definition;
}

// Windows are told apart by name alone.
LayoutRegistry::LayoutRecord* LayoutRegistry::find(const QString& windowName) {
    for (auto& record : m_records) {
        if (record.windowName == windowName)
            return &record;
    }
    return nullptr;
}

void LayoutRegistry::resizeControls(const LayoutWindow& window, const ResizeList& list) {
    LayoutRecord* record = find(window.name());
    if (!record) {
        // An unknown window that is not maximised is neither laid out nor recorded.
        if (!window.isMaximised())
            return;
        LayoutRecord made{window.name(), 0, 0, DefaultDesignWidth, DefaultDesignHeight, false};
        // Both leading entries must be numbers; otherwise the default design size is used and the
        // list is read from its first entry.
        if (list.size() >= 2 && std::holds_alternative<qint16>(list[0]) &&
            std::holds_alternative<qint16>(list[1])) {
            made.designWidth = std::get<qint16>(list[0]);
            made.designHeight = std::get<qint16>(list[1]);
            made.designSizeGiven = true;
        }
        // The first pass thus applies the whole change from the design size to the present size.
        made.referenceWidth = made.designWidth;
        made.referenceHeight = made.designHeight;
        m_records.push_back(made);
        record = &m_records.back();
    }

    const double width = window.width();
    const double height = window.height();
    // A window below its minimum is skipped with its reference kept, so a later pass applies the
    // full change.
    if (record->designSizeGiven) {
        if (height < record->designHeight || width < record->designWidth)
            return;
    } else {
        // With the defaults this is 7633.5 by 5344.5 twips.
        const float minimumWidth = MinimumFactor * float(DefaultDesignWidth);
        const float minimumHeight = MinimumFactor * float(DefaultDesignHeight);
        if (height < minimumHeight || width < minimumWidth)
            return;
    }

    WorkQueue queue;
    for (size_t i = record->designSizeGiven ? 2 : 0; i < list.size(); ++i) {
        const auto* definition = std::get_if<CtlDefinition>(&list[i]);
        // Any entry that is not a definition, has no control or has an empty or repeated key ends
        // the pass before any control changes.
        if (!definition || !definition->ctlControl ||
            !queue.add(*definition, definition->ctlControl->layoutKey()))
            return;
    }

    // E.g. a reference width of 10905 and a width of 12000 give 1095, so LeftDiff 0.5 moves a
    // control 547.5 twips right.
    const double dW = width - double(record->referenceWidth);
    const double dH = height - double(record->referenceHeight);
    using Measure = LayoutControl::Measure;
    for (qsizetype i = 0; i < queue.size(); ++i) {
        // A copy, because adding a container below may move the queue's storage.
        const CtlDefinition definition = queue.at(i);
        LayoutControl& control = *definition.ctlControl;
        Shift(control, Measure::Left, definition.LeftDiff, dW);
        Shift(control, Measure::Width, definition.WidthDiff, dW);
        Shift(control, Measure::Top, definition.TopDiff, dH);
        Shift(control, Measure::Height, definition.HeightDiff, dH);
        // The queue's size is read on each turn, so containers of containers are reached too; one
        // already queued or with an empty key is not shifted again.
        if (auto container = control.container()) {
            CtlDefinition forContainer = definition;
            forContainer.ctlControl = container;
            queue.add(forContainer, container->layoutKey());
        }
    }

    // Recorded only after a completed pass.
    record->referenceWidth = float(width);
    record->referenceHeight = float(height);
}

void ResizeControls(const LayoutWindow& window, const ResizeList& list) {
    // One registry for the whole program.
    static LayoutRegistry registry;
    registry.resizeControls(window, list);
}

} // namespace kestrova
