#pragma once

#include <array>
#include <QRect>
#include <QSize>

namespace kestrova {

// Which cell of the flat button's skin the face shows, and whether the leave timer runs. The
// widget feeds it pointer happenings and paints the cell it names.
class FlatButtonLook final {
public:
    enum Cell { Normal = 0, Pressed = 1, Disabled = 2, Hover = 3, Highlighted = 4 };

    int state() const { return m_state; }
    // 0 rests normal, 1 rests highlighted; any other value keeps the rest look there was.
    void setState(int state);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    Cell cell() const { return m_cell; }
    bool leaveTimerRunning() const { return m_leaveTimerRunning; }

    // Paints the rest look, or the disabled look.
    void refreshFace();
    // A pointer movement; returns true when it lies on the face, where MouseMove is raised.
    // `buttons` is the mask of held mouse buttons (1 left, 2 right, 4 middle).
    bool pointerMoved(int buttons, bool onFace);
    void pressed();
    void released();
    // A leave-timer tick; returns true when the pointer has left, where MouseOut is raised.
    bool leaveTick(bool pointerOutside);

private:
    int m_state = 0;
    bool m_enabled = true;
    Cell m_restCell = Normal;
    Cell m_cell = Normal;
    bool m_leaveTimerRunning = false;
};

// The skin: one row of five cells of 18 x 21 pixels.
namespace FlatButtonSkin {
constexpr int CellWidth = 18;
constexpr int CellHeight = 21;
constexpr int Cells = 5;
constexpr int Border = 3;

struct Piece {
    QRect source; // within the cell
    QRect target; // on the face
};

// The nine pieces that cover a face of the given size in pixels: corners kept at their size,
// edges and centre stretched, in painting order.
std::array<Piece, 9> NinePieces(QSize face);
} // namespace FlatButtonSkin

} // namespace kestrova
