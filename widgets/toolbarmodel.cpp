/*
 * Keeps the toolbar's items in a vector whose index is each item's id, laying buttons and
 * separators out left to right from StartX as they are added. Pointer calls drive a small hover
 * state: the hovered index, whether its picture is lifted (moved up and left by
 * imageDisplacement), and which button is pressed. A press saves the fill colour and a release
 * puts it back. Lookups go through buttonAt, so an index that is out of range or names a separator
 * makes a call do nothing or report that it failed.
 */
#include "widgets/toolbarmodel.h"

#include <QRectF>

namespace kestrova {

int ToolbarModel::addButton(int buttonType, QSizeF pictureSize, const QString& buttonKey,
                            const QString& toolTipText, quint32 lineColor, quint32 fillColor,
                            quint32 buttonPressColor) {
    const int index = int(m_items.size());
    Item item;
    if (buttonType == 1) {
        // x advances before the button is placed, so the first button's picture sits at StartX +
        // ButtonStep = 270.
        m_nextX += ButtonStep;
        item.kind = Kind::Button;
        item.key = buttonKey.isEmpty() ? QString::number(index) : buttonKey;
        item.toolTip = toolTipText;
        item.picture = QPointF(m_nextX, PictureTop);
        item.pictureSize = pictureSize;
        item.boxBorder = lineColor ? lineColor : highlightBorderColor;
        item.boxFill = fillColor ? fillColor : highlightBackColor;
        item.pressColor = buttonPressColor ? buttonPressColor : pressColor;
    } else if (buttonType == 0) {
        item.kind = Kind::Separator;
        // The line sits one ButtonStep ahead, but only SeparatorStep is added. Example: after a
        // button at 270, the line is at 820 and the next button's picture at 270 + 90 + 550 = 910.
        item.lineX = m_nextX + ButtonStep;
        m_nextX += SeparatorStep;
    }
    // Any other type is stored as Kind::Nothing, so it still takes up an index.
    m_items.push_back(item);
    return index;
}

ToolbarModel::Item* ToolbarModel::buttonAt(int index) {
    if (index < 0 || index >= int(m_items.size()) || m_items[size_t(index)].kind != Kind::Button)
        return nullptr;
    return &m_items[size_t(index)];
}

const ToolbarModel::Item* ToolbarModel::button(int index) const {
    // Goes through buttonAt for its checks; the item is not changed here.
    return const_cast<ToolbarModel*>(this)->buttonAt(index);
}

bool ToolbarModel::setStatus(int index, int status) {
    Item* item = buttonAt(index);
    if (!item)
        return false;
    item->enabled = status != 0;
    return true;
}

std::optional<int> ToolbarModel::status(int index) const {
    const Item* item = button(index);
    if (!item)
        return std::nullopt;
    return item->enabled ? 1 : 0;
}

int ToolbarModel::pictureAt(QPointF twips) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // Only enabled buttons can be hit. The first match in index order wins.
        if (item.kind == Kind::Button && item.enabled &&
            QRectF(item.picture, item.pictureSize).contains(twips))
            return int(i);
    }
    return -1;
}

void ToolbarModel::hideBox(int index) {
    if (Item* item = buttonAt(index))
        item->boxShown = false;
}

void ToolbarModel::dropHovered() {
    // The flag makes sure the picture is moved back only once.
    if (!m_lifted)
        return;
    m_lifted = false;
    if (Item* item = buttonAt(m_hovered))
        item->picture += QPointF(imageDisplacement, imageDisplacement);
}

void ToolbarModel::lift(Item& item) {
    m_lifted = true;
    // The box is placed from the picture's resting x before it moves. Example: a picture at (270,
    // 45) gives a box at x 225, and the picture moves to (260, 35).
    item.box = QPointF(item.picture.x() - BoxMargin, 0);
    item.boxShown = true;
    item.picture -= QPointF(imageDisplacement, imageDisplacement);
}

void ToolbarModel::pointerOverPicture(int index) {
    Item* item = buttonAt(index);
    if (!item)
        return;
    // m_hovered still names the old button here, so its box is hidden and its picture dropped
    // before the index moves on.
    if (index != m_hovered) {
        hideBox(m_hovered);
        dropHovered();
    }
    const bool wasLifted = m_lifted;
    m_hovered = index;
    // Lifts only when nothing is lifted, so repeated calls over the same picture do not keep
    // moving it.
    if (!wasLifted)
        lift(*item);
}

void ToolbarModel::pointerOverBar() {
    // While the hovered button is held down, its box stays.
    if (m_pressed == m_hovered)
        return;
    hideBox(m_hovered);
    dropHovered();
}

void ToolbarModel::press(int index) {
    Item* item = buttonAt(index);
    if (!item)
        return;
    m_pressed = index;
    m_savedFill = item->boxFill;
    item->boxFill = item->pressColor;
    // Pressing puts a lifted picture back at rest.
    if (m_lifted) {
        item->picture += QPointF(imageDisplacement, imageDisplacement);
        m_lifted = false;
    }
}

void ToolbarModel::release(int index) {
    Item* item = buttonAt(index);
    if (!item)
        return;
    m_pressed = -1;
    // Restores the fill saved by the latest press, whichever button this index names.
    if (item->boxFill != m_savedFill)
        item->boxFill = m_savedFill;
}

void ToolbarModel::pointerLeft() {
    // The pressed button keeps its box. dropHovered has effect only once, since it clears
    // m_lifted.
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (i == m_pressed)
            continue;
        hideBox(i);
        dropHovered();
    }
}

} // namespace kestrova
