#pragma once

#include "generation/pagefinding.h"
#include "storage/result.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

namespace kestrova {

// One place where a page, or a file it uses, names another file.
struct Reference {
    // What the named file is read for in turn.
    enum class Holds { Nothing, StyleSheet, Manifest };

    QString element;   // "<img>", or the name of the style sheet or manifest that names it
    QString attribute; // "src", "url", "@import", "icons", ...
    QString value;
    bool fileMustExist = true; // false for links to other pages and files
    bool picture = false;
    Holds holds = Holds::Nothing;
    // For a picture element's own picture: the page offers it in other sizes too (a srcset, or
    // the sources of its <picture>), so a browser need not load it whole.
    bool hasSmallerSizes = false;
};

// What the page's own text holds that the check looks at.
struct PageFacts {
    QList<Reference> references;
    QSet<QString> anchors; // ids and names
    QStringList fragmentLinks;
    QStringList picturesWithoutAlt;
    QStringList picturesWithoutSize; // <img> without width and height: the page shifts as it loads
    std::optional<QString> title;
    QString language; // the lang of <html>, trimmed
    bool hasDescription = false;
    std::optional<QString> ogImage;
    QStringList inlineCss; // style elements and attributes
};

// A page read from disk with every local file it uses: the files its elements name, those its
// style (inline, in style sheets and in the sheets they import) names, and the icons of its web
// app manifest. A reference counts only when it stays inside the page's folder, also once
// symbolic links are followed; one that leaves it, names a missing file or an address on this
// computer is a finding instead.
struct PageReading {
    QByteArray bytes;
    PageFacts facts;
    QList<std::pair<Reference, QString>> used; // each reference to an existing file, and the file
    QStringList files;                         // the files of `used`, each once, in page order
    QList<PageFinding> findings;
    // False when the reader stopped before the end of the page, so files named further on are
    // not known; a finding names the page then.
    bool complete = true;
};

// Reads the page; a failure, for the user, when it cannot be opened.
Result<PageReading> ReadPage(const QString& pagePath);

// The local files the page uses, each once, in the order the page (and then its style sheets and
// manifest) names them: what must go online with it. A failure when the page cannot be read, or
// only in part.
Result<QStringList> LocalFilesOfPage(const QString& pagePath);

} // namespace kestrova
