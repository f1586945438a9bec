/*
 * Reads the XML answers of S3-style storage into plain structs and turns a listing page into
 * folder listing lines. ReadS3ListPage walks the children of ListBucketResult and hands each
 * Contents element to readObject, while ReadS3Error does the same for an Error answer.
 * AppendFolderLines keeps only the direct children of the prefix. EncodedKeyPath and SignedQuery
 * build the URL path and query in the encoded form that a request signature takes.
 */
#include "upload/s3listing.h"

#include <algorithm>
#include <QDateTime>
#include <QUrl>
#include <QXmlStreamReader>

namespace kestrova {

namespace {

// "2026-12-16T09:51:02.000Z" -> "20261216095102".
QString stampOf(const QString& lastModified) {
    // Qt::ISODateWithMs reads the trailing "Z" as UTC. A stamp that cannot be read gives an empty
    // string, and AppendFolderLines then leaves "modify" out of the line.
    const QDateTime time = QDateTime::fromString(lastModified, Qt::ISODateWithMs);
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) : QString();
}

S3ListPage::Object readObject(QXmlStreamReader& xml) {
    S3ListPage::Object object;
    // readNextStartElement returns false at the end of this Contents element, so the loop reads
    // one object only. Unknown children are skipped whole, so their text is never read as a field.
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == u"Key")
            object.key = xml.readElementText();
        else if (name == u"Size")
            object.size = xml.readElementText().toLongLong();
        else if (name == u"LastModified")
            object.stamp = stampOf(xml.readElementText());
        else if (name == u"ETag")
            object.md5 = Md5OfEtag(xml.readElementText());
        else
            xml.skipCurrentElement();
    }
    return object;
}

// "a/b" is refused because it lies below a further folder. "." and ".." would name the folder
// itself or its parent.
bool isEntryName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && name != u"." && name != u".." &&
           std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

std::optional<S3ListPage> ReadS3ListPage(const QByteArray& answer) {
    QXmlStreamReader xml(answer);
    // An empty or non-XML answer also fails here and gives nothing.
    if (!xml.readNextStartElement() || xml.name() != u"ListBucketResult")
        return std::nullopt;
    S3ListPage page;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == u"Contents") {
            page.objects.append(readObject(xml));
        } else if (name == u"CommonPrefixes") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"Prefix")
                    page.commonPrefixes.append(xml.readElementText());
                else
                    xml.skipCurrentElement();
            }
        } else if (name == u"IsTruncated") {
            // Any text other than exactly "true" counts as not truncated.
            page.truncated = xml.readElementText() == u"true";
        } else if (name == u"NextContinuationToken") {
            page.nextToken = xml.readElementText();
        } else {
            xml.skipCurrentElement();
        }
    }
    // A malformed or cut answer is dropped whole, even when some objects were already read.
    if (xml.hasError())
        return std::nullopt;
    return page;
}

S3Error ReadS3Error(const QByteArray& answer) {
    S3Error error;
    QXmlStreamReader xml(answer);
    // An empty answer or one that is not an Error gives an S3Error with every field empty.
    if (!xml.readNextStartElement() || xml.name() != u"Error")
        return error;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"Code")
            error.code = xml.readElementText();
        else if (xml.name() == u"Message")
            error.message = xml.readElementText();
        else if (xml.name() == u"ServerTime")
            error.serverTime = QDateTime::fromString(xml.readElementText(), Qt::ISODateWithMs);
        else
            xml.skipCurrentElement();
    }
    return error;
}

QByteArray Md5OfEtag(const QString& etag) {
    QString hex = etag.trimmed();
    // The quoted 34-character form loses its quotes. A part-count suffix such as "-2" leaves more
    // than 32 characters, so the check below returns empty.
    if (hex.size() == 34 && hex.startsWith(u'"') && hex.endsWith(u'"'))
        hex = hex.mid(1, 32);
    // The toLower comparison accepts upper-case hex digits as well.
    if (hex.size() != 32 || !std::all_of(hex.cbegin(), hex.cend(), [](QChar c) {
            return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
        }))
        return {};
    return QByteArray::fromHex(hex.toLatin1());
}

void AppendFolderLines(const S3ListPage& page, const QString& prefix, QByteArray& listing) {
    for (const S3ListPage::Object& object : page.objects) {
        if (!object.key.startsWith(prefix))
            continue;
        // With prefix "site/", key "site/a.htm" gives "a.htm", while "site/www/a.htm" gives
        // "www/a.htm", which is skipped for its "/".
        const QString name = object.key.mid(prefix.size());
        if (!isEntryName(name))
            continue;
        listing += "type=file;size=" + QByteArray::number(object.size);
        if (!object.stamp.isEmpty())
            listing += ";modify=" + object.stamp.toLatin1();
        if (!object.md5.isEmpty())
            listing += ";x.md5=" + object.md5.toHex();
        // The name comes after "; " following the facts, and each line ends with CRLF.
        listing += "; " + name.toUtf8() + "\r\n";
    }
    for (const QString& common : page.commonPrefixes) {
        if (!common.startsWith(prefix) || !common.endsWith(u'/'))
            continue;
        // With prefix "site/", "site/www/" becomes "www".
        const QString name = common.mid(prefix.size()).chopped(1);
        if (isEntryName(name))
            listing += "type=dir; " + name.toUtf8() + "\r\n";
    }
}

QByteArray EncodedKeyPath(const QString& key) {
    QByteArrayList parts;
    // split keeps empty parts, so "a//b" keeps its double slash. Only the parts are encoded, never
    // the separators.
    for (const QString& part : key.split(u'/'))
        parts.append(QUrl::toPercentEncoding(part));
    return parts.join('/');
}

QByteArray SignedQuery(QList<QPair<QByteArray, QString>> parameters) {
    // Parameters are compared by their raw name bytes, before encoding.
    std::sort(parameters.begin(), parameters.end(),
              [](const auto& one, const auto& other) { return one.first < other.first; });
    QByteArrayList pairs;
    for (const auto& [name, value] : std::as_const(parameters))
        pairs.append(QUrl::toPercentEncoding(QString::fromLatin1(name)) + '=' +
                     QUrl::toPercentEncoding(value));
    return pairs.join('&');
}

} // namespace kestrova
