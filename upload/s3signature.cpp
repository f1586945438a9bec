/*
 * Produces the AWS signature version 4 header lines for one request. The request is first written
 * in canonical form and hashed into a string to sign. That string is then signed with a key
 * derived from the secret through the day, the region and the service.
 */
#include "upload/s3signature.h"

#include <algorithm>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace kestrova {

namespace {

QByteArray hmac(const QByteArray& key, const QByteArray& text) {
    return QMessageAuthenticationCode::hash(text, key, QCryptographicHash::Sha256);
}

} // namespace

QList<QByteArray> SignatureHeaders(const S3Request& request, const QString& region,
                                   const QString& accessKey, const QString& secretKey,
                                   const QDateTime& when) {
    // For example, a stamp of "20261216T095102Z" gives the day "20261216" for the scope and the
    // key.
    const QByteArray stamp = when.toUTC().toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1();
    const QByteArray day = stamp.left(8);
    // Names in lower case, values trimmed, sorted by name.
    QList<QPair<QByteArray, QByteArray>> headers{{"x-amz-date", stamp}};
    for (const QByteArray& line : request.headers) {
        const qsizetype colon = line.indexOf(':');
        // simplified trims the value and collapses inner runs of whitespace to one space, the
        // canonical form of a header value.
        headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).simplified()});
    }
    std::sort(headers.begin(), headers.end());
    QByteArray canonicalHeaders;
    QByteArrayList names;
    for (const auto& [name, value] : std::as_const(headers)) {
        canonicalHeaders += name + ':' + value + '\n';
        names.append(name);
    }
    const QByteArray signedNames = names.join(';');
    // Each header line already ends in '\n', so the added '\n' leaves a blank line before the
    // signed names.
    const QByteArray canonicalRequest = request.method + '\n' + request.path + '\n' +
                                        request.query + '\n' + canonicalHeaders + '\n' +
                                        signedNames + '\n' + request.payloadSha256;
    const QByteArray scope = day + '/' + region.toLatin1() + "/s3/aws4_request";
    const QByteArray toSign =
        "AWS4-HMAC-SHA256\n" + stamp + '\n' + scope + '\n' +
        QCryptographicHash::hash(canonicalRequest, QCryptographicHash::Sha256).toHex();
    // Each step uses the previous result as the HMAC key, so the key is bound to the day, the
    // region, "s3" and "aws4_request".
    QByteArray key = hmac("AWS4" + secretKey.toUtf8(), day);
    for (const QByteArray& part : {region.toLatin1(), QByteArray("s3"), QByteArray("aws4_request")})
        key = hmac(key, part);
    return {"x-amz-date: " + stamp,
            "Authorization: AWS4-HMAC-SHA256 Credential=" + accessKey.toUtf8() + '/' + scope +
                ", SignedHeaders=" + signedNames + ", Signature=" + hmac(key, toSign).toHex()};
}

} // namespace kestrova
