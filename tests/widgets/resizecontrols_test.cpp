/*
 * Checks LayoutRegistry::resizeControls, which moves and sizes each listed control by how far the
 * window has grown, scaled per measure by the factors given to MakeCtlDefinition. FakeControl
 * keeps its four measures in twips and refuses negative sizes; FakeWindow reports a name, a size
 * and whether it is maximised. Per window name, the registry keeps a record that starts with the
 * first maximised pass and measures from 10905 x 7635 unless the list opens with a design size. It
 * skips windows that are too small, and changes nothing when a control lacks a key or repeats one.
 */
#include "widgets/resizecontrols.h"

#include <gtest/gtest.h>
#include <map>
#include <QRectF>

namespace kestrova {
namespace {

using Measure = LayoutControl::Measure;

// A control in twips that refuses negative sizes, as a real one does.
class FakeControl final : public LayoutControl {
public:
    FakeControl(QString key, double left, double top, double width, double height,
                std::shared_ptr<LayoutControl> container = nullptr)
        : m_key(std::move(key)), m_container(std::move(container)) {
        m_values = {{Measure::Left, left},
                    {Measure::Top, top},
                    {Measure::Width, width},
                    {Measure::Height, height}};
    }

    // at() cannot throw here, since the constructor sets all four measures.
    std::optional<double> measure(Measure which) const override { return m_values.at(which); }
    bool setMeasure(Measure which, double twips) override {
        // A refused size returns false and keeps the old value, which the factor test relies on.
        if ((which == Measure::Width || which == Measure::Height) && twips < 0)
            return false;
        m_values[which] = twips;
        return true;
    }
    QString layoutKey() const override { return m_key; }
    std::shared_ptr<LayoutControl> container() const override { return m_container; }

    QRectF geometry() const {
        return {m_values.at(Measure::Left), m_values.at(Measure::Top), m_values.at(Measure::Width),
                m_values.at(Measure::Height)};
    }

private:
    QString m_key;
    std::shared_ptr<LayoutControl> m_container;
    std::map<Measure, double> m_values;
};

class FakeWindow final : public LayoutWindow {
public:
    QString name() const override { return windowName; }
    double width() const override { return w; }
    double height() const override { return h; }
    bool isMaximised() const override { return maximised; }

    QString windowName = QStringLiteral("frmMain");
    double w = 10905;
    double h = 7635;
    bool maximised = false;
};

// The editor window's seven controls with its list: the views follow both ways, the toolbars
// only get wider.
class EditorLayout : public ::testing::Test {
protected:
    std::shared_ptr<FakeControl> make(const QString& key, QRectF designed) {
        auto control = std::make_shared<FakeControl>(key, designed.x(), designed.y(),
                                                     designed.width(), designed.height());
        // Keeps the designed rectangle beside the control so expectGrownBy can compare against it.
        controls[key] = {control, designed};
        return control;
    }

    // Built anew for each pass from the same controls: the views grow with width and height, the
    // two toolbars only with width.
    ResizeList list() const {
        ResizeList entries;
        for (const char* name : {"SSTabEditor", "DHTMLEdit1", "rtbHTMLSource", "WebBrowser1"})
            entries.push_back(MakeCtlDefinition(controls.at(name).first, 0, 1, 0, 1));
        entries.push_back(MakeCtlDefinition(controls.at("OfficeXPToolbar1").first, 0, 1, 0, 0));
        entries.push_back(MakeCtlDefinition(controls.at("tBarStd").first, 0, 1, 0, 0));
        entries.push_back(MakeCtlDefinition(controls.at("Picture1").first, 0, 1, 0, 1));
        return entries;
    }

    void resizeTo(double w, double h, bool maximised) {
        window.w = w;
        window.h = h;
        window.maximised = maximised;
        registry.resizeControls(window, list());
    }

    void expectGrownBy(double dW, double dH) const {
        for (const auto& [key, entry] : controls) {
            const bool toolbar = key == "OfficeXPToolbar1" || key == "tBarStd";
            // Left and top stay put, since every left and top factor in the list is 0.
            const QRectF expected = entry.second.adjusted(0, 0, dW, toolbar ? 0 : dH);
            EXPECT_EQ(entry.first->geometry(), expected) << key.toStdString();
        }
    }

    void SetUp() override {
        make("SSTabEditor", {0, 1200, 10785, 6000});
        make("DHTMLEdit1", {60, 1560, 10665, 5580});
        make("rtbHTMLSource", {60, 1560, 10665, 5580});
        make("WebBrowser1", {60, 1560, 10665, 5580});
        make("OfficeXPToolbar1", {0, 0, 10785, 600});
        make("tBarStd", {0, 600, 10785, 420});
        make("Picture1", {0, 0, 10785, 7230});
    }

    LayoutRegistry registry;
    FakeWindow window;
    std::map<QString, std::pair<std::shared_ptr<FakeControl>, QRectF>> controls;
};

TEST_F(EditorLayout, NothingMovesUntilTheWindowIsFirstMaximised) {
    resizeTo(14000, 9000, false);
    resizeTo(12000, 8000, false);
    // Unmaximised passes before the first maximised one leave every control at its designed
    // geometry.
    expectGrownBy(0, 0);

    // The first maximised pass starts from the designed size, not from the last unmaximised one.
    resizeTo(28800, 16200, true);
    expectGrownBy(28800 - 10905, 16200 - 7635);
}

TEST_F(EditorLayout, RestoringToTheDesignedSizeReturnsEveryControl) {
    resizeTo(28800, 16200, true);
    // Once recorded, the window is laid out in any state.
    resizeTo(10905, 7635, false);
    // Back at 10905 x 7635, every control returns to its designed geometry, so growth is measured
    // from the reference, not added pass on pass.
    expectGrownBy(0, 0);
    resizeTo(12000, 9000, false);
    expectGrownBy(12000 - 10905, 9000 - 7635);
}

TEST_F(EditorLayout, TooSmallAWindowWaitsAndTheNextPassAppliesTheWholeChange) {
    resizeTo(28800, 16200, true);
    // 7633 is just below 70 % of 10905, which is 7633.5, and 5344 is below 70 % of 7635, which is
    // 5344.5, so both passes are skipped.
    resizeTo(7633, 16200, false);
    resizeTo(28800, 5344, false);
    expectGrownBy(28800 - 10905, 16200 - 7635);

    // Exactly 70 % in both directions is accepted, so the limit is inclusive.
    resizeTo(7633.5, 5344.5, false);
    expectGrownBy(7633.5 - 10905, 5344.5 - 7635);
}

TEST_F(EditorLayout, TheRecordFollowsTheWindowNameNotItsSize) {
    resizeTo(28800, 16200, true);
    FakeWindow other;
    other.windowName = "frmmain"; // names are compared exactly
    other.w = 20000;
    other.h = 12000;
    // frmmain has no record and is not maximised, so the controls stay where frmMain's last pass
    // put them.
    registry.resizeControls(other, list());
    expectGrownBy(28800 - 10905, 16200 - 7635);
}

TEST_F(EditorLayout, AListThatCannotBeQueuedChangesNothing) {
    resizeTo(28800, 16200, true);
    const auto keyless = std::make_shared<FakeControl>("", 0, 0, 100, 100);
    const auto twin = std::make_shared<FakeControl>("SSTabEditor", 0, 0, 100, 100);
    // An empty key, or a key already in the list, spoils the whole pass: even the good controls
    // stay where they were.
    for (const auto& spoiler : {keyless, twin}) {
        window.w = 20000;
        ResizeList entries = list();
        entries.push_back(MakeCtlDefinition(spoiler, 1, 1, 1, 1));
        registry.resizeControls(window, entries);
        expectGrownBy(28800 - 10905, 16200 - 7635);
        EXPECT_EQ(spoiler->geometry(), QRectF(0, 0, 100, 100));
    }
    // The reference size stayed, so the next good pass applies the change since the last one.
    resizeTo(20000, 16200, false);
    expectGrownBy(20000 - 10905, 16200 - 7635);
}

TEST(ResizeControls, FactorsApplyInTheirOwnDirectionsAndARefusedUpdateIsSkipped) {
    LayoutRegistry registry;
    FakeWindow window;
    window.maximised = true;
    window.w = 10905 + 1000;
    window.h = 7635 + 400;
    // dW is 1000 and dH is 400. halfway moves left by 0.5 x 1000 to 600 and widens by 0.25 x 1000
    // to 750. It moves down 400 to 500 and grows by 2 x 400 to 1300.
    const auto halfway = std::make_shared<FakeControl>("1", 100, 100, 500, 500);
    const auto shrinking = std::make_shared<FakeControl>("2", 100, 100, 300, 300);
    // MakeCtlDefinition takes left, width, top, height.
    registry.resizeControls(window, {MakeCtlDefinition(halfway, 0.5, 0.25, 1, 2),
                                     MakeCtlDefinition(shrinking, 1, -1, 1, 1)});
    EXPECT_EQ(halfway->geometry(), QRectF(600, 500, 750, 1300));
    // The width would go negative and is refused; left, top and height still change.
    EXPECT_EQ(shrinking->geometry(), QRectF(1100, 500, 300, 700));
}

TEST(ResizeControls, AnUnlistedContainerMovesOnceWithTheFactorsOfItsFirstControl) {
    LayoutRegistry registry;
    FakeWindow window;
    window.maximised = true;
    window.w = 10905 + 600;
    window.h = 7635 + 300;
    const auto frame = std::make_shared<FakeControl>("10", 1000, 1000, 2000, 2000);
    const auto inner = std::make_shared<FakeControl>("11", 0, 0, 500, 500, frame);
    const auto second = std::make_shared<FakeControl>("12", 600, 0, 500, 500, frame);
    const auto loose = std::make_shared<FakeControl>("13", 0, 0, 500, 500);
    // dW is 600 and dH is 300. frame is not listed but holds inner and second, so it moves once
    // with inner's factors. Its left becomes 1000 + 600 and its height 2000 + 300, while its width
    // and top stay the same.
    registry.resizeControls(window, {MakeCtlDefinition(inner, 1, 0, 0, 1),
                                     MakeCtlDefinition(second, 0, 1, 1, 0),
                                     MakeCtlDefinition(loose, 0, 1, 0, 0)});
    EXPECT_EQ(inner->geometry(), QRectF(600, 0, 500, 800));
    EXPECT_EQ(second->geometry(), QRectF(600, 300, 1100, 500));
    EXPECT_EQ(frame->geometry(), QRectF(1600, 1000, 2000, 2300));
    EXPECT_EQ(loose->geometry(), QRectF(0, 0, 1100, 500));
}

TEST(ResizeControls, ADesignSizeSetsTheMinimumAndIsNotAControl) {
    LayoutRegistry registry;
    FakeWindow window;
    window.windowName = "frmWizard";
    window.maximised = true;
    window.w = 9180;
    window.h = 6210;
    const auto box = std::make_shared<FakeControl>("1", 0, 0, 1000, 1000);
    // The two numbers before the control give the design size 9180 x 6210, which the pass uses as
    // both its reference and its minimum.
    const ResizeList entries{qint16(9180), qint16(6210), MakeCtlDefinition(box, 0, 1, 0, 1)};

    registry.resizeControls(window, entries);
    EXPECT_EQ(box->geometry(), QRectF(0, 0, 1000, 1000));

    // Below the design size, even above 70 % of it, nothing moves.
    window.w = 9000;
    registry.resizeControls(window, entries);
    EXPECT_EQ(box->geometry(), QRectF(0, 0, 1000, 1000));

    window.w = 9500;
    window.h = 6500;
    registry.resizeControls(window, entries);
    // Growth is measured from the design size: 9500 - 9180 = 320 and 6500 - 6210 = 290, each added
    // to 1000.
    EXPECT_EQ(box->geometry(), QRectF(0, 0, 1320, 1290));
}

} // namespace
} // namespace kestrova
