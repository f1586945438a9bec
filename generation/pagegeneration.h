#pragma once

#include "storage/result.h"

#include <QString>

namespace kestrova {

class DataFolders;
struct SalesPageProject;

// A page written whole, with its dependency list.
struct GeneratedPage {
    QString listPath;
    // The file lines of the dependency list: the page, the picture, the template's own files.
    int fileCount = 0;
    // For the user when something about the written page needs care; empty when nothing does.
    QString warning;
};

// Writes a finished page from a template and a project: the page, copies of the product picture
// and of the template's own files (<Template>_*) beside it, and the dependency list
// <page>.files that names them all. Every file is made whole beside its target before any is
// renamed into place, so none is ever left half-written; when one cannot be written, nothing is
// and the failure says why. A product picture that is not a picture is refused.
Result<GeneratedPage> GenerateTemplateBasedPage(const DataFolders& folders,
                                                const SalesPageProject& project,
                                                const QString& sTemplateName,
                                                const QString& sDestinationPath);

} // namespace kestrova
