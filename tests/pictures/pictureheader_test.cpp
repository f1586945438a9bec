#include "pictures/pictureheader.h"
#include "tests/support/testfiles.h"

#include <functional>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

namespace kestrova::test {
namespace {

using Format = PictureHeader::Format;

// An odd size over 255 on both sides, so that every byte of the stored width and height counts.
constexpr QSize kSize(2345, 301);

QByteArray Written(const char* format, int quality, bool alpha, bool progressive = false) {
    QImage image(kSize, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? QColor(10, 200, 30, 120) : QColor(Qt::darkCyan));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// A JPEG with a large segment and fill bytes before its frame header, as cameras write them.
QByteArray JpegWithLargeSegment() {
    const QByteArray plain = Written("jpeg", 80, false);
    QByteArray segment("\xff\xe1");
    const QByteArray data(60000, 'x');
    char length[2];
    qToBigEndian<quint16>(quint16(data.size() + 2), length);
    segment += QByteArray(length, 2) + data + "\xff\xff";
    return plain.left(2) + segment + plain.mid(2);
}

QByteArray Gif() {
    QByteArray head("GIF89a");
    char size[4];
    qToLittleEndian<quint16>(quint16(kSize.width()), size);
    qToLittleEndian<quint16>(quint16(kSize.height()), size + 2);
    return head + QByteArray(size, 4) + QByteArray("\xf7\x00\x00", 3) + QByteArray(768, '\0') + ";";
}

struct RasterCase {
    const char* name;
    std::function<QByteArray()> bytes;
    Format format;
    // The header's first chunk or marker that this case is about, where it matters.
    QByteArray chunk;
};

// Pictures as Qt writes them, and what Qt itself reads as their size.
TEST(PictureHeader, ReadsTheSizeOfEveryRasterFormatAsQtDoes) {
    const QList<RasterCase> cases{
        {"png", [] { return Written("png", -1, true); }, Format::Png, {}},
        {"baseline jpeg", [] { return Written("jpeg", 80, false); }, Format::Jpeg, {}},
        {"progressive jpeg", [] { return Written("jpeg", 80, false, true); }, Format::Jpeg, {}},
        {"jpeg with a large segment", JpegWithLargeSegment, Format::Jpeg, {}},
        {"gif", Gif, Format::Gif, {}},
        {"bmp", [] { return Written("bmp", -1, false); }, Format::Bmp, {}},
        {"lossy webp", [] { return Written("webp", 80, false); }, Format::WebP, "VP8 "},
        {"lossless webp", [] { return Written("webp", 100, false); }, Format::WebP, "VP8L"},
        {"lossy webp with alpha", [] { return Written("webp", 80, true); }, Format::WebP, "VP8X"},
    };
    TestFolder folder;
    for (const RasterCase& c : cases) {
        const QByteArray bytes = c.bytes();
        if (!c.chunk.isEmpty()) {
            ASSERT_EQ(bytes.mid(12, 4), c.chunk) << c.name;
        }
        const QString path = folder.write(QString::fromLatin1(c.name), bytes);
        const std::optional<PictureHeader> header = ReadPictureHeader(path);
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(header->format, c.format) << c.name;
        EXPECT_EQ(header->size, kSize) << c.name;
        // Qt reads no GIF written by hand without its picture data.
        if (c.format != Format::Gif) {
            EXPECT_EQ(header->size, QImageReader(path).size()) << c.name;
        }
    }
}

TEST(PictureHeader, TellsPicturesWithoutASizeFromFilesThatAreNone) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<Format> format; // nothing: no picture
    };
    const QList<Case> cases{
        {"svg",
         "<?xml version=\"1.0\"?>\n<!-- logo -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "width=\"3000\"><rect/></svg>",
         Format::Svg},
        {"png cut short", TinyPng().left(12), Format::Png},
        {"jpeg cut short", Written("jpeg", 80, false).left(40), Format::Jpeg},
        {"xhtml page", "<?xml version=\"1.0\"?>\n<html><body><svg/></body></html>", std::nullopt},
        {"private key",
         "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n"
         "-----END OPENSSH PRIVATE KEY-----\n",
         std::nullopt},
        {"text beginning with BM", "BMW parts list, spring catalogue: 4 pages\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        const std::optional<PictureHeader> header =
            ReadPictureHeader(folder.write(QString::fromLatin1(c.name), c.bytes));
        ASSERT_EQ(header.has_value(), c.format.has_value()) << c.name;
        if (!header)
            continue;
        EXPECT_EQ(header->format, *c.format) << c.name;
        EXPECT_FALSE(header->size.isValid()) << c.name;
    }
    EXPECT_FALSE(ReadPictureHeader(folder.file(QStringLiteral("missing.png"))));
}

// An SVG picture is drawn at its width and height when they are pixels, else at its viewBox; a
// size in a share of the page or another unit is none the page can reserve.
TEST(PictureHeader, ReadsTheSizeAnSvgPictureIsDrawnAt) {
    struct Case {
        const char* name;
        const char* attributes;
        QSize size;
    };
    const QList<Case> cases{
        {"pixels", R"(width="640" height="480")", QSize(640, 480)},
        {"px and fractions", R"(width="99.6px" height=" 20px ")", QSize(100, 20)},
        {"viewBox alone", R"(viewBox="0 0 300,150")", QSize(300, 150)},
        {"percent width, viewBox", R"(width="100%" height="50" viewBox="0 0 40 30")",
         QSize(40, 30)},
        {"em without viewBox", R"(width="10em" height="5em")", QSize()},
        {"nothing", "", QSize()},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        const QByteArray svg = QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" ") +
                               c.attributes + "><rect/></svg>";
        const std::optional<PictureHeader> header =
            ReadPictureHeader(folder.write(QStringLiteral("p.svg"), svg));
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(header->format, Format::Svg) << c.name;
        EXPECT_EQ(header->size, c.size) << c.name;
    }
}

} // namespace
} // namespace kestrova::test
