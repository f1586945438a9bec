#include "widgets/grayoutpicture.h"

#include <gtest/gtest.h>
#include <QImage>

namespace kestrova {
namespace {

constexpr QRgb Back = 0xFFDBD8D1; // 0x00BBGGRR 13752539 is RGB(219, 216, 209)
constexpr quint32 BackBgr = 13752539;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Grey = 0xFF808080;

TEST(GrayOutPicture, GreysColoursDropsWhiteAndEmbossesTheLowerRight) {
    // . = background, w = white, r = red, b = blue
    const char* rows[] = {"wr..", ".b..", "...w", "...."};
    QImage surface(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const char c = rows[y][x];
            surface.setPixel(x, y,
                             c == 'w'   ? White
                             : c == 'r' ? 0xFFFF0000
                             : c == 'b' ? 0xFF0000FF
                                        : Back);
        }
    }
    GrayOutPicture(surface, BackBgr, 3, 3);

    // The red at (1,0) gets a white edge at (2,1); the blue at (1,1) gets one at (2,2).
    const QRgb expected[4][4] = {{Back, Grey, Back, Back},
                                 {Back, Grey, White, Back},
                                 {Back, Back, White, Back},
                                 {Back, Back, Back, Back}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(surface.pixel(x, y), expected[y][x]) << x << "," << y;
    }
}

TEST(GrayOutPicture, AGreyNeighbourKeepsItsGreyAndTheAreaMayOverrunTheSurface) {
    QImage surface(3, 3, QImage::Format_RGB32);
    surface.fill(0xFF00FF00);
    surface.setPixel(0, 0, Back);
    // Greying 32 x 32 over a 3 x 3 surface: everything green turns grey and, with no pixel left
    // that is not grey below and right, no white edge appears.
    GrayOutPicture(surface, BackBgr, 32, 32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(surface.pixel(x, y), x + y == 0 ? Back : Grey) << x << "," << y;
    }
}

} // namespace
} // namespace kestrova
