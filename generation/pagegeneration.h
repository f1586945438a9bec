#pragma once

#include <QString>

namespace kestrova {

class DataFolders;
struct SalesPageProject;

struct GenerationResult {
    enum class Status {
        Written,
        NoTemplate,
        ListNotWritable,
        PageNotWritable,
        PictureRefused,
        PageTooLarge
    };
    Status status = Status::Written;
    // For the user when the page was not written: what went wrong and what to do.
    QString message;
    // For the user when the page was written but something about it needs care.
    QString warning;
    QString listPath;
    // The file lines of the dependency list: the page, the picture, the template's own files.
    int fileCount = 0;

    bool written() const { return status == Status::Written; }
};

// Writes a finished page from a template and a project: the page, copies of the product picture
// and of the template's own files (<Template>_*) beside it, and the dependency list
// <page>.files that names them all. Every file is made whole beside its target before any is
// renamed into place, so none is ever left half-written; when one cannot be written, nothing is
// and the result says why. A product picture that is not a picture is refused.
GenerationResult GenerateTemplateBasedPage(const DataFolders& folders,
                                           const SalesPageProject& project,
                                           const QString& sTemplateName,
                                           const QString& sDestinationPath);

} // namespace kestrova
