/*
 * Keeps the flat button's look as a small state machine. setState and setEnabled choose the rest
 * cell, pointer movements and presses switch to Hover or Pressed, and a leave tick returns to the
 * rest cell once the pointer is outside. NinePieces maps a skin cell onto a face of any size.
 */
#include "widgets/flatbuttonlook.h"

namespace kestrova {

void FlatButtonLook::setState(int state) {
    m_state = state;
    refreshFace();
}

void FlatButtonLook::setEnabled(bool enabled) {
    m_enabled = enabled;
    refreshFace();
}

void FlatButtonLook::refreshFace() {
    // A state other than 0 or 1 keeps the previous rest cell, and a disabled button shows Disabled
    // over whichever rest cell is kept.
    if (m_state == 1)
        m_restCell = Highlighted;
    else if (m_state == 0)
        m_restCell = Normal;
    m_cell = m_enabled ? m_restCell : Disabled;
}

bool FlatButtonLook::pointerMoved(int buttons, bool onFace) {
    // Any movement, on the face or not, starts the leave timer.
    m_leaveTimerRunning = true;
    if (!onFace)
        return false;
    // Only the left button alone (mask 1) shows Pressed. Left and right together (mask 3) shows
    // Hover.
    m_cell = buttons == 1 ? Pressed : Hover;
    return true;
}

void FlatButtonLook::pressed() {
    m_cell = Pressed;
}

void FlatButtonLook::released() {
    refreshFace();
}

bool FlatButtonLook::leaveTick(bool pointerOutside) {
    if (!m_leaveTimerRunning || !pointerOutside)
        return false;
    m_leaveTimerRunning = false;
    refreshFace();
    return true;
}

namespace FlatButtonSkin {

std::array<Piece, 9> NinePieces(QSize face) {
    const int w = face.width();
    const int h = face.height();
    const int b = Border;
    const int middleW = CellWidth - 2 * b;
    const int middleH = CellHeight - 2 * b;
    const int right = CellWidth - b;
    const int bottom = CellHeight - b;
    return {{
        {{0, 0, b, b}, {0, 0, b, b}},
        {{right, 0, b, b}, {w - b, 0, b, b}},
        {{right, bottom, b, b}, {w - b, h - b, b, b}},
        {{0, bottom, b, b}, {0, h - b, b, b}},
        {{b, 0, middleW, b}, {b, 0, w - 2 * b, b}},
        {{right, b, b, middleH}, {w - b, b, b, h - 2 * b}},
        {{0, b, b, middleH}, {0, b, b, h - 2 * b}},
        {{b, bottom, middleW, b}, {b, h - b, w - 2 * b, b}},
        {{b, b, middleW, middleH}, {b, b, w - 2 * b, h - 2 * b}},
    }};
}

} // namespace FlatButtonSkin

} // namespace kestrova
