// The web version of a picture, checked on pictures the tests make with libvips (and exiftool for
// the camera data a photo carries): sizes, orientation, colour, transparency, what goes as it is.
// libvips first: its GLib headers name struct members "signals", which Qt makes a keyword.
// clang-format off
#include <vips/vips8>
// clang-format on

#include "pictures/webpicture.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpictures.h"

#include <gtest/gtest.h>
#include <lcms2.h>

namespace kestrova::test {
namespace {

using vips::VImage;

bool startVips() {
    static const bool started = vips_init("pictures_tests") == 0;
    return started;
}

// A picture of one colour; four bands for one with transparency.
VImage Plain(int width, int height, std::vector<double> colour) {
    EXPECT_TRUE(startVips());
    return (VImage::black(width, height, VImage::option()->set("bands", int(colour.size()))) +
            colour)
        .cast(VIPS_FORMAT_UCHAR);
}

// The left half one colour, the right half another, so a turn or a mirror shows.
VImage Halves(int width, int height, std::vector<double> left, std::vector<double> right) {
    return Plain(width / 2, height, left)
        .join(Plain(width - width / 2, height, right), VIPS_DIRECTION_HORIZONTAL);
}

QString Save(const VImage& image, const QString& path, const char* options = "") {
    image.write_to_file((path + QString::fromLatin1(options)).toUtf8().constData());
    return path;
}

VImage Decoded(const QByteArray& bytes) {
    return VImage::new_from_buffer(bytes.constData(), size_t(bytes.size()), "");
}

std::vector<double> PixelAt(const QByteArray& bytes, double x, double y) {
    const VImage image = Decoded(bytes);
    return image.getpoint(int(x * (image.width() - 1)), int(y * (image.height() - 1)));
}

void ExpectColour(const std::vector<double>& pixel, const std::vector<double>& expected,
                  double tolerance, const char* where) {
    ASSERT_GE(pixel.size(), expected.size()) << where;
    for (size_t band = 0; band < expected.size(); ++band)
        EXPECT_NEAR(pixel[band], expected[band], tolerance) << where << ", band " << band;
}

QList<QByteArray> EveryFile(const WebPicture& picture) {
    QList<QByteArray> files{picture.fallback.bytes};
    for (const WebPictureFile& size : picture.webpSizes)
        files.append(size.bytes);
    return files;
}

QList<int> WebpWidths(const WebPicture& picture) {
    QList<int> widths;
    for (const WebPictureFile& size : picture.webpSizes)
        widths.append(size.width);
    return widths;
}

// Every file is what it says: its width, and the height that keeps the picture's proportions.
void ExpectSizesAsListed(const WebPicture& picture, QSize original) {
    for (const WebPictureFile& file : picture.webpSizes + QList{picture.fallback}) {
        const VImage image = Decoded(file.bytes);
        EXPECT_EQ(image.width(), file.width) << file.name.toStdString();
        EXPECT_NEAR(image.height(), double(file.width) * original.height() / original.width(), 1)
            << file.name.toStdString();
    }
    EXPECT_EQ(picture.size,
              QSize(picture.fallback.width, Decoded(picture.fallback.bytes).height()));
}

TEST(WebPicture, MakesOnlyTheWidthsBelowThePicturesOwn) {
    struct Case {
        const char* name;
        QSize size;
        bool cameraData;
        QList<int> webp;
        int fallback; // 0: the picture goes as it is
    };
    const QList<Case> cases{
        {"wide photo", {2400, 1600}, true, {480, 960, 1600}, 1600},
        {"exactly the widest", {1600, 900}, false, {480, 960}, 1600},
        {"between two widths", {1200, 800}, false, {480, 960}, 1200},
        {"small with camera data", {400, 300}, true, {}, 400},
        {"small and clean", {480, 200}, false, {}, 0},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // libvips writes an EXIF block of its own unless told not to.
        const QString path =
            Save(Halves(c.size.width(), c.size.height(), {200, 40, 40}, {40, 40, 200}),
                 folder.file(QStringLiteral("photo.jpg")), c.cameraData ? "" : "[strip]");
        if (c.cameraData)
            AddCameraData(path);
        const Result<WebPicture> picture = MakeWebPicture(path, QStringLiteral("photo.jpg"));
        ASSERT_TRUE(picture) << picture.error().toStdString();
        EXPECT_EQ(WebpWidths(*picture), c.webp);
        if (c.fallback == 0) {
            EXPECT_TRUE(picture->asIs);
            EXPECT_EQ(picture->size, c.size);
            continue;
        }
        EXPECT_FALSE(picture->asIs);
        EXPECT_EQ(picture->fallback.name, "photo.jpg");
        EXPECT_EQ(picture->fallback.width, c.fallback);
        EXPECT_EQ(Decoded(picture->fallback.bytes).get_string("vips-loader"),
                  std::string("jpegload_buffer"));
        for (const WebPictureFile& size : picture->webpSizes) {
            EXPECT_EQ(size.name, QStringLiteral("photo-%1.webp").arg(size.width));
            EXPECT_EQ(Decoded(size.bytes).get_string("vips-loader"),
                      std::string("webpload_buffer"));
        }
        ExpectSizesAsListed(*picture, c.size);
    }
}

TEST(WebPicture, DropsTheCameraDataOfAPhoto) {
    TestFolder folder;
    const QString path = Save(Halves(2000, 1500, {90, 140, 60}, {200, 180, 120}),
                              folder.file(QStringLiteral("holiday.jpg")));
    AddCameraData(path);
    ASSERT_TRUE(MetadataTags(TestFolder::read(path)).contains("EXIF:GPSLatitude"));

    const Result<WebPicture> picture = MakeWebPicture(path, QStringLiteral("holiday.jpg"));
    ASSERT_TRUE(picture) << picture.error().toStdString();
    for (const QByteArray& file : EveryFile(*picture))
        EXPECT_EQ(MetadataTags(file), QStringList());
}

// A phone holds its camera sideways and says so in the EXIF orientation; the page shows it upright.
TEST(WebPicture, TurnsAPhotoUpright) {
    TestFolder folder;
    VImage sideways = Halves(2000, 1000, {220, 30, 30}, {30, 30, 220}).copy();
    sideways.set(VIPS_META_ORIENTATION, 6); // turn a quarter clockwise to show
    const QString path = Save(sideways, folder.file(QStringLiteral("portrait.jpg")));

    const Result<WebPicture> picture = MakeWebPicture(path, QStringLiteral("portrait.jpg"));
    ASSERT_TRUE(picture) << picture.error().toStdString();
    EXPECT_EQ(picture->size, QSize(1000, 2000));
    EXPECT_EQ(WebpWidths(*picture), QList<int>({480, 960}));
    for (const QByteArray& file : EveryFile(*picture)) {
        // The stored left half is the top once turned.
        ExpectColour(PixelAt(file, 0.5, 0.1), {220, 30, 30}, 12, "top");
        ExpectColour(PixelAt(file, 0.5, 0.9), {30, 30, 220}, 12, "bottom");
        EXPECT_EQ(MetadataTags(file), QStringList());
    }
}

// An Adobe RGB (1998) profile, from its published primaries, white point and gamma.
QString AdobeRgbProfile(const QString& path) {
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    EXPECT_TRUE(cmsSaveProfileToFile(profile, path.toUtf8().constData()));
    cmsCloseProfile(profile);
    cmsFreeToneCurve(gamma);
    return path;
}

// A photo with its own colour profile is shown in the colours it was taken in, in sRGB.
TEST(WebPicture, BringsAnAdobeRgbPhotoIntoSrgb) {
    TestFolder folder;
    const std::vector<double> green{30, 200, 60};
    const VImage adobe =
        Plain(1200, 800, green)
            .icc_transform(
                AdobeRgbProfile(folder.file(QStringLiteral("adobe.icc"))).toUtf8().constData(),
                VImage::option()->set("input_profile", "srgb"));
    // The numbers stored differ from the sRGB ones, or the test would prove nothing.
    const std::vector<double> stored = adobe.getpoint(0, 0);
    ASSERT_GT(std::abs(stored[0] - green[0]), 30);
    const QString path = Save(adobe, folder.file(QStringLiteral("adobe.png")));
    ASSERT_TRUE(Decoded(TestFolder::read(path)).get_typeof(VIPS_META_ICC_NAME));

    const Result<WebPicture> picture = MakeWebPicture(path, QStringLiteral("adobe.png"));
    ASSERT_TRUE(picture) << picture.error().toStdString();
    ASSERT_FALSE(picture->asIs);
    for (const QByteArray& file : EveryFile(*picture)) {
        ExpectColour(PixelAt(file, 0.5, 0.5), green, 4, "middle");
        EXPECT_FALSE(Decoded(file).get_typeof(VIPS_META_ICC_NAME));
    }
}

TEST(WebPicture, KeepsAPngTransparent) {
    TestFolder folder;
    const QString path = Save(Halves(2000, 600, {0, 0, 0, 0}, {250, 120, 0, 255}),
                              folder.file(QStringLiteral("logo.png")));
    const Result<WebPicture> picture = MakeWebPicture(path, QStringLiteral("logo.png"));
    ASSERT_TRUE(picture) << picture.error().toStdString();
    EXPECT_EQ(Decoded(picture->fallback.bytes).get_string("vips-loader"),
              std::string("pngload_buffer"));
    for (const QByteArray& file : EveryFile(*picture)) {
        EXPECT_TRUE(Decoded(file).has_alpha());
        EXPECT_EQ(PixelAt(file, 0.1, 0.5)[3], 0);
        ExpectColour(PixelAt(file, 0.9, 0.5), {250, 120, 0, 255}, 6, "opaque half");
    }
}

// A clean screenshot that needs no shrinking keeps its own bytes: encoding it again only costs.
TEST(WebPicture, KeepsTheBytesOfACleanPictureThatNeedsNoShrinking) {
    TestFolder folder;
    const QString path =
        Save(Halves(1280, 800, {10, 10, 10}, {240, 240, 240}), folder.file("shot.png"));
    const Result<WebPicture> picture = MakeWebPicture(path, QStringLiteral("shot.png"));
    ASSERT_TRUE(picture) << picture.error().toStdString();
    EXPECT_EQ(picture->fallback.bytes, TestFolder::read(path));
    EXPECT_EQ(WebpWidths(*picture), QList<int>({480, 960}));
}

TEST(WebPicture, LetsAnAnimationAndAnSvgGoAsTheyAre) {
    TestFolder folder;
    VImage frames = Plain(800, 300, {255, 0, 0})
                        .join(Plain(800, 300, {0, 0, 255}), VIPS_DIRECTION_VERTICAL)
                        .copy();
    frames.set(VIPS_META_PAGE_HEIGHT, 300);
    const QString gif = Save(frames, folder.file(QStringLiteral("spinner.gif")));
    ASSERT_EQ(Decoded(TestFolder::read(gif)).get_int(VIPS_META_N_PAGES), 2);
    const QString svg = folder.write(
        QStringLiteral("logo.svg"),
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="900" height="300"><rect/></svg>)");

    for (const auto& [path, size] : {std::pair{gif, QSize(800, 300)}, {svg, QSize(900, 300)}}) {
        const Result<WebPicture> picture = MakeWebPicture(path, QFileInfo(path).fileName());
        ASSERT_TRUE(picture) << picture.error().toStdString();
        EXPECT_TRUE(picture->asIs) << path.toStdString();
        EXPECT_EQ(picture->size, size) << path.toStdString();
        EXPECT_TRUE(picture->webpSizes.isEmpty());
    }
}

TEST(WebPicture, RefusesWhatIsNoPictureOrCannotBeReadWhole) {
    TestFolder folder;
    const QByteArray jpeg = TestFolder::read(
        Save(Halves(2000, 1500, {1, 2, 3}, {200, 100, 50}), folder.file(QStringLiteral("a.jpg"))));
    const QString text = folder.write(QStringLiteral("notes.jpg"), "just a note, not a photo\n");
    const QString cut = folder.write(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2));
    for (const QString& path : {text, cut, folder.file(QStringLiteral("missing.jpg"))}) {
        const Result<WebPicture> picture = MakeWebPicture(path, QStringLiteral("a.jpg"));
        ASSERT_FALSE(picture) << path.toStdString();
        EXPECT_TRUE(picture.error().contains(path)) << picture.error().toStdString();
    }
}

TEST(WebPicture, SrcsetNamesEverySizeAsAnAddress) {
    WebPicture picture;
    picture.webpSizes = {{"my shot, v2&3-480.webp", 480, {}}, {"my shot, v2&3-960.webp", 960, {}}};
    EXPECT_EQ(
        WebpSrcset(picture, QStringLiteral("images/")),
        "images/my%20shot%2C%20v2%263-480.webp 480w, images/my%20shot%2C%20v2%263-960.webp 960w");
    EXPECT_EQ(WebpSrcset(WebPicture(), QString()), QString());
}

} // namespace
} // namespace kestrova::test
