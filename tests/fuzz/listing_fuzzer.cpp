// Reads any bytes as a server's name listing.

#include "tests/fuzz/fuzzsupport.h"
#include "upload/ftplisting.h"

using namespace kestrova;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray listing = fuzz::bytesOf(data, size);
    const QStringList names = FileNamesOfListing(listing);
    require(names.size() <= listing.count('\n') + 1, "a listing gives at most a name a line");
    for (const QString& name : names)
        require(!name.isEmpty() && !name.contains(u'\n'), "a name is one line, not empty");
    // The names listed again, one a CR LF line, are the same names.
    require(FileNamesOfListing(names.join(QStringLiteral("\r\n")).toUtf8() + "\r\n") == names,
            "a listing of the names read gives the same names");
    return 0;
}
