// libvips first: its GLib headers name struct members "signals", which Qt makes a keyword.
// clang-format off
#include <vips/vips8>
// clang-format on

#include "pictures/webpicture.h"

#include "pictures/pictureheader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <webp/mux.h>

namespace kestrova {

namespace {

using vips::VImage;

constexpr int kWebpQuality = 80;
constexpr int kJpegQuality = 82;
// "Only as wide as this": the height never limits a web size.
constexpr int kAnyHeight = VIPS_MAX_COORD;

// libvips is started once for the whole program. Loaders that read formats from outside the web
// (PDF, SVG through librsvg, ImageMagick) are shut off: a picture of the page is one a browser
// shows, and nothing else is parsed. Each picture is made once, so nothing is cached.
bool startVips() {
    static const bool started = [] {
        if (vips_init("kestrova") != 0)
            return false;
        vips_block_untrusted_set(TRUE);
        vips_cache_set_max(0);
        return true;
    }();
    return started;
}

Failure notAPicture(const QString& path) {
    return {QCoreApplication::translate(
                "kestrova::Pictures",
                "%1 is not a picture (PNG, JPEG, GIF, WebP or SVG). Choose a picture file.")
                .arg(QDir::toNativeSeparators(path))};
}

Failure unreadable(const QString& path, const QString& reason) {
    return {QCoreApplication::translate(
                "kestrova::Pictures",
                "The picture %1 cannot be read: %2. Open it in a picture editor and save it again, "
                "or choose another picture.")
                .arg(QDir::toNativeSeparators(path), reason.trimmed())};
}

bool has(const VImage& image, const char* field) {
    return image.get_typeof(field) != 0;
}

// Data that tells more than the picture shows: where and when it was taken, with what, by whom.
bool holdsCameraData(const VImage& image) {
    return has(image, VIPS_META_EXIF_NAME) || has(image, VIPS_META_XMP_NAME) ||
           has(image, VIPS_META_IPTC_NAME) || has(image, VIPS_META_PHOTOSHOP_NAME);
}

QByteArray takeBlob(VipsBlob* blob) {
    VipsArea* area = VIPS_AREA(blob);
    QByteArray bytes(static_cast<const char*>(area->data), qsizetype(area->length));
    vips_area_unref(area);
    return bytes;
}

// The WebP saver of libvips 8.14.1 writes the EXIF, XMP and colour profile even when told to
// strip them, so its chunks are taken out of the file afterwards.
QByteArray withoutMetadataChunks(const QByteArray& webp) {
    const WebPData data{reinterpret_cast<const uint8_t*>(webp.constData()), size_t(webp.size())};
    WebPMux* mux = WebPMuxCreate(&data, 0);
    if (!mux)
        return webp;
    for (const char* chunk : {"EXIF", "XMP ", "ICCP"})
        WebPMuxDeleteChunk(mux, chunk);
    WebPData assembled{nullptr, 0};
    QByteArray stripped = webp;
    if (WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK)
        stripped =
            QByteArray(reinterpret_cast<const char*>(assembled.bytes), qsizetype(assembled.size));
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return stripped;
}

QByteArray encodeWebp(const VImage& image) {
    return withoutMetadataChunks(takeBlob(
        image.webpsave_buffer(VImage::option()->set("Q", kWebpQuality)->set("strip", true))));
}

// The fallback in the source's own format, so that its name still tells its kind.
QByteArray encodeFallback(const VImage& image, PictureHeader::Format format) {
    switch (format) {
    case PictureHeader::Format::Jpeg:
        return takeBlob(image.jpegsave_buffer(VImage::option()
                                                  ->set("Q", kJpegQuality)
                                                  ->set("optimize_coding", true)
                                                  ->set("interlace", true)
                                                  ->set("strip", true)));
    case PictureHeader::Format::Png:
        return takeBlob(image.pngsave_buffer(VImage::option()->set("strip", true)));
    case PictureHeader::Format::Gif:
        return takeBlob(image.gifsave_buffer(VImage::option()->set("strip", true)));
    default:
        return encodeWebp(image);
    }
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The web version of a raster picture that libvips has opened. The widest size is made once,
// shrunk while the file is decoded, turned upright and into sRGB; the narrower ones are made from
// it in memory, so the file is decoded only once.
WebPicture makeSizes(const QString& path, const QString& fallbackName, const VImage& header,
                     PictureHeader::Format format) {
    const bool swapped = vips_image_get_orientation_swap(header.get_image());
    const QSize upright =
        swapped ? QSize(header.height(), header.width()) : QSize(header.width(), header.height());
    const bool profiled = has(header, VIPS_META_ICC_NAME);
    const bool clean = !holdsCameraData(header) && !profiled &&
                       vips_image_get_orientation(header.get_image()) <= 1;

    QList<int> widths;
    for (const int width : kWebPictureWidths)
        if (width < upright.width())
            widths.append(width);
    WebPicture picture;
    if (widths.isEmpty() && clean) {
        picture.asIs = true;
        picture.size = upright;
        return picture;
    }

    const int widest = qMin(upright.width(), kWidestWebPicture);
    auto options = VImage::option()
                       ->set("height", kAnyHeight)
                       ->set("size", VIPS_SIZE_DOWN)
                       ->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
    // A picture with a colour profile of its own is shown in sRGB, as browsers assume for one
    // without: the profile itself is dropped with the rest.
    if (profiled)
        options->set("export_profile", "srgb");
    const VImage base =
        VImage::thumbnail(QFile::encodeName(path).constData(), widest, options).copy_memory();

    picture.size = QSize(base.width(), base.height());
    picture.fallback.name = fallbackName;
    picture.fallback.width = base.width();
    // A clean picture that needs no shrinking goes online with its own bytes: encoding it again
    // would only cost quality or size.
    picture.fallback.bytes = clean && upright.width() <= kWidestWebPicture
                                 ? readWhole(path)
                                 : encodeFallback(base, format);
    const QString stem = QFileInfo(path).completeBaseName();
    for (const int width : std::as_const(widths)) {
        const VImage sized =
            width == base.width()
                ? base
                : base.thumbnail_image(width, VImage::option()->set("height", kAnyHeight));
        picture.webpSizes.append(
            {QStringLiteral("%1-%2.webp").arg(stem).arg(width), sized.width(), encodeWebp(sized)});
    }
    return picture;
}

} // namespace

Result<WebPicture> MakeWebPicture(const QString& sourcePath, const QString& fallbackName) {
    if (QFile file(sourcePath); !file.open(QIODevice::ReadOnly))
        return unreadable(sourcePath, file.errorString());
    const std::optional<PictureHeader> header = ReadPictureHeader(sourcePath);
    if (!header)
        return notAPicture(sourcePath);
    // What libvips does not make smaller (a drawing that scales by itself, an old bitmap the web
    // hardly sees) goes as it is.
    if (header->format == PictureHeader::Format::Svg ||
        header->format == PictureHeader::Format::Bmp) {
        WebPicture picture;
        picture.asIs = true;
        picture.size = header->size;
        return picture;
    }
    if (!startVips())
        return unreadable(sourcePath, QString::fromUtf8(vips_error_buffer()));
    try {
        const VImage image =
            VImage::new_from_file(QFile::encodeName(sourcePath).constData(),
                                  VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        // An animation would lose all but its first frame.
        if (has(image, VIPS_META_N_PAGES) && image.get_int(VIPS_META_N_PAGES) > 1) {
            WebPicture picture;
            picture.asIs = true;
            picture.size = QSize(image.width(), has(image, VIPS_META_PAGE_HEIGHT)
                                                    ? image.get_int(VIPS_META_PAGE_HEIGHT)
                                                    : image.height());
            return picture;
        }
        return makeSizes(sourcePath, fallbackName, image, header->format);
    } catch (const vips::VError& error) {
        vips_error_clear();
        return unreadable(sourcePath, QString::fromUtf8(error.what()));
    }
}

QString WebFallbackName(const QString& sourcePath, const QString& folder) {
    const QFileInfo source(sourcePath);
    const QFileInfo target(folder + u'/' + source.fileName());
    if (!target.exists() || target.canonicalFilePath() != source.canonicalFilePath())
        return source.fileName();
    return QStringLiteral("%1-%2.%3")
        .arg(source.completeBaseName())
        .arg(kWidestWebPicture)
        .arg(source.suffix());
}

QString WebpSrcset(const WebPicture& picture, const QString& prefix) {
    QStringList candidates;
    for (const WebPictureFile& file : picture.webpSizes)
        candidates.append(
            QString::fromUtf8(QUrl::toPercentEncoding(prefix + file.name, "/")).toHtmlEscaped() +
            u' ' + QString::number(file.width) + u'w');
    return candidates.join(QStringLiteral(", "));
}

} // namespace kestrova
