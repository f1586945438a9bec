#pragma once

#include <QColor>

namespace kestrova {

// Colours are kept as 0x00BBGGRR integers (red in the low byte), the stored form.
inline QColor ColorFromBgr(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline quint32 BgrFromColor(const QColor& color) {
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

} // namespace kestrova
