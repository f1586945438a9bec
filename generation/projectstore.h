#pragma once

#include "storage/datafolders.h"
#include "storage/passwordprotector.h"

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

    // False when the file could not be written; *notice then says why.
    bool save(const QString& fileName, const SalesPageProject& project,
              QString* notice = nullptr) const;
    // Fills `project` with what the file holds and returns, for the user, what could not be
    // loaded; the empty text when everything was. A file that is no project text at all changes
    // nothing.
    QString load(const QString& fileName, SalesPageProject& project) const;

private:
    DataFolders m_folders;
    PasswordProtector m_protector;
};

} // namespace kestrova
