/*
 * Drives the real widgets through Qt Test in shown windows. It covers OfficeXPToolbar's mouse
 * signals, disabled look, keyboard moves and hover box, and xpcmdbutton's clicks, access key,
 * leave handling and painted skin. It also covers the layout helpers' twip measures and resize
 * pass. Pixel checks read grabbed images, and toolbar positions come from its model, converted
 * from twips at 15 per pixel. Each fixture builds its window in SetUp and waits until it is
 * exposed, so events reach a visible window.
 */
#include "widgets/officexptoolbar.h"
#include "widgets/widgetlayout.h"
#include "widgets/xpcmdbutton.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace kestrova {
namespace {

// Makes a 24-pixel transparent icon with a 16-pixel coloured square in its middle, so the centre
// pixel shows the colour and the outer 4 pixels stay clear.
QIcon SquareIcon(QColor colour) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(4, 4, 16, 16, colour);
    return QIcon(pixmap);
}

// Where a button's picture sits at rest, in pixels.
QPoint PictureCentre(const OfficeXPToolbar& bar, int index) {
    const QPointF twips = bar.model().button(index)->picture;
    // Dividing by 15 turns twips into pixels, and adding 12 (half the 24-pixel icon) moves from
    // the corner to the centre. For button 1 at (820, 45): 54.67 rounds to 55 and 3 stays 3,
    // giving (67, 15).
    return (twips / 15).toPoint() + QPoint(12, 12);
}

class ToolbarWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The first test expects the bar at 40 pixels high, not the 10 asked for here.
        bar.resize(400, 10);
        bar.AddButton(1, SquareIcon(Qt::red), "new", "Start with a new file");
        bar.AddButton(1, SquareIcon(Qt::blue), "open", "Open an old html file");
        bar.AddButton(0, {}, {}, {});
        bar.AddButton(1, SquareIcon(Qt::darkGreen), {}, {});
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        // Both mouse signals share one logger, tagged "down" or "up", which records the item index
        // and the mouse button number and ignores the last three arguments.
        for (auto signal : {&OfficeXPToolbar::ButtonMouseDown, &OfficeXPToolbar::ButtonMouseUp}) {
            const char* name = signal == &OfficeXPToolbar::ButtonMouseDown ? "down" : "up";
            QObject::connect(&bar, signal, [this, name](int index, int button, int, int, int) {
                log << QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(index).arg(button);
            });
        }
        QObject::connect(&bar, &OfficeXPToolbar::ButtonClick,
                         [this](int index, const QString& key) {
                             log << QStringLiteral("click %1 %2").arg(index).arg(key);
                         });
    }

    OfficeXPToolbar bar;
    QStringList log;
};

TEST_F(ToolbarWindow, AClickRaisesDownUpAndClickWithTheKey) {
    EXPECT_EQ(bar.height(), 40);
    QTest::mouseMove(&bar, PictureCentre(bar, 1));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, PictureCentre(bar, 1));
    // Button 3 was added without a key, so its click carries its index "3" as the key.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, PictureCentre(bar, 3));
    // The right button gives down and up with button number 2, but no click.
    QTest::mouseClick(&bar, Qt::RightButton, {}, PictureCentre(bar, 0));
    // A click on the separator's line, converted from twips to pixels, logs nothing.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.model().items()[2].lineX / 15, 20));
    EXPECT_EQ(log, QStringList({"down 1 1", "up 1 1", "click 1 open", "down 3 1", "up 3 1",
                                "click 3 3", "down 0 2", "up 0 2"}));
}

TEST_F(ToolbarWindow, ADisabledButtonIsGreyAndSilentUntilEnabled) {
    ASSERT_TRUE(bar.SetStatus(0, 0));
    EXPECT_EQ(bar.GetStatus(0), 0);
    QTest::mouseMove(&bar, PictureCentre(bar, 0));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, PictureCentre(bar, 0));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(bar.model().button(0)->boxShown);
    // grab renders the widget into a pixmap, so these checks read painted colours rather than
    // model state.
    const QImage look = bar.grab().toImage();
    // The disabled picture is drawn grey in place of the red square.
    EXPECT_EQ(look.pixelColor(PictureCentre(bar, 0)), QColor(128, 128, 128));
    // The copy's background surrounds the picture; its white edge lies below and right.
    EXPECT_EQ(look.pixelColor(PictureCentre(bar, 0) - QPoint(10, 10)), QColor(219, 216, 209));
    EXPECT_EQ(look.pixelColor(PictureCentre(bar, 0) + QPoint(8, 8)), QColor(Qt::white));

    ASSERT_TRUE(bar.SetStatus(0, 1));
    EXPECT_EQ(bar.GetStatus(0), 1);
    EXPECT_EQ(bar.grab().toImage().pixelColor(PictureCentre(bar, 0)), QColor(Qt::red));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, PictureCentre(bar, 0));
    EXPECT_EQ(log.last(), "click 0 new");
    // Index 2 is the separator, which has no status to set.
    EXPECT_FALSE(bar.SetStatus(2, 0));
}

// The keyboard moves along the enabled buttons, passing over separators and disabled buttons, and
// Return, Enter and Space click the one it is at.
TEST_F(ToolbarWindow, TheKeyboardMovesAlongTheEnabledButtonsAndClicksThem) {
    // Qt::TabFocus means the bar takes focus by tabbing, not by clicking.
    EXPECT_EQ(bar.focusPolicy(), Qt::TabFocus);
    ASSERT_TRUE(bar.SetStatus(1, 0));
    bar.setFocus();
    // On focus, the keyboard rests on the first enabled button, 0.
    EXPECT_EQ(bar.keyboardButton(), 0);
    const QList<std::pair<Qt::Key, int>> moves{
        {Qt::Key_Right, 3}, {Qt::Key_Right, 3}, {Qt::Key_Left, 0},
        {Qt::Key_Left, 0},  {Qt::Key_End, 3},   {Qt::Key_Home, 0},
    };
    for (const auto& [key, at] : moves) {
        QTest::keyClick(&bar, key);
        // Button 1 is disabled and 2 is a separator, so Right from 0 lands on 3 and stays there at
        // the end, and Left stops at 0.
        EXPECT_EQ(bar.keyboardButton(), at) << key;
    }
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(&bar, key);
    EXPECT_EQ(log, QStringList({"click 0 new", "click 0 new", "click 0 new"}));

    // The button the keyboard is at goes disabled: the keyboard moves on to the next one.
    ASSERT_TRUE(bar.SetStatus(0, 0));
    EXPECT_EQ(bar.keyboardButton(), 3);
}

TEST_F(ToolbarWindow, TheHoverBoxShowsBehindThePictureAndGoesWhenThePointerLeaves) {
    // The box's outer corner lies 3 pixels beyond the 24-pixel icon on each side: 12 for half the
    // icon, plus 3.
    const QPoint boxCorner = PictureCentre(bar, 1) - QPoint(12 + 3, 12 + 3);
    // On a real display the pointer itself must be there too, or the bar sees it leave.
    QCursor::setPos(bar.mapToGlobal(PictureCentre(bar, 1)));
    QTest::mouseMove(&bar, PictureCentre(bar, 1));
    QImage look = bar.grab().toImage();
    EXPECT_EQ(look.pixelColor(boxCorner), QColor(8, 36, 107));
    // Two pixels in from the corner is inside the box's fill, past its border.
    EXPECT_EQ(look.pixelColor(boxCorner + QPoint(2, 2)), QColor(181, 190, 214));

    QTest::mousePress(&bar, Qt::LeftButton, {}, PictureCentre(bar, 1));
    // While the button is held, the fill changes to the press colour.
    EXPECT_EQ(bar.grab().toImage().pixelColor(boxCorner + QPoint(2, 2)), QColor(133, 146, 181));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, PictureCentre(bar, 1));

    // The Leave event is sent straight to the bar, as the window system would send it when the
    // pointer goes away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    look = bar.grab().toImage();
    EXPECT_EQ(look.pixelColor(boxCorner), QColor(Qt::white));
    // After leaving, the box corner shows the bar's background and the picture is back unchanged.
    EXPECT_EQ(look.pixelColor(PictureCentre(bar, 1)), QColor(Qt::blue));
}

// The text's horizontal middle on the face, from its dark pixels.
double CaptionMiddle(const QImage& face) {
    // Starting outside the face lets any dark pixel narrow the range, and the 4-pixel margin keeps
    // the border from counting as text. With no dark pixel, left stays at the width and right at
    // -1, giving (width - 1) / 2.
    int left = face.width(), right = -1;
    for (int y = 4; y < face.height() - 4; ++y) {
        for (int x = 4; x < face.width() - 4; ++x) {
            // A grey value under 110 counts as part of the text.
            if (qGray(face.pixel(x, y)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return (left + right) / 2.0;
}

class FlatButtonWindow : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(300, 100);
        button = new xpcmdbutton(&host);
        button->setObjectName("xpcmdNext");
        // The button is 83 pixels wide, so a centred caption's middle is near 41.
        button->setGeometry(20, 20, 83, 25);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    QWidget host;
    xpcmdbutton* button = nullptr;
};

TEST_F(FlatButtonWindow, AClickOnTheFaceOrTheAccessKeyRaisesClickOnce) {
    // With no caption set, the button shows its object name.
    EXPECT_EQ(button->Caption(), "xpcmdNext");
    QSignalSpy clicks(button, &xpcmdbutton::Click);
    QSignalSpy downs(button, &xpcmdbutton::MouseDown);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(41, 12)); // on the caption
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(41, 12));
    // The click at (2, 2) on the face's edge counts too; the right click raises MouseDown but not
    // Click.
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(downs.count(), 3);
    // MouseDown's first argument is the mouse button, 2 for the right one.
    EXPECT_EQ(downs.last().at(0).toInt(), 2);

    button->setCaption("&Next >>");
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // The & in the caption makes Alt+N the access key, which clicks the button once.
    QTest::keyClick(&host, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 3);

    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(41, 12));
    QTest::keyClick(&host, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 3);
    // Once disabled, neither the mouse nor the access key clicks it.
    EXPECT_EQ(button->look().cell(), FlatButtonLook::Disabled);
}

TEST_F(FlatButtonWindow, LeavingRestoresTheRestLookWithOneMouseOut) {
    QSignalSpy outs(button, &xpcmdbutton::MouseOut);
    // In state 1, the button leaves the hover look for the Highlighted cell rather than its plain
    // look.
    button->setState(1);
    QCursor::setPos(button->mapToGlobal(QPoint(40, 12)));
    QTest::mouseMove(button, QPoint(40, 12));
    EXPECT_EQ(button->look().cell(), FlatButtonLook::Hover);
    // While the pointer stays on the button, no MouseOut comes, even after a pause.
    QTest::qWait(40);
    EXPECT_EQ(outs.count(), 0);

    QCursor::setPos(host.mapToGlobal(QPoint(250, 80)));
    // qWaitFor polls until the MouseOut arrives or a second passes; the further wait then shows
    // that no second MouseOut follows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return outs.count() > 0; }, 1000));
    QTest::qWait(40);
    EXPECT_EQ(outs.count(), 1);
    EXPECT_EQ(button->look().cell(), FlatButtonLook::Highlighted);
}

TEST_F(FlatButtonWindow, PaintsTheSkinCellsAndKeepsTheCaptionCentred) {
    const auto face = [&] { return button->grab().toImage(); };
    QImage look = face();
    EXPECT_EQ(look.pixelColor(0, 12), QColor(0, 60, 116));        // the blue border
    EXPECT_GT(qGray(look.pixel(5, 4)), 245);                      // a light face at the top
    EXPECT_LT(qGray(look.pixel(5, 21)), qGray(look.pixel(5, 4))); // shaded towards the bottom

    for (const QString& caption : {QStringLiteral("Go"), QStringLiteral("&Generate Page")}) {
        button->setCaption(caption);
        // Both a short caption and one with an access-key mark must come out centred within 1.5
        // pixels of the face's middle.
        EXPECT_NEAR(CaptionMiddle(face()), 41, 1.5) << caption.toStdString();
    }

    button->setEnabled(false);
    look = face();
    EXPECT_EQ(look.pixelColor(0, 12), QColor(201, 199, 186));
    EXPECT_EQ(look.pixelColor(5, 5), QColor(245, 244, 234));
}

TEST(WidgetLayout, MeasuresInTwipsAndCountsLayoutPlacedParentsAsTheWindow) {
    QWidget window;
    window.setObjectName("frmLayoutTest");
    auto* column = new QVBoxLayout(&window);
    auto* placedByLayout = new QWidget;
    column->addWidget(placedByLayout);
    auto* view = new QWidget(placedByLayout);
    auto* frame = new QWidget(&window);
    frame->setGeometry(10, 20, 100, 50);
    auto* inner = new QWidget(frame);

    const auto frameControl = LayoutControlOf(frame, &window);
    // A parent placed by a layout counts as the window, so the view has no container, while the
    // hand-placed frame becomes its child's container.
    EXPECT_EQ(LayoutControlOf(view, &window)->container(), nullptr);
    EXPECT_EQ(frameControl->container(), nullptr);
    ASSERT_NE(LayoutControlOf(inner, &window)->container(), nullptr);
    EXPECT_EQ(LayoutControlOf(inner, &window)->container()->layoutKey(), frameControl->layoutKey());

    using Measure = LayoutControl::Measure;
    // At 15 twips per pixel, a left of 10 becomes 150 and a height of 50 becomes 750.
    EXPECT_EQ(frameControl->measure(Measure::Left), 150);
    EXPECT_EQ(frameControl->measure(Measure::Height), 750);
    // 3000 twips gives 200 pixels; the negative height is refused and leaves the geometry as it
    // was.
    EXPECT_TRUE(frameControl->setMeasure(Measure::Width, 3000));
    EXPECT_FALSE(frameControl->setMeasure(Measure::Height, -15));
    EXPECT_EQ(frame->geometry(), QRect(10, 20, 200, 50));

    // The window is remembered at its first maximised pass; later passes run in any state and
    // always bring the frame to its designed width plus the window's growth since its design.
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const WidgetLayoutWindow adapter(&window);
    ASSERT_TRUE(adapter.isMaximised());
    LayoutRegistry registry;
    // Both passes get the same definition; only the window's state and size differ between them.
    registry.resizeControls(adapter, {MakeCtlDefinition(frameControl, 0, 1, 0, 0)});
    window.showNormal();
    window.resize(900, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.width() == 900; }));
    registry.resizeControls(adapter, {MakeCtlDefinition(frameControl, 0, 1, 0, 0)});
    // The outer size counts the frame as well.
    const int outerWidth = window.frameGeometry().width();
    // The designed outer width of 10905 twips is 727 pixels, so an outer width of 927 gives 200 +
    // 927 - 727 = 400, and only the width changes.
    EXPECT_EQ(frame->geometry(), QRect(10, 20, 200 + outerWidth - 10905 / 15, 50));
}

} // namespace
} // namespace kestrova

int main(int argc, char** argv) {
    // The QApplication must exist before any widget is made, and InitGoogleTest then takes gtest's
    // own flags off the command line.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
