#pragma once

#include "widgets/flatbuttonlook.h"

#include <optional>
#include <QTimer>
#include <QWidget>

namespace kestrova {

// A push button painted from a skin: a blue-bordered face with softened corners, a hover look,
// a pressed look, a disabled look and, with State 1, a highlighted rest look. The caption is
// centred on the face; a '&' in it marks the access key (Alt+letter clicks the button).
//
//   auto* next = new xpcmdbutton(wizard);
//   next->setObjectName("xpcmdNext");   // shown as the caption until a caption is set
//   next->setCaption("&Next >>");
//   connect(next, &xpcmdbutton::Click, wizard, &frmWizard::xpcmdNext_Click);
//
// Enabled is the widget's own enabled state and Font its font: a disabled button takes no pointer
// or key input. Space, Return and Enter click a button that has the keyboard focus. A screen
// reader sees a push button named by its caption.
class xpcmdbutton final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int State READ State WRITE setState)

public:
    static constexpr quint32 DisabledCaptionColor = 9609633;

    explicit xpcmdbutton(QWidget* parent = nullptr);

    // The caption; the button's object name until one is set.
    QString Caption() const;
    void setCaption(const QString& caption);
    // Rest look: 0 normal, 1 highlighted; any other value keeps the rest look there was.
    int State() const { return m_look.state(); }
    void setState(int state);

    const FlatButtonLook& look() const { return m_look; }

    QSize sizeHint() const override;

signals:
    // Once per click on the face or the caption, and on the access key.
    void Click();
    // Key and mouse events passed on. keyCode is the Qt key; shift: 1 Shift, 2 Ctrl, 4 Alt;
    // button: 1 left, 2 right, 4 middle; x, y in pixels on the face.
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    // The pointer left the button.
    void MouseOut();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void showLook();
    void leaveTick();
    void registerAccessKey();

    FlatButtonLook m_look;
    std::optional<QString> m_caption;
    QTimer m_leaveTimer;
    int m_accessKey = 0;
    bool m_leftHeld = false;
};

} // namespace kestrova
