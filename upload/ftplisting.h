#pragma once

#include <QByteArray>
#include <QStringList>

namespace kestrova {

// The names of a name listing (NLST), one a line. Lines end with CR LF or a lone LF; a last line
// without a line end is a name too; empty lines are no names.
QStringList FileNamesOfListing(const QByteArray& listing);

} // namespace kestrova
