/*
 * Streams the file through SHA-256 and returns the digest as lower-case hex, or an empty string
 * when reading fails.
 */
#include "generation/pagedigest.h"

#include <QCryptographicHash>
#include <QFile>

namespace kestrova {

QString PageDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace kestrova
