/*
 * Implements the skinned push button. m_look keeps the button's visual state; the event handlers
 * report presses, moves, releases and enable changes to it and repaint, and paintEvent draws the
 * skin cell the look names, stretched in nine pieces, with the caption centred on top. A left
 * press and release inside the button, Return or Enter, Space on release and the access key each
 * emit Click, and the raw key and mouse events are passed on as signals. A widget gets no move
 * event once the pointer has gone, so a 10 ms timer started by the first move polls the cursor
 * until the look accepts that it has left, then emits MouseOut.
 */
#include "widgets/xpcmdbutton.h"

#include "widgets/bgrcolor.h"
#include "widgets/eventmasks.h"
#include "widgets/xpcmdbuttonaccessible.h"

#include <algorithm>
#include <QAccessible>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

// Resources of a static library must be registered by name from the global namespace.
static void InitWidgetResources() {
    Q_INIT_RESOURCE(widgets);
}

namespace kestrova {

namespace {

// Milliseconds between cursor polls while the pointer may be leaving; kept short so MouseOut
// follows the pointer closely.
constexpr int LeaveInterval = 10;

// The skin at the screen's density: the double-size drawing on high-density screens.
QPixmap Skin(qreal ratio) {
    // The static's initializer runs once, on the first paint, so the resources are registered
    // before the first load and never again.
    static bool registered = (InitWidgetResources(), true);
    Q_UNUSED(registered);
    // Any ratio above 1, even 1.25, takes the double-size drawing. It is marked at ratio 2 so that
    // Qt draws it at its logical size.
    const bool dense = ratio > 1.0;
    QPixmap skin(dense ? QStringLiteral(":/kestrova/widgets/xpcmdskin@2x.png")
                       : QStringLiteral(":/kestrova/widgets/xpcmdskin.png"));
    skin.setDevicePixelRatio(dense ? 2.0 : 1.0);
    return skin;
}

} // namespace

xpcmdbutton::xpcmdbutton(QWidget* parent) : QWidget(parent) {
    // Installs the accessibility factory before the widget can be asked about; the install itself
    // happens once, however many buttons are made.
    InstallFlatButtonAccessibility();
    // Mouse tracking delivers move events with no button held, which the hover look and MouseMove
    // need.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_leaveTimer.setInterval(LeaveInterval);
    connect(&m_leaveTimer, &QTimer::timeout, this, &xpcmdbutton::leaveTick);
    // While no caption is set, the object name is the caption, so a rename must re-register the
    // access key and recompute the size hint.
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (!m_caption)
            registerAccessKey();
        updateGeometry();
        update();
    });
    m_look.refreshFace();
}

QString xpcmdbutton::Caption() const {
    // A caption set explicitly wins over the name even when it is empty; only a button with no
    // caption at all falls back.
    return m_caption.value_or(objectName());
}

void xpcmdbutton::setCaption(const QString& caption) {
    m_caption = caption;
    registerAccessKey();
    updateGeometry();
    update();
    // Screen readers name the button by its caption, so they are told that it changed.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

void xpcmdbutton::setState(int state) {
    m_look.setState(state);
    update();
}

void xpcmdbutton::registerAccessKey() {
    // The old shortcut is released first, so a caption change does not leave the previous letter
    // clicking the button.
    if (m_accessKey)
        releaseShortcut(m_accessKey);
    m_accessKey = 0;
    // mnemonic gives Alt plus the letter after a single '&', or an empty sequence when there is
    // none; then no shortcut is grabbed and m_accessKey stays 0.
    const QKeySequence key = QKeySequence::mnemonic(Caption());
    if (!key.isEmpty())
        m_accessKey = grabShortcut(key);
}

QSize xpcmdbutton::sizeHint() const {
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, Caption());
    // The text plus 10 pixels each side and 4 above and below, never under 75 by 25: a caption 40
    // pixels wide still asks for 75, and one 70 wide asks for 90.
    return {std::max(75, text.width() + 20), std::max(25, text.height() + 8)};
}

bool xpcmdbutton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Shortcut:
        // Only this button's own access key clicks it; any other shortcut id goes on to QWidget.
        if (static_cast<QShortcutEvent*>(event)->shortcutId() == m_accessKey) {
            emit Click();
            return true;
        }
        break;
    case QEvent::Show:
    case QEvent::Resize:
        // The face is refreshed on every show and resize, and the event still goes on to QWidget.
        showLook();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void xpcmdbutton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // A disabled widget gets no input events, so the look must be told of the change here
        // rather than by the handlers.
        m_look.setEnabled(isEnabled());
        update();
    } else if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void xpcmdbutton::showLook() {
    m_look.refreshFace();
    update();
}

void xpcmdbutton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap skin = Skin(devicePixelRatioF());
    const qreal scale = skin.devicePixelRatio();
    // The skin is a strip of same-width cells side by side. The look's cell number picks one by
    // shifting every source piece along x.
    const QPoint cell(int(m_look.cell()) * FlatButtonSkin::CellWidth, 0);
    for (const auto& piece : FlatButtonSkin::NinePieces(size())) {
        const QRect source = piece.source.translated(cell);
        // Source rectangles are in logical pixels, so they are multiplied by the skin's ratio to
        // address the real pixels of the double-size drawing.
        painter.drawPixmap(QRectF(piece.target), skin,
                           QRectF(source.topLeft() * scale, source.size() * scale));
    }

    const QString caption = Caption();
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, caption);
    // Centred by hand from the measured size with integer division, so an odd leftover pixel falls
    // on the right or the bottom.
    const QRect textRect(QPoint((width() - text.width()) / 2, (height() - text.height()) / 2),
                         text);
    painter.setPen(isEnabled() ? QColor(Qt::black) : ColorFromBgr(DisabledCaptionColor));
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, caption);

    // The focus mark is a rounded rectangle 3.5 pixels inside the edge; the half pixel puts the
    // 1-pixel pen on whole pixels.
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 60, 116, 90), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5), 1.5, 1.5);
    }
}

void xpcmdbutton::mouseMoveEvent(QMouseEvent* event) {
    // The leave poll runs from the first move until the pointer is seen to have left.
    if (!m_leaveTimer.isActive())
        m_leaveTimer.start();
    const QPointF at = event->position();
    const bool onFace = at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height();
    const int buttons = ButtonMask(event->buttons());
    // MouseMove and a repaint follow only when the look's pointerMoved returns true, not on every
    // move.
    if (m_look.pointerMoved(buttons, onFace)) {
        emit MouseMove(buttons, ShiftMask(event->modifiers()), at.toPoint().x(), at.toPoint().y());
        update();
    }
}

void xpcmdbutton::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Remembers a left press made on this button, so a left release with no press here before it
    // never clicks.
    if (event->button() == Qt::LeftButton)
        m_leftHeld = true;
    emit MouseDown(ButtonMask(event->button()), ShiftMask(event->modifiers()), at.x(), at.y());
    m_look.pressed();
    update();
}

void xpcmdbutton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseUp(ButtonMask(event->button()), ShiftMask(event->modifiers()), at.x(), at.y());
    m_look.released();
    update();
    // std::exchange clears the mark whatever the outcome. A click needs a left release, a left
    // press before it, and the release point inside the button.
    if (event->button() == Qt::LeftButton && std::exchange(m_leftHeld, false) &&
        rect().contains(at))
        emit Click();
}

void xpcmdbutton::keyPressEvent(QKeyEvent* event) {
    emit KeyDown(event->key(), ShiftMask(event->modifiers()));
    // KeyPress carries the UTF-16 code of the first character typed; keys that type no text send
    // none.
    if (!event->text().isEmpty())
        emit KeyPress(event->text().front().unicode());
    // Return and Enter click the button with the focus at once, as they do a dialog's buttons;
    // Space clicks it when it comes up.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Auto-repeat is ignored, so holding Return clicks once. Return, Enter and Space are kept from
    // QWidget, which would otherwise pass them on to the parent.
    if (enter && !event->isAutoRepeat())
        emit Click();
    else if (!enter && event->key() != Qt::Key_Space)
        QWidget::keyPressEvent(event);
}

void xpcmdbutton::keyReleaseEvent(QKeyEvent* event) {
    emit KeyUp(event->key(), ShiftMask(event->modifiers()));
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        emit Click();
    else
        QWidget::keyReleaseEvent(event);
}

void xpcmdbutton::leaveTick() {
    // The cursor is read directly, because no move event arrives once the pointer is outside.
    const QPointF at = mapFromGlobal(QCursor::pos());
    const bool outside = at.x() < 0 || at.x() > width() || at.y() < 0 || at.y() > height();
    // The timer stops only when the look accepts the leave; until then it keeps polling.
    if (m_look.leaveTick(outside)) {
        m_leaveTimer.stop();
        emit MouseOut();
        update();
    }
}

} // namespace kestrova
