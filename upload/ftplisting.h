#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>

namespace kestrova {

// The names of a name listing (NLST), one a line. Lines end with CR LF or a lone LF; a last line
// without a line end is a name too; empty lines are no names.
QStringList FileNamesOfListing(const QByteArray& listing);

// The plain files of a folder listing and their sizes in bytes. Reads MLSD lines ("type=file;
// size=1234; name") and Unix LIST lines ("-rw-r--r-- 1 owner group 1234 Dec 16 09:51 name");
// folders, links and lines of neither form are left out.
QHash<QString, qint64> FileSizesOfListing(const QByteArray& listing);

} // namespace kestrova
