#pragma once

#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kestrova {

// One page of a bucket listing (ListObjectsV2) as the storage answers it in XML.
struct S3ListPage {
    struct Object {
        QString key;
        qint64 size = 0;
        QString stamp;  // "YYYYMMDDhhmmss" in UTC, or empty
        QByteArray md5; // raw: the ETag of an object stored in one part, else empty
    };
    QList<Object> objects;
    QStringList commonPrefixes; // "folder/" below the prefix asked for, with the prefix
    bool truncated = false;
    QString nextToken;
};
// Nothing when the answer is not such a listing.
std::optional<S3ListPage> ReadS3ListPage(const QByteArray& xml);

// What the storage's XML error answer names: its code ("NoSuchBucket") and message.
struct S3Error {
    QString code;
    QString message;
    QDateTime serverTime; // the storage's clock, given with RequestTimeTooSkewed
};
S3Error ReadS3Error(const QByteArray& xml);

// The raw MD5 an ETag stands for: a quoted 32-digit hex string; empty for any other (an object
// uploaded in parts, or encrypted with a key of the storage's key service).
QByteArray Md5OfEtag(const QString& etag);

// The entries of `page` directly below `prefix` as the lines ReadFolderListing reads: plain
// files with size, stamp and MD5 ("x.md5"), folders for the common prefixes. Keys that would not
// be an entry of that folder (empty, holding "/" or a control character) are left out.
void AppendFolderLines(const S3ListPage& page, const QString& prefix, QByteArray& listing);

// A key as the path of its URL: each "/"-separated part percent-encoded the way request
// signatures encode it (all but letters, digits and "-._~").
QByteArray EncodedKeyPath(const QString& key);

// A query string with its parameters sorted by name and percent-encoded, as a request signature
// takes it.
QByteArray SignedQuery(QList<QPair<QByteArray, QString>> parameters);

} // namespace kestrova
