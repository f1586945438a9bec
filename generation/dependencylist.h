#pragma once

#include "generation/pagefinding.h"
#include "storage/result.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrova {

// A page's dependency list (PAGE.files) as it is built: comments, then one full path per file,
// CR LF line ends.
class DependencyList final {
public:
    explicit DependencyList(const QString& page);

    void addFile(const QString& path);
    QByteArray finish();
    int count() const { return m_count; }

private:
    void line(const QByteArray& text) { m_text += text + "\r\n"; }

    QByteArray m_text;
    int m_count = 0;
};

// The files a dependency list names, read back.
struct ListedFiles {
    // Existing files inside the list's folder tree, as full paths, in list order.
    QStringList files;
    // About the list: a line that leads out of its folder, or a list that could not be brought up
    // to date.
    QList<PageFinding> findings;
};

// Reads a dependency list: every line that is neither a "::" comment nor empty and that names an
// existing file. A relative line is read from the list's folder. An absolute line outside the
// list's folder tree that lies in the folder the list was written in (that of the page it names
// first) is read as the file of the same relative path beside the list, so a copied site folder
// uploads its own files. A line that still leads out of the list's folder, by name or through a
// symbolic link, is never read: a finding names it. Nothing when no file exists at `listPath`, so
// that a caller can keep the queue it has.
std::optional<ListedFiles> ReadDependencyList(const QString& listPath);

// Writes the page's dependency list (PAGE.files) anew: the page, then every local file it uses.
// The failure says why it cannot be written, or that the page could be read only in part.
Result<void> UpdateDependencyList(const QString& pagePath);

// What an upload through a dependency list sends. When the list belongs to a page (the list's
// name without ".files" names a page), the list is first brought up to date from that page on
// disk, so that what goes online is what the page names now; otherwise it is read as it stands.
// Nothing when no file exists at `listPath`.
std::optional<ListedFiles> FilesToUpload(const QString& listPath);

} // namespace kestrova
