/*
 * Parses a WebDAV multistatus reply into DavResource entries, then writes them as listing lines in
 * the facts-then-name form of FTP's MLSD. ReadMultistatus reads the XML as a stream, collecting
 * each response's href and the properties of each propstat, and merges into the resource only the
 * propstats whose status is 2xx. ListingLines keeps just the direct children of one folder. Each
 * resource's stamp joins its modification time and entity tag into one percent-encoded token, so a
 * change to either changes the stamp.
 */
#include "upload/davmultistatus.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <QUrl>
#include <QXmlStreamReader>

namespace kestrova {

namespace {

// Elements in any other namespace are passed over, whatever their names.
const QString kDav = QStringLiteral("DAV:");

// The properties one propstat element gives, and its status.
struct PropStat {
    bool folder = false;
    qint64 size = -1;
    QString lastModified;
    QString etag;
    QString status;
};

// The second space-separated field must start with '2': "HTTP/1.1 404 Not Found" gives "404" and
// fails, and an empty status fails too.
bool saysOk(const QString& status) {
    // "HTTP/1.1 200 OK"
    return status.section(u' ', 1, 1).startsWith(u'2');
}

// "Thu, 17 Dec 2026 00:56:21 GMT", as HTTP dates are written.
QDateTime httpDate(const QString& text) {
    // The last four characters, the zone, are cut before parsing; the C locale reads English day
    // and month names whatever the user's locale. A text not ending in " GMT" gives an invalid
    // time.
    QDateTime time = QLocale::c().toDateTime(text.trimmed().chopped(4).trimmed(),
                                             QStringLiteral("ddd, d MMM yyyy HH:mm:ss"));
    time.setTimeZone(QTimeZone::utc());
    return text.trimmed().endsWith(QLatin1String(" GMT")) ? time : QDateTime();
}

// A stamp's parts may hold anything a server writes: encoded, they hold no "; " that would end a
// listing line's facts.
QString stampOf(const QString& lastModified, const QString& etag) {
    const QDateTime time = httpDate(lastModified);
    // A valid time gives fourteen digits; unreadable text is kept percent-encoded, so a space
    // becomes %20 and a ';' %3B. An etag "abc" in quotes adds "-%22abc%22".
    QString stamp = time.isValid()
                        ? time.toString(QStringLiteral("yyyyMMddHHmmss"))
                        : QString::fromLatin1(QUrl::toPercentEncoding(lastModified.trimmed()));
    // Apache calls a tag weak while the file's last change is under a second old, and strong
    // later: the tag is the same.
    QString tag = etag.trimmed();
    if (tag.startsWith(QLatin1String("W/")))
        tag = tag.mid(2);
    if (!tag.isEmpty())
        stamp += u'-' + QString::fromLatin1(QUrl::toPercentEncoding(tag));
    return stamp;
}

QString pathOfHref(const QString& href) {
    // Decoded, with trailing slashes cut, so "/site/dir/" and "/site/dir" give the same path; the
    // root "/" becomes empty.
    QString path = QUrl(href.trimmed()).path(QUrl::FullyDecoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

std::optional<QList<DavResource>> ReadMultistatus(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    // Anything but a DAV: multistatus as the first element is not a listing at all.
    if (!reader.readNextStartElement() || reader.namespaceUri() != kDav ||
        reader.name() != QLatin1String("multistatus"))
        return std::nullopt;
    QList<DavResource> resources;
    DavResource resource;
    QString href;
    QString responseStatus;
    // Engaged only between a propstat's start and end, which decides whether a status belongs to
    // the propstat or to the response, and keeps any href inside a propstat from replacing the
    // response's.
    std::optional<PropStat> propStat;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const bool dav = reader.namespaceUri() == kDav;
        const QStringView name = reader.name();
        if (token == QXmlStreamReader::StartElement && dav) {
            if (name == QLatin1String("response")) {
                resource = {};
                href.clear();
                responseStatus.clear();
            } else if (name == QLatin1String("href") && !propStat) {
                href = reader.readElementText(QXmlStreamReader::SkipChildElements);
            } else if (name == QLatin1String("propstat")) {
                propStat = PropStat{};
            } else if (name == QLatin1String("status")) {
                const QString status = reader.readElementText(QXmlStreamReader::SkipChildElements);
                (propStat ? propStat->status : responseStatus) = status;
            } else if (propStat && name == QLatin1String("collection")) {
                propStat->folder = true;
            } else if (propStat && name == QLatin1String("getcontentlength")) {
                bool isNumber = false;
                const qint64 size = reader.readElementText(QXmlStreamReader::SkipChildElements)
                                        .trimmed()
                                        .toLongLong(&isNumber);
                // A negative or non-numeric length is kept as -1, unknown.
                propStat->size = isNumber && size >= 0 ? size : -1;
            } else if (propStat && name == QLatin1String("getlastmodified")) {
                propStat->lastModified =
                    reader.readElementText(QXmlStreamReader::SkipChildElements);
            } else if (propStat && name == QLatin1String("getetag")) {
                propStat->etag = reader.readElementText(QXmlStreamReader::SkipChildElements);
            }
        } else if (token == QXmlStreamReader::EndElement && dav) {
            // Only a 2xx propstat counts: the properties a 404 propstat names are dropped. A
            // folder flag from any counted propstat stays set; the stamp changes only when the
            // propstat had a time or a tag.
            if (name == QLatin1String("propstat") && propStat) {
                if (saysOk(propStat->status)) {
                    resource.folder = resource.folder || propStat->folder;
                    if (propStat->size >= 0)
                        resource.size = propStat->size;
                    if (!propStat->lastModified.isEmpty() || !propStat->etag.isEmpty())
                        resource.stamp = stampOf(propStat->lastModified, propStat->etag);
                }
                propStat.reset();
            } else if (name == QLatin1String("response")) {
                // A response without an href, or with a non-2xx status of its own, is dropped.
                if (!href.isEmpty() && (responseStatus.isEmpty() || saysOk(responseStatus))) {
                    resource.path = pathOfHref(href);
                    resources.append(resource);
                }
            }
        }
    }
    // Malformed XML anywhere gives no result, even with resources already gathered.
    if (reader.hasError())
        return std::nullopt;
    return resources;
}

QByteArray ListingLines(const QList<DavResource>& resources, const QString& folderPath) {
    QString folder = folderPath;
    while (folder.endsWith(u'/'))
        folder.chop(1);
    QByteArray lines;
    for (const DavResource& resource : resources) {
        const qsizetype slash = resource.path.lastIndexOf(u'/');
        const QString name = resource.path.mid(slash + 1);
        // Only direct children pass: for folder "/site/", cut to "/site", "/site/a.htm" is kept as
        // "a.htm", while "/site" itself (parent "") and "/site/sub/b.htm" are skipped. A name with
        // a line break would split its line, so it is skipped.
        if (slash < 0 || resource.path.first(slash) != folder || name.isEmpty() ||
            name.contains(u'\n') || name.contains(u'\r'))
            continue;
        // The stamp is ASCII by construction, being digits, '-' and percent-encoded text.
        const QByteArray stamp = resource.stamp.toLatin1();
        if (resource.folder)
            lines += "type=dir;modify=" + stamp + "; " + name.toUtf8() + '\n';
        else if (resource.size >= 0)
            lines += "type=file;size=" + QByteArray::number(resource.size) + ";modify=" + stamp +
                     "; " + name.toUtf8() + '\n';
        else
            // A file of no known size is there all the same: as a link, it is never taken for
            // missing, nor removed.
            lines += "type=OS.unix=slink:; " + name.toUtf8() + '\n';
    }
    return lines;
}

} // namespace kestrova
