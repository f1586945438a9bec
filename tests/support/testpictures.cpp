// libvips first: its GLib headers name struct members "signals", which Qt makes a keyword.
// clang-format off
#include <vips/vips8>
// clang-format on

#include "tests/support/testpictures.h"

#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace kestrova::test {

namespace {

// A missing tool marks a non-fatal failure, and the empty path is still returned.
QString exiftool() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    EXPECT_FALSE(tool.isEmpty()) << "exiftool is needed (libimage-exiftool-perl)";
    return tool;
}

} // namespace

QString WritePhoto(const QString& path, QSize size, bool cameraData) {
    EXPECT_EQ(vips_init("kestrova-tests"), 0);
    QDir().mkpath(QFileInfo(path).absolutePath());
    using vips::VImage;
    // A 3-band black image plus one value per band gives a flat colour, which is then cast to
    // 8-bit.
    const auto plain = [](int width, int height, std::vector<double> colour) {
        return (VImage::black(width, height, VImage::option()->set("bands", 3)) + colour)
            .cast(VIPS_FORMAT_UCHAR);
    };
    // The right part takes the odd column: a width of 5 gives halves of 2 and 3.
    const int half = size.width() / 2;
    // The two flat halves are joined side by side. write_to_file then picks the format from the
    // path's suffix, with "[strip]" as a save option on the name.
    const VImage photo = plain(half, size.height(), {210, 60, 40})
                             .join(plain(size.width() - half, size.height(), {40, 90, 200}),
                                   VIPS_DIRECTION_HORIZONTAL);
    // libvips writes an EXIF block of its own unless told not to.
    photo.write_to_file((path + QStringLiteral("[strip]")).toUtf8().constData());
    if (cameraData)
        AddCameraData(path);
    return path;
}

void AddCameraData(const QString& path) {
    QProcess tool;
    tool.start(exiftool(), {"-q", "-overwrite_original", "-GPSLatitude=48.8583",
                            "-GPSLatitudeRef=N", "-GPSLongitude=2.2945", "-GPSLongitudeRef=E",
                            "-Make=Phonecam", "-Model=P1", "-XMP-dc:Creator=Vendor", path});
    // An ASSERT here returns from this function only; the caller's test goes on, marked failed.
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

QStringList MetadataTags(const QByteArray& bytes) {
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("picture"), bytes);
    QProcess tool;
    // -j prints JSON, -G prefixes each tag with its group ("EXIF:Make"), and -a keeps duplicate
    // tags.
    tool.start(exiftool(), {"-j", "-G", "-a", path});
    EXPECT_TRUE(tool.waitForFinished(60000));
    // The output is an array with one object for the one file given.
    const QJsonObject tags =
        QJsonDocument::fromJson(tool.readAllStandardOutput()).array().first().toObject();
    QStringList found;
    // Keeps tags by group prefix, plus any whose name mentions GPS in any letter case, such as
    // "Composite:GPSPosition".
    for (const QString& tag : tags.keys())
        if (tag.startsWith(u"EXIF:") || tag.startsWith(u"XMP") || tag.startsWith(u"IPTC:") ||
            tag.startsWith(u"ICC") || tag.contains(u"GPS", Qt::CaseInsensitive))
            found.append(tag);
    return found;
}

} // namespace kestrova::test
