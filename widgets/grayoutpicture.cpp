/*
 * Greys out a picture in two passes over a grid of (w+1) x (h+1) pixels. The first pass recolours
 * each pixel and marks every grey pixel and every grid point off the surface. The second pass
 * writes white just below and to the right of each marked point whose diagonal neighbour is
 * unmarked and on the surface.
 */
#include "widgets/grayoutpicture.h"

#include "widgets/bgrcolor.h"

#include <QImage>
#include <vector>

namespace kestrova {

namespace {

constexpr quint32 White = 16777215;
constexpr quint32 Grey = 8421504;

} // namespace

void GrayOutPicture(QImage& surface, quint32 backColor, int w, int h) {
    if (w < 0 || h < 0)
        return;
    const QRgb back = ColorFromBgr(backColor).rgb();
    const QRgb grey = ColorFromBgr(Grey).rgb();
    const QRgb white = ColorFromBgr(White).rgb();
    const auto inside = [&](int x, int y) { return surface.valid(x, y); };

    // A pixel outside the surface reads as grey, so it never gets a white edge written to it.
    std::vector<bool> marked(size_t(w + 1) * size_t(h + 1), false);
    const auto mark = [&](int x, int y) -> std::vector<bool>::reference {
        return marked[size_t(y) * size_t(w + 1) + size_t(x)];
    };
    for (int x = 0; x <= w; ++x) {
        for (int y = 0; y <= h; ++y) {
            if (!inside(x, y)) {
                mark(x, y) = true;
                continue;
            }
            // Alpha is forced to opaque, so a pixel matches the opaque back, grey and white values
            // whatever its own alpha.
            const QRgb colour = surface.pixel(x, y) | 0xFF000000u;
            if (colour == back)
                continue;
            if (colour == white) {
                surface.setPixel(x, y, back);
            } else {
                surface.setPixel(x, y, grey);
                mark(x, y) = true;
            }
        }
    }
    // Stopping at w-1 and h-1 keeps x+1 and y+1 inside the marked grid.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (mark(x, y) && !mark(x + 1, y + 1) && inside(x + 1, y + 1))
                surface.setPixel(x + 1, y + 1, white);
        }
    }
}

} // namespace kestrova
