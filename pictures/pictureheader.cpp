#include "pictures/pictureheader.h"

#include <climits>
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <QXmlStreamReader>

namespace kestrova {

namespace {

using Format = PictureHeader::Format;

// The header bytes every raster format below fits in, JPEG's segments apart.
constexpr qint64 kHeadBytes = 32;

quint32 be16(const QByteArray& b, int at) {
    return qFromBigEndian<quint16>(b.constData() + at);
}
quint32 be32(const QByteArray& b, int at) {
    return qFromBigEndian<quint32>(b.constData() + at);
}
quint32 le16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 le24(const QByteArray& b, int at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 |
           quint32(quint8(b[at + 2])) << 16;
}
quint32 le32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A size only where both sides are there and fit in an int.
QSize sizeOf(quint64 width, quint64 height) {
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        return {};
    return QSize(int(width), int(height));
}

QSize pngSize(const QByteArray& head) {
    if (head.size() < 24 || head.mid(12, 4) != "IHDR")
        return {};
    return sizeOf(be32(head, 16), be32(head, 20));
}

QSize gifSize(const QByteArray& head) {
    if (head.size() < 10)
        return {};
    return sizeOf(le16(head, 6), le16(head, 8));
}

// The first chunk tells: VP8 (lossy), VP8L (lossless) or VP8X (extended, with the canvas size).
QSize webpSize(const QByteArray& head) {
    if (head.size() < 30)
        return {};
    const QByteArray chunk = head.mid(12, 4);
    if (chunk == "VP8 " && head.mid(23, 3) == "\x9d\x01\x2a")
        return sizeOf(le16(head, 26) & 0x3FFF, le16(head, 28) & 0x3FFF);
    if (chunk == "VP8L" && quint8(head[20]) == 0x2F) {
        const quint32 bits = le32(head, 21);
        return sizeOf((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (chunk == "VP8X")
        return sizeOf(le24(head, 24) + 1, le24(head, 27) + 1);
    return {};
}

// Only the DIB headers that exist make a BMP, so a text that happens to begin with "BM" is none.
std::optional<QSize> bmpSize(const QByteArray& head) {
    if (head.size() < 26)
        return std::nullopt;
    const quint32 dibSize = le32(head, 14);
    if (dibSize == 12)
        return sizeOf(le16(head, 18), le16(head, 20));
    if (dibSize != 16 && dibSize != 40 && dibSize != 52 && dibSize != 56 && dibSize != 64 &&
        dibSize != 108 && dibSize != 124)
        return std::nullopt;
    const qint64 width = qint32(le32(head, 18));
    // A negative height marks a picture stored top row first.
    const qint64 height = qint32(le32(head, 22));
    return sizeOf(quint64(qMax<qint64>(width, 0)), quint64(qAbs(height)));
}

bool isStartOfFrame(quint8 marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments up to the frame header, which holds the size; the scan data begins after it.
QSize jpegSize(QFile& file) {
    qint64 at = 2;
    for (;;) {
        if (!file.seek(at))
            return {};
        const QByteArray marker = file.read(2);
        if (marker.size() < 2 || quint8(marker[0]) != 0xFF)
            return {};
        const quint8 kind = quint8(marker[1]);
        if (kind == 0xFF) { // fill byte before a marker
            at += 1;
            continue;
        }
        if (kind == 0x01 || (kind >= 0xD0 && kind <= 0xD7)) { // markers without a segment
            at += 2;
            continue;
        }
        if (kind == 0xD9 || kind == 0xDA) // the end, or the scan before any frame header
            return {};
        const QByteArray segment = file.read(7);
        if (segment.size() < 2)
            return {};
        const quint32 length = be16(segment, 0);
        if (length < 2)
            return {};
        if (isStartOfFrame(kind))
            return segment.size() < 7 ? QSize() : sizeOf(be16(segment, 5), be16(segment, 3));
        at += 2 + length;
    }
}

// A length of the <svg> element in pixels: a plain number or one in px; nothing for a share of
// the page or another unit, whose pixels depend on where the picture is shown.
std::optional<double> svgPixels(QStringView length) {
    length = length.trimmed();
    if (length.endsWith(u"px"))
        length.chop(2);
    bool ok = false;
    const double value = length.toDouble(&ok);
    return ok && value > 0 ? std::optional<double>(value) : std::nullopt;
}

// The size an SVG picture is drawn at when nothing else sizes it: its width and height, else the
// width and height of its viewBox.
QSize svgSize(const QXmlStreamAttributes& attributes) {
    const std::optional<double> width = svgPixels(attributes.value(QLatin1String("width")));
    const std::optional<double> height = svgPixels(attributes.value(QLatin1String("height")));
    if (width && height)
        return sizeOf(quint64(qRound64(*width)), quint64(qRound64(*height)));
    const QList<QStringView> box =
        attributes.value(QLatin1String("viewBox"))
            .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    if (box.size() != 4)
        return {};
    const std::optional<double> boxWidth = svgPixels(box[2]);
    const std::optional<double> boxHeight = svgPixels(box[3]);
    if (!boxWidth || !boxHeight)
        return {};
    return sizeOf(quint64(qRound64(*boxWidth)), quint64(qRound64(*boxHeight)));
}

// An SVG picture is an XML document whose first element is <svg>.
std::optional<QSize> svgPicture(QFile& file) {
    if (!file.seek(0))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (xml.name() != QLatin1String("svg"))
                return std::nullopt;
            return svgSize(xml.attributes());
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<PictureHeader> ReadPictureHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(kHeadBytes);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureHeader{Format::Png, pngSize(head)};
    if (head.startsWith("\xff\xd8\xff"))
        return PictureHeader{Format::Jpeg, jpegSize(file)};
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return PictureHeader{Format::Gif, gifSize(head)};
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return PictureHeader{Format::WebP, webpSize(head)};
    if (head.startsWith("BM")) {
        if (const std::optional<QSize> size = bmpSize(head))
            return PictureHeader{Format::Bmp, *size};
        return std::nullopt;
    }
    if (const std::optional<QSize> size = svgPicture(file))
        return PictureHeader{Format::Svg, *size};
    return std::nullopt;
}

} // namespace kestrova
