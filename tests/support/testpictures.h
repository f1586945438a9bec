#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kestrova::test {

// A photo as a phone writes it: a JPEG of `size` with a picture in each half (so a turn shows),
// and, with `cameraData`, the position it was taken at, the camera and an XMP packet.
QString WritePhoto(const QString& path, QSize size, bool cameraData);

// Adds what a phone's camera writes beside the picture: GPS position, camera, XMP (with exiftool).
void AddCameraData(const QString& path);

// Every tag exiftool finds in the file that tells more than its pixels: EXIF, XMP, IPTC, the colour
// profile, any GPS tag.
QStringList MetadataTags(const QByteArray& bytes);

} // namespace kestrova::test
