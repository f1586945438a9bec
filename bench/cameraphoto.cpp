// libvips first: its GLib headers name struct members "signals", which Qt makes a keyword.
// clang-format off
#include <vips/vips8>
// clang-format on

#include "bench/cameraphoto.h"

#include <QFile>
#include <QProcess>

namespace kestrova::bench {

bool WriteCameraPhoto(const QString& path, QSize size) {
    using vips::VImage;
    if (vips_init("kestrova-bench") != 0)
        return false;
    const int w = size.width();
    const int h = size.height();
    const auto perlin = [&](int cell, double amount) {
        return VImage::perlin(w, h, VImage::option()->set("cell_size", cell)) * amount;
    };
    try {
        // Light and shade over the scene, texture at two scales, and the sensor's grain.
        const VImage broad = perlin(300, 1);
        const VImage wide = perlin(700, 1);
        const VImage mid = perlin(64, 35);
        const VImage texture = perlin(24, 40) + perlin(60, 30);
        const VImage red = broad * 90 + 128 + mid;
        const VImage green = wide * 80 + 110 - mid;
        const VImage blue = broad * -70 + 100 + wide * 40;
        const VImage grain = VImage::gaussnoise(w, h, VImage::option()->set("sigma", 9.0));
        const VImage photo =
            (red.bandjoin({green, blue}) + grain + texture).cast(VIPS_FORMAT_UCHAR);
        photo.jpegsave(QFile::encodeName(path).constData(),
                       VImage::option()->set("Q", 84)->set("strip", true));
    } catch (const vips::VError&) {
        return false;
    }
    QProcess exiftool;
    exiftool.start(QStringLiteral("exiftool"),
                   {"-q", "-overwrite_original", "-GPSLatitude=48.8583", "-GPSLatitudeRef=N",
                    "-GPSLongitude=2.2945", "-GPSLongitudeRef=E", "-Make=Phonecam", "-Model=P1",
                    "-Orientation#=1", "-XMP-dc:Creator=Vendor", path});
    return exiftool.waitForFinished(60000) && exiftool.exitCode() == 0;
}

} // namespace kestrova::bench
