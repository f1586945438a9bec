#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kestrova {

// The names of a name listing (NLST), one a line. Lines end with CR LF or a lone LF; a last line
// without a line end is a name too; empty lines are no names.
QStringList FileNamesOfListing(const QByteArray& listing);

// A plain file as a folder listing shows it: its size in bytes and its time stamp as the server
// wrote it (blanks evened out), or empty when the listing shows none. Stamps are compared, never
// read as times: servers differ in clock, zone and precision.
struct ListedFile {
    qint64 size = 0;
    QString stamp;
    // A stamp in whole minutes (a LIST line's): a change within the same minute keeps it.
    bool coarse = false;
    // The content's MD5 (raw), where the listing tells it: object storage's "x.md5" fact.
    QByteArray md5{};
    bool operator==(const ListedFile&) const = default;
};

// What a folder listing shows of its plain files, folders and symbolic links. Reads MLSD lines
// ("type=file;size=1234;modify=...; name", "type=OS.unix=slink:...; name" for a link), Unix LIST
// lines ("-rw-r--r-- 1 owner group 1234 Dec 16 09:51 name", "d" for a folder, "l" for a link) and
// Windows (IIS) LIST lines ("12-16-26  09:51AM  1234 name", "<DIR>" for a folder); lines of none
// of these forms are left out, and so are names that could not be an entry directly in the folder
// ("..", or holding a "/" or "\"), so that no name read from a server leads out of the folder it
// lists.
struct FolderListing {
    QHash<QString, ListedFile> files;
    QSet<QString> folders;
    QSet<QString> links; // whatever they lead to
    // A name or a name of another case: whether anything of that name may be there.
    bool holdsAnyCase(const QString& name) const;
    bool isEmpty() const { return files.isEmpty() && folders.isEmpty() && links.isEmpty(); }
};
FolderListing ReadFolderListing(const QByteArray& listing);

} // namespace kestrova
