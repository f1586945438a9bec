#pragma once

#include <optional>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace kestrova {

// The toolbar's items and the look of each button (hover box, lifted picture, press colour,
// disabled), with every position in twips in the toolbar's own coordinates. The widget feeds it
// pointer happenings and draws what it holds; the widget raises the events.
class ToolbarModel final {
public:
    static constexpr int Height = 600;
    static constexpr int PictureTop = 45;
    static constexpr int BoxWidth = 525;
    static constexpr int BoxHeight = 510;
    static constexpr int BoxMargin = 45; // from the box's left edge to the picture's
    static constexpr int ButtonStep = 550;
    static constexpr int SeparatorStep = 90;
    static constexpr int StartX = -280;

    static constexpr quint32 DefaultHighlightBackColor = 14073525;
    static constexpr quint32 DefaultHighlightBorderColor = 7021576;
    static constexpr quint32 DefaultPressColor = 11899525;
    static constexpr int DefaultImageDisplacement = 10;
    static constexpr quint32 SeparatorColor = 10921638;
    static constexpr quint32 DisabledBackColor = 13752539;
    static constexpr int DisabledCopySize = 450;

    enum class Kind { Button, Separator, Nothing };

    struct Item {
        Kind kind = Kind::Nothing;
        QString key;
        QString toolTip;
        // Buttons: the picture's present top-left corner and its size.
        QPointF picture;
        QSizeF pictureSize;
        bool enabled = true;
        bool boxShown = false;
        QPointF box;
        quint32 boxBorder = 0;
        quint32 boxFill = 0;
        quint32 pressColor = 0;
        // Separators: the line's x position.
        int lineX = 0;
    };

    // Adds the next item (buttonType 1 a button, 0 a separator, anything else uses up the index)
    // and returns its index. Colours of 0 take the toolbar's own; an empty key becomes the index.
    int addButton(int buttonType, QSizeF pictureSize, const QString& buttonKey,
                  const QString& toolTipText, quint32 lineColor = 0, quint32 fillColor = 0,
                  quint32 pressColor = 0);

    // False when index is not a button.
    bool setStatus(int index, int status);
    // 1 enabled, 0 disabled; empty when index is not a button.
    std::optional<int> status(int index) const;

    // The enabled button whose picture lies under the point, or -1.
    int pictureAt(QPointF twips) const;

    // Pointer happenings.
    void pointerOverPicture(int index);
    void pointerOverBar();
    void press(int index);
    void release(int index);
    void pointerLeft();

    const std::vector<Item>& items() const { return m_items; }
    const Item* button(int index) const;
    int pressed() const { return m_pressed; }
    int nextX() const { return m_nextX; }

    quint32 highlightBackColor = DefaultHighlightBackColor;
    quint32 highlightBorderColor = DefaultHighlightBorderColor;
    quint32 pressColor = DefaultPressColor;
    int imageDisplacement = DefaultImageDisplacement;

private:
    Item* buttonAt(int index);
    void hideBox(int index);
    void dropHovered();
    void lift(Item& item);

    std::vector<Item> m_items;
    int m_nextX = StartX;
    int m_hovered = 0;
    bool m_lifted = false;
    int m_pressed = -1;
    quint32 m_savedFill = 0;
};

} // namespace kestrova
