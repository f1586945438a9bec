#pragma once

#include "storage/result.h"

#include <QList>
#include <QString>

namespace kestrova {

// One thing the check before publishing found in a page, naming the file or element concerned.
struct PageFinding {
    enum class Severity { Error, Warning };
    Severity severity;
    QString text;
    // "error: ..." or "warning: ...", as the command line prints it.
    QString line() const;
};

// Checks a page on disk as it will go online: the local files it references (pictures, style
// sheets, scripts, icons, srcset candidates, posters, and files named by url(...) in its own
// style sheets and style attributes) exist and can be reached from the web (no address on this
// computer, nothing outside the page's folder), pictures have alt texts, the page has a title;
// and it warns of what makes a page weak online (a link to a missing #fragment, no description,
// heavy or huge pictures, a heavy page, a relative og:image, a used file its dependency list
// lacks). A failure, with the reason, when the page cannot be read.
Result<QList<PageFinding>> CheckPage(const QString& pagePath);

// The check of every page (a file ending in .htm or .html) in an upload's queue: one line per
// finding, "<page>: error: ..." or "<page>: warning: ...". `*errors` tells whether one is an error.
QStringList CheckQueuedPages(const QStringList& queue, bool* errors);

// The local files the page uses that exist inside its folder tree, each once, in the order the
// page (and then its style sheets) names them: what must go online with it.
QStringList LocalFilesOfPage(const QString& pagePath);

// Writes the page's dependency list (PAGE.files) anew: the page, then every file of
// LocalFilesOfPage. The failure says why it cannot be written.
Result<void> UpdateDependencyList(const QString& pagePath);

} // namespace kestrova
