#pragma once

#include <QSize>
#include <QString>

namespace kestrova::bench {

// A photo as a phone's camera writes it: a JPEG with the detail and grain of a real scene (about
// 3 MB at 4000 x 3000), EXIF with the GPS position and camera, and an XMP packet (exiftool).
// False when libvips or exiftool fails.
bool WriteCameraPhoto(const QString& path, QSize size);

} // namespace kestrova::bench
