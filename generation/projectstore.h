#pragma once

#include "storage/datafolders.h"
#include "storage/passwordprotector.h"
#include "storage/result.h"

#include <QString>

namespace kestrova {

struct SalesPageProject;

// Project files: a SalesPageProject kept in the form-state file under the wizard's control names
// (the misspelt "txtProlemSolution" included) and list headers, so that every project file reads
// and writes as the wizard has always kept it. `fileName` is a data-file name such as
// "sites/Acme Notes.ini" (ResolveDataPath).
class ProjectStore final {
public:
    ProjectStore(DataFolders folders, PasswordProtector protector);

    // Fails, saying why, when the file could not be written.
    Result<Done> save(const QString& fileName, const SalesPageProject& project) const;
    // Fills `project` with what the file holds; the notice tells the user what could not be
    // loaded. A file that is no project text at all changes nothing and is a failure.
    Result<Done> load(const QString& fileName, SalesPageProject& project) const;
    // The name of the saved project that generated the page at this path (the one saved last
    // when several did), or the empty text when none did.
    QString projectOfPage(const QString& page) const;

private:
    DataFolders m_folders;
    PasswordProtector m_protector;
};

} // namespace kestrova
