#pragma once

#include "generation/pagefinding.h"
#include "storage/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrova {

// What the check of a page found, and how many local files the page names.
struct CheckedPage {
    QList<PageFinding> findings;
    qsizetype fileCount = 0;
};

// Checks a page on disk as it will go online: the local files it references (everything
// ReadPage follows) exist and can be reached from the web (no address on this computer, nothing
// outside the page's folder, also through a symbolic link), the page was read to its end,
// pictures have alt texts, the page has a title; and it warns of what makes a page weak online
// (a picture named from the server's root, which is not uploaded with it; a link to a missing
// #fragment, no language, no description, heavy or huge pictures, a heavy page, a relative
// og:image, a used file its dependency list lacks). A failure, with the reason, when the page
// cannot be read.
Result<CheckedPage> CheckPage(const QString& pagePath);

// The check of every page (a file ending in .htm or .html) in an upload's queue: one line per
// finding, "<page>: error: ..." or "<page>: warning: ...". `*errors` tells whether one is an error.
QStringList CheckQueuedPages(const QStringList& queue, bool* errors);

// Whether the file is a page, by its name: one ending in .htm or .html.
bool IsPage(const QString& path);

} // namespace kestrova
