#include "generation/projectstore.h"

#include "generation/salespageproject.h"
#include "storage/formstate.h"

namespace kestrova {

ProjectStore::ProjectStore(DataFolders folders, PasswordProtector protector)
    : m_folders(std::move(folders)), m_protector(std::move(protector)) {}

Result<Done> ProjectStore::save(const QString& fileName, const SalesPageProject& project) const {
    SalesPageProject copy = project;
    return SaveFormState(m_folders, fileName, ProjectForm(copy), m_protector);
}

Result<Done> ProjectStore::load(const QString& fileName, SalesPageProject& project) const {
    ProjectForm form(project);
    return LoadFormState(m_folders, fileName, form, m_protector);
}

} // namespace kestrova
