#pragma once

#include "storage/result.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

namespace kestrova {

// One file of a picture's web version, made in memory; the caller writes it where the page is.
struct WebPictureFile {
    QString name;
    int width = 0;
    QByteArray bytes;
};

// A picture as it goes online. A photo or screenshot wider than a phone needs gets WebP copies at
// the widths screens ask for (only those below its own), and a fallback in its own format at most
// kWidestWebPicture wide under its own name, so a page that names the picture keeps working. All
// are upright, in sRGB and without EXIF, XMP or GPS data. A picture that needs none of this (an
// SVG, an animation, a small picture without camera data) goes as it is: `asIs` is set and the
// caller copies the file itself.
struct WebPicture {
    bool asIs = false;
    WebPictureFile fallback;         // empty when asIs
    QList<WebPictureFile> webpSizes; // narrowest first
    // The size the page shows the picture at (upright); invalid where the file does not tell.
    QSize size;
};

inline constexpr int kWebPictureWidths[] = {480, 960, 1600};
inline constexpr int kWidestWebPicture = 1600;

// Makes the web version of the picture at `sourcePath`; the fallback is named `fallbackName`, the
// WebP copies "<source name without suffix>-<width>.webp". A file that is no picture, or cannot be
// read whole, is a failure naming it.
Result<WebPicture> MakeWebPicture(const QString& sourcePath, const QString& fallbackName);

// The name of the web version's fallback in `folder`: the picture's own name, so a page that names
// the picture keeps working, unless the picture itself lies there: the original is never
// overwritten by its smaller copy, which is then named after the widest web size.
QString WebFallbackName(const QString& sourcePath, const QString& folder);

// The srcset text of the WebP copies, each name after `prefix` (a folder and "/", or nothing) and
// made safe for an address inside an attribute: "a-480.webp 480w, a-960.webp 960w".
QString WebpSrcset(const WebPicture& picture, const QString& prefix);

} // namespace kestrova
