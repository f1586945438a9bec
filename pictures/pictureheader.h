#pragma once

#include <optional>
#include <QSize>

class QString;

namespace kestrova {

// What a picture file's first bytes say: which of the formats web pages show it is in, and its
// size in pixels. Read from the header alone, so it is quick on a file of any size and needs no
// image library (and so no window system) at all.
struct PictureHeader {
    enum class Format { Png, Jpeg, Gif, WebP, Bmp, Svg };
    Format format;
    // Invalid where the header gives no size: a file cut short, an SVG sized by the page alone.
    QSize size;
};

// The header of the picture in this file; nothing for a file that is no such picture or cannot be
// read.
std::optional<PictureHeader> ReadPictureHeader(const QString& path);

} // namespace kestrova
