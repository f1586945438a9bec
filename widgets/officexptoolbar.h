#pragma once

#include "widgets/toolbarmodel.h"

#include <optional>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <vector>

namespace kestrova {

// A white command strip 40 pixels (600 twips) high with picture buttons and separators laid out
// from the left in the order they are added. Hovering shows a box behind a button's picture and
// lifts the picture; holding a mouse button on it shows the press colour; a disabled button shows
// a greyed, embossed copy of its picture and raises no events.
//
//   auto* bar = new OfficeXPToolbar(window);
//   bar->setObjectName("OfficeXPToolbar1");
//   bar->AddButton(1, QIcon(":/editor/new.svg"), "new", "Start with a new file");
//   bar->AddButton(0, {}, {}, {});                       // separator
//   connect(bar, &OfficeXPToolbar::ButtonClick, window, &frmMain::onToolbarButtonClick);
//
// Items are numbered from 0 in the order added; buttons and separators share the numbering.
// Colours are 0x00BBGGRR integers.
//
// The keyboard reaches the bar as one stop of the Tab chain: the arrow keys, Home and End move
// between its enabled buttons, Return, Enter and Space click the one with the focus (a ring
// around its picture shows which). A screen reader sees a toolbar of named buttons.
class OfficeXPToolbar final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(quint32 HighlightBackColor READ HighlightBackColor WRITE setHighlightBackColor)
    Q_PROPERTY(quint32 HighlightBorderColor READ HighlightBorderColor WRITE setHighlightBorderColor)
    Q_PROPERTY(quint32 PressColor READ PressColor WRITE setPressColor)
    Q_PROPERTY(int ImageDisplacement READ ImageDisplacement WRITE setImageDisplacement)

public:
    explicit OfficeXPToolbar(QWidget* parent = nullptr);

    // buttonType 1 adds a button, 0 a separator. The icon is drawn at its natural size, at most
    // 24 x 24 pixels. An empty key becomes the item's index; colours of 0 take the toolbar's
    // present colours. Returns the new item's index.
    int AddButton(int buttonType, const QIcon& icon, const QString& buttonKey,
                  const QString& toolTipText, quint32 lineColor = 0, quint32 fillColor = 0,
                  quint32 pressColor = 0);
    // Status 0 disables the button at index, any other value enables it. False when index is not
    // a button.
    bool SetStatus(int index, int status);
    // 1 when the button at index is enabled, 0 when disabled; empty when index is not a button.
    std::optional<int> GetStatus(int index) const;

    // The colours are copied into each button as it is added: a change affects later buttons only.
    quint32 HighlightBackColor() const { return m_model.highlightBackColor; }
    void setHighlightBackColor(quint32 color) { m_model.highlightBackColor = color; }
    quint32 HighlightBorderColor() const { return m_model.highlightBorderColor; }
    void setHighlightBorderColor(quint32 color) { m_model.highlightBorderColor = color; }
    quint32 PressColor() const { return m_model.pressColor; }
    void setPressColor(quint32 color) { m_model.pressColor = color; }
    // How far a hovered picture is lifted, up and left, in twips.
    int ImageDisplacement() const { return m_model.imageDisplacement; }
    void setImageDisplacement(int twips) { m_model.imageDisplacement = twips; }

    const ToolbarModel& model() const { return m_model; }
    // The button the keyboard is at, or -1 when the bar has no button.
    int keyboardButton() const { return m_keyboardButton; }
    // Clicks a button as the pointer would: ButtonClick with its key, when it is enabled.
    void clickButton(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A button was clicked (left mouse button pressed and released on its picture).
    void ButtonClick(int index, const QString& key);
    // A mouse button went down or came up on a button's picture. button: 1 left, 2 right,
    // 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y: twips from the picture's top-left corner.
    void ButtonMouseDown(int index, int button, int shift, int x, int y);
    void ButtonMouseUp(int index, int button, int shift, int x, int y);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QImage disabledCopy(int index) const;
    QPoint inPicture(int index, QPointF position) const;
    // The enabled button `steps` buttons on from `from` (backwards when negative), stopping at
    // either end; `from` itself when there is none.
    int enabledButtonFrom(int from, int steps) const;
    void moveKeyboardTo(int index);

    ToolbarModel m_model;
    int m_keyboardButton = -1;
    std::vector<QIcon> m_icons;
    std::vector<QImage> m_disabledCopies;
};

} // namespace kestrova
