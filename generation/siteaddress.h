#pragma once

#include "storage/result.h"

#include <optional>
#include <QString>
#include <QUrl>

namespace kestrova {

// The web address of the site a page goes to, as typed on the wizard's first step, made into the
// address of a folder: "thimbleclock.example" becomes "https://thimbleclock.example/", and an
// address whose last part names a file (it has an extension, as in ".../product/index.htm") is
// read as that file's folder. Nothing when the text is blank; a failure, for the user, when it is
// no http or https address of a folder (no host; a user name; a query or a fragment, which would
// stand between the folder and the page's name).
Result<std::optional<QUrl>> ReadSiteAddress(const QString& typed);

// What the user should be told of the typed address: why it cannot be used, or that it names a
// file whose folder is taken instead. Empty when there is nothing to tell.
QString SiteAddressNotice(const QString& typed);

// The full address of a file of that name in the site's folder, its name percent-encoded.
QString AddressInSite(const QUrl& site, const QString& fileName);

} // namespace kestrova
