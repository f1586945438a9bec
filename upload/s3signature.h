#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kestrova {

// One request to be signed: its method, its path and query exactly as sent (already encoded
// as the signature wants them), its headers as "Name: value" lines, "Host" among them, and the
// SHA-256 of its body in hex.
struct S3Request {
    QByteArray method;
    QByteArray path;
    QByteArray query;
    QList<QByteArray> headers;
    QByteArray payloadSha256;
};

// The "x-amz-date" and "Authorization" header lines that sign `request` with AWS signature
// version 4 as at `when`, every header of the request signed. libcurl signs with this computer's
// clock; this signs with the storage's, once a request was refused for the clock's difference.
QList<QByteArray> SignatureHeaders(const S3Request& request, const QString& region,
                                   const QString& accessKey, const QString& secretKey,
                                   const QDateTime& when);

} // namespace kestrova
