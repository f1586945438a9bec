// Reads any bytes as a server's folder listing: as a name listing (NLST) and as the file sizes of
// a machine listing (MLSD), a Unix one or a Windows one (LIST).

#include "tests/fuzz/fuzzsupport.h"
#include "upload/ftplisting.h"

using namespace kestrova;
using fuzz::require;

namespace {

void checkNames(const QByteArray& listing) {
    const QStringList names = FileNamesOfListing(listing);
    require(names.size() <= listing.count('\n') + 1, "a listing gives at most a name a line");
    for (const QString& name : names)
        require(!name.isEmpty() && !name.contains(u'\n'), "a name is one line, not empty");
    require(FileNamesOfListing(names.join(QStringLiteral("\r\n")).toUtf8() + "\r\n") == names,
            "a listing of the names read gives the same names");
}

QHash<QString, qint64> sizesOf(const QByteArray& listing) {
    QHash<QString, qint64> sizes;
    const QHash<QString, ListedFile> files = ReadFolderListing(listing).files;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        require(!it.key().contains(u'/') && it.key() != QLatin1String(".."),
                "no name leads out of the folder");
        sizes.insert(it.key(), it->size);
    }
    return sizes;
}

// The files found, listed again by a server in either form, are found again with their sizes.
void checkSizes(const QByteArray& listing) {
    const QHash<QString, qint64> files = sizesOf(listing);
    QByteArray machine;
    QByteArray unix;
    QHash<QString, qint64> unixFiles;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        require(!it.key().isEmpty() && !it.key().contains(u'\n'), "a name is one line, not empty");
        const QByteArray name = it.key().toUtf8();
        const QByteArray size = QByteArray::number(it.value());
        machine += "type=file;size=" + size + "; " + name + "\r\n";
        // A Unix listing has no way to show a negative size.
        if (it.value() >= 0) {
            unix += "-rw-r--r--   1 owner group " + size + " Dec 16 09:51 " + name + "\r\n";
            unixFiles.insert(it.key(), it.value());
        }
    }
    require(sizesOf(machine) == files, "a machine listing of the files reads the same");
    require(sizesOf(unix) == unixFiles, "a Unix listing of the files reads the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray listing = fuzz::bytesOf(data, size);
    checkNames(listing);
    checkSizes(listing);
    return 0;
}
