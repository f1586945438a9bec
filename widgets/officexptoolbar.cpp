/*
 * Draws and drives a strip of picture buttons whose layout, hover and press state live in a
 * ToolbarModel kept in twips. The widget turns each pointer position from pixels into twips, asks
 * the model which picture lies under it, and paints what the model reports. Icons and greyed
 * copies are kept in vectors indexed like the model's items, so every added item, separators
 * included, must append to both. The keyboard tracks one button index, which the arrow keys, Home
 * and End move among enabled buttons, and each move is told to a screen reader through
 * NotifyToolbarFocus.
 */
#include "widgets/officexptoolbar.h"

#include "widgets/bgrcolor.h"
#include "widgets/eventmasks.h"
#include "widgets/grayoutpicture.h"
#include "widgets/officexptoolbaraccessible.h"

#include <cmath>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace kestrova {

namespace {

// A fixed ratio, not read from the screen: every pixel and twip conversion here and in the
// accessibility code uses 15, so the two must stay equal.
constexpr double TwipsPerPixel = 15.0;
// Cap on an icon's drawn size in logical pixels, which is 360 twips.
constexpr int MaxPicturePixels = 24;
// Side of the region handed to GrayOutPicture, in logical pixels; disabledCopy scales it by the
// device pixel ratio.
constexpr int GreyedPixels = 32;

// Event positions become twips for the model, e.g. (10, 4) pixels is (150, 60) twips; the inverses
// divide, so they can give fractions until toPoint or toRect rounds them.
QPointF ToTwips(QPointF pixels) {
    return pixels * TwipsPerPixel;
}
QPointF ToPixels(QPointF twips) {
    return twips / TwipsPerPixel;
}
QRectF ToPixels(QRectF twips) {
    return {twips.topLeft() / TwipsPerPixel, twips.size() / TwipsPerPixel};
}

} // namespace

OfficeXPToolbar::OfficeXPToolbar(QWidget* parent) : QWidget(parent) {
    // The factory must be in place before any screen reader asks about this widget.
    InstallToolbarAccessibility();
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and hover boxes
    // could not follow the pointer.
    setMouseTracking(true);
    // Reached with Tab or the window's key for it; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // paintEvent fills the whole rectangle white, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The strip keeps its height; only its width follows the host.
    setFixedHeight(int(ToolbarModel::Height / TwipsPerPixel));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int OfficeXPToolbar::AddButton(int buttonType, const QIcon& icon, const QString& buttonKey,
                               const QString& toolTipText, quint32 lineColor, quint32 fillColor,
                               quint32 pressColor) {
    // A 16 x 16 icon stays 16 x 16 and reaches the model as 240 x 240 twips; a larger one is
    // reduced to fit 24 x 24.
    const QSize pixels = icon.actualSize(QSize(MaxPicturePixels, MaxPicturePixels));
    const int index = m_model.addButton(buttonType, QSizeF(pixels) * TwipsPerPixel, buttonKey,
                                        toolTipText, lineColor, fillColor, pressColor);
    // Appended for every item so that m_icons and m_disabledCopies stay indexed like the model's
    // items.
    m_icons.push_back(icon);
    m_disabledCopies.emplace_back();
    // The first button added becomes the keyboard's button; separators are passed over because
    // button() gives null for them.
    if (m_keyboardButton < 0 && m_model.button(index))
        m_keyboardButton = index;
    // The width hint grows with each item, so the layout must ask again.
    updateGeometry();
    update();
    return index;
}

bool OfficeXPToolbar::SetStatus(int index, int status) {
    if (!m_model.setStatus(index, status))
        return false;
    // Disabling builds the greyed copy now, so paintEvent only draws a stored image; enabling
    // drops the copy.
    m_disabledCopies[size_t(index)] = status == 0 ? disabledCopy(index) : QImage();
    // When the keyboard's button is disabled it moves to the next enabled button on the right,
    // else on the left; with neither, enabledButtonFrom returns the index itself and the keyboard
    // stays there.
    if (index == m_keyboardButton && status == 0)
        m_keyboardButton = enabledButtonFrom(index, 1) != index ? enabledButtonFrom(index, 1)
                                                                : enabledButtonFrom(index, -1);
    update();
    return true;
}

void OfficeXPToolbar::clickButton(int index) {
    const ToolbarModel::Item* item = m_model.button(index);
    // Null covers a separator, an index out of range and -1, so keyboard and accessibility clicks
    // on those, or on a disabled button, do nothing.
    if (item && item->enabled)
        emit ButtonClick(index, item->key);
}

// Walks one item at a time in the direction of steps, counting only enabled buttons and keeping
// the last one counted, until abs(steps) are found or an end is passed. From may lie outside the
// items, as Home and End pass -1 and the item count. Example with enabled 0, separator 1, disabled
// 2, enabled 3: from 0, steps 1 skips 1 and 2 and gives 3; from 3, steps 1 finds nothing and gives
// 3; steps 0 gives from.
int OfficeXPToolbar::enabledButtonFrom(int from, int steps) const {
    const int step = steps < 0 ? -1 : 1;
    int found = from;
    for (int index = from + step, left = std::abs(steps);
         left > 0 && index >= 0 && index < int(m_model.items().size()); index += step) {
        if (const ToolbarModel::Item* item = m_model.button(index); item && item->enabled) {
            found = index;
            --left;
        }
    }
    return found;
}

void OfficeXPToolbar::moveKeyboardTo(int index) {
    // Repeated keys at an end neither repaint nor announce the focus again.
    if (index == m_keyboardButton)
        return;
    m_keyboardButton = index;
    update();
    NotifyToolbarFocus(*this);
}

void OfficeXPToolbar::keyPressEvent(QKeyEvent* event) {
    const int items = int(m_model.items().size());
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return moveKeyboardTo(enabledButtonFrom(m_keyboardButton, -1));
    case Qt::Key_Right:
    case Qt::Key_Down:
        return moveKeyboardTo(enabledButtonFrom(m_keyboardButton, 1));
    // Scanning forward from -1 gives a result of at least 0 only when some enabled button exists;
    // otherwise the keyboard stays where it is.
    case Qt::Key_Home:
        return moveKeyboardTo(enabledButtonFrom(-1, 1) >= 0 ? enabledButtonFrom(-1, 1)
                                                            : m_keyboardButton);
    // The mirror of Home: scanning back from the item count finds a button only when the result is
    // below that count.
    case Qt::Key_End:
        return moveKeyboardTo(enabledButtonFrom(items, -1) < items ? enabledButtonFrom(items, -1)
                                                                   : m_keyboardButton);
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return clickButton(m_keyboardButton);
    default:
        // Keys the bar does not use are left to the base class.
        QWidget::keyPressEvent(event);
    }
}

void OfficeXPToolbar::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so the focus ring appears, then announces the keyboard's button.
    update();
    NotifyToolbarFocus(*this);
}

void OfficeXPToolbar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Repaints so the focus ring disappears.
    update();
}

std::optional<int> OfficeXPToolbar::GetStatus(int index) const {
    return m_model.status(index);
}

// The greyed copy: the picture on a 30 x 30 pixel surface of the disabled background, greyed
// over 32 x 32 pixels (both scaled to the screen's density).
QImage OfficeXPToolbar::disabledCopy(int index) const {
    const qreal ratio = devicePixelRatioF();
    // The model gives the side in twips; e.g. a 30 pixel side at ratio 1.5 becomes 45 device
    // pixels.
    const int side = int(std::lround(ToolbarModel::DisabledCopySize / TwipsPerPixel * ratio));
    QImage surface(side, side, QImage::Format_RGB32);
    // Lets the painter below work in logical pixels and makes drawImage in paintEvent draw the
    // copy at its logical size.
    surface.setDevicePixelRatio(ratio);
    surface.fill(ColorFromBgr(ToolbarModel::DisabledBackColor));
    {
        // The painter lives only in this block, so painting has ended before GrayOutPicture
        // changes the image.
        QPainter painter(&surface);
        const QSizeF size = m_model.button(index)->pictureSize / TwipsPerPixel;
        // The icon is drawn at the surface's top-left at the size the model recorded for it.
        m_icons[size_t(index)].paint(&painter, QRect(QPoint(0, 0), size.toSize()));
    }
    const int greyed = int(std::lround(GreyedPixels * ratio));
    GrayOutPicture(surface, ToolbarModel::DisabledBackColor, greyed, greyed);
    return surface;
}

QSize OfficeXPToolbar::sizeHint() const {
    // One ButtonStep past the next free x, rounded up to whole pixels, with a negative value taken
    // as zero; the height stays the fixed height.
    const int right = m_model.nextX() + ToolbarModel::ButtonStep;
    return {int(std::ceil(std::max(right, 0) / TwipsPerPixel)), height()};
}

QSize OfficeXPToolbar::minimumSizeHint() const {
    // The width may shrink to nothing; pictures beyond the right edge are then clipped.
    return {0, height()};
}

bool OfficeXPToolbar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // A position off every picture gives an index below 0, for which button() gives null.
        const int index = m_model.pictureAt(ToTwips(help->pos()));
        const ToolbarModel::Item* item = m_model.button(index);
        if (item && !item->toolTip.isEmpty()) {
            // Passing the picture's rectangle makes Qt hide the tooltip as soon as the pointer
            // leaves that picture.
            QToolTip::showText(help->globalPos(), item->toolTip, this,
                               ToPixels(QRectF(item->picture, item->pictureSize)).toRect());
        } else {
            // Hides a tooltip still showing from another picture.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void OfficeXPToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Painting runs back to front: white, hover boxes, focus ring, then pictures and separators on
    // top.
    painter.fillRect(rect(), Qt::white);
    const auto& items = m_model.items();

    // Hover boxes lie behind every other item.
    for (const auto& item : items) {
        if (item.kind != ToolbarModel::Kind::Button || !item.boxShown)
            continue;
        const QRectF box =
            ToPixels(QRectF(item.box, QSizeF(ToolbarModel::BoxWidth, ToolbarModel::BoxHeight)));
        const QRect pixels = box.toRect();
        painter.fillRect(pixels, ColorFromBgr(item.boxFill));
        painter.setPen(QPen(ColorFromBgr(item.boxBorder), 0));
        // A cosmetic pen on the rectangle shrunk by one pixel keeps the border inside the filled
        // area.
        painter.drawRect(pixels.adjusted(0, 0, -1, -1));
    }

    // The keyboard's button: a ring where the hover box stands.
    if (const ToolbarModel::Item* item = m_model.button(m_keyboardButton); item && hasFocus()) {
        // The ring starts BoxMargin twips left of the picture, level with its top, and has the
        // hover box's size.
        const QRectF box =
            ToPixels(QRectF(item->picture - QPointF(ToolbarModel::BoxMargin, 0),
                            QSizeF(ToolbarModel::BoxWidth, ToolbarModel::BoxHeight)));
        painter.setPen(QPen(ColorFromBgr(item->boxBorder), 1, Qt::DotLine));
        // Half-pixel insets keep the one-pixel dotted line inside the box.
        painter.drawRect(box.adjusted(0.5, 0.5, -1.5, -1.5));
    }

    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (item.kind == ToolbarModel::Kind::Separator) {
            // Separators are rounded to a whole pixel column and drawn over the bar's full height.
            const int x = int(std::lround(item.lineX / TwipsPerPixel));
            painter.setPen(QPen(ColorFromBgr(ToolbarModel::SeparatorColor), 0));
            painter.drawLine(x, 0, x, height());
        } else if (item.kind == ToolbarModel::Kind::Button) {
            const QPoint at = ToPixels(item.picture).toPoint();
            if (item.enabled) {
                const QSize size = (item.pictureSize / TwipsPerPixel).toSize();
                m_icons[i].paint(&painter, QRect(at, size));
            } else {
                // The stored copy carries its device pixel ratio, so it is drawn at its logical
                // size.
                painter.drawImage(at, m_disabledCopies[i]);
            }
        }
    }
}

QPoint OfficeXPToolbar::inPicture(int index, QPointF position) const {
    // Twips from the picture's top-left, as the mouse signals report; e.g. the pointer at (20, 10)
    // pixels over a picture at (150, 90) twips gives (150, 60).
    return (ToTwips(position) - m_model.button(index)->picture).toPoint();
}

void OfficeXPToolbar::mouseMoveEvent(QMouseEvent* event) {
    const int pressed = m_model.pressed();
    if (pressed >= 0) {
        // The held button keeps the pointer, as the window system routes it there until release.
        if (rect().contains(event->position().toPoint()))
            m_model.pointerOverPicture(pressed);
        else
            m_model.pointerLeft();
    } else if (const int index = m_model.pictureAt(ToTwips(event->position())); index >= 0) {
        m_model.pointerOverPicture(index);
    } else {
        m_model.pointerOverBar();
    }
    update();
}

void OfficeXPToolbar::mousePressEvent(QMouseEvent* event) {
    // Ignored while another press is held, and when any other mouse button is already down.
    if (m_model.pressed() >= 0 || event->buttons() != event->button())
        return;
    const int index = m_model.pictureAt(ToTwips(event->position()));
    if (index < 0)
        return;
    // ButtonMouseDown is sent before the model records the press.
    const QPoint at = inPicture(index, event->position());
    emit ButtonMouseDown(index, ButtonMask(event->button()), ShiftMask(event->modifiers()), at.x(),
                         at.y());
    m_model.press(index);
    update();
}

void OfficeXPToolbar::mouseReleaseEvent(QMouseEvent* event) {
    const int index = m_model.pressed();
    // Acts only on the release that leaves no mouse button down, and only after a recorded press.
    if (index < 0 || event->buttons() != Qt::NoButton)
        return;
    // Measured from the pressed picture, even when the pointer has moved elsewhere.
    const QPoint at = inPicture(index, event->position());
    emit ButtonMouseUp(index, ButtonMask(event->button()), ShiftMask(event->modifiers()), at.x(),
                       at.y());
    m_model.release(index);
    // Read after release, so a click needs the pointer over the same picture it went down on.
    const bool onPicture = m_model.pictureAt(ToTwips(event->position())) == index;
    // While the press was held no leave event came, so a release outside the bar tells the model
    // now.
    if (!rect().contains(event->position().toPoint()))
        m_model.pointerLeft();
    update();
    if (onPicture && event->button() == Qt::LeftButton)
        emit ButtonClick(index, m_model.button(index)->key);
}

// Qt reports the pointer leaving the bar, also when a window opens over it, so no polling timer
// is needed. While a mouse button is held the bar keeps the pointer and sees it leave in
// mouseMoveEvent instead.
void OfficeXPToolbar::leaveEvent(QEvent* event) {
    // The model clears the hover state; update repaints without it.
    m_model.pointerLeft();
    update();
    QWidget::leaveEvent(event);
}

} // namespace kestrova
