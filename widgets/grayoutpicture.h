#pragma once

#include <QtGlobal>

class QImage;

namespace kestrova {

// Turns the picture in the top-left w x h pixels (bounds included) of `surface` into the
// disabled look: white vanishes into the background colour, every other colour becomes a flat
// grey, and the grey shape gets a one-pixel white edge below and to the right. Pixels already in
// the background colour stay. Colours are 0x00BBGGRR; pixels outside the surface are left alone.
void GrayOutPicture(QImage& surface, quint32 backColor, int w, int h);

} // namespace kestrova
