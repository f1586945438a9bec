#pragma once

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

namespace kestrova {

// One resource of a WebDAV server's multistatus answer to PROPFIND, with the properties the
// server could give (a property it answered with an error status counts as not given).
struct DavResource {
    QString path; // the href's path, percent-decoded, without a trailing "/"
    bool folder = false;
    qint64 size = -1; // getcontentlength; -1 when not given
    // getlastmodified to the second as "YYYYMMDDhhmmss" in UTC, then getetag, so that a change
    // within the second shows too where the server's tag tells it; empty when neither is given.
    QString stamp;
};

// The resources of a multistatus answer, or nothing when `xml` is not one.
std::optional<QList<DavResource>> ReadMultistatus(const QByteArray& xml);

// The entries directly inside the folder `folderPath` (percent-decoded, as DavResource::path) as
// machine listing lines that ReadFolderListing reads. The folder itself, anything deeper, and a
// name that would not fit on one line are left out.
QByteArray ListingLines(const QList<DavResource>& resources, const QString& folderPath);

} // namespace kestrova
