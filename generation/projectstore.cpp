/*
 * Stores a SalesPageProject by wrapping it in a ProjectForm and passing that to the form-state
 * functions, with the folders and protector given at construction. projectOfPage reuses load on
 * every .ini file in the sites folder to find a page's project.
 */
#include "generation/projectstore.h"

#include "generation/salespageproject.h"
#include "storage/formstate.h"

#include <QDir>
#include <QFileInfo>

namespace kestrova {

ProjectStore::ProjectStore(DataFolders folders, PasswordProtector protector)
    : m_folders(std::move(folders)), m_protector(std::move(protector)) {}

Result<Done> ProjectStore::save(const QString& fileName, const SalesPageProject& project) const {
    // ProjectForm takes a non-const reference, so the const project is copied before it is
    // wrapped.
    SalesPageProject copy = project;
    return SaveFormState(m_folders, fileName, ProjectForm(copy), m_protector);
}

Result<Done> ProjectStore::load(const QString& fileName, SalesPageProject& project) const {
    ProjectForm form(project);
    return LoadFormState(m_folders, fileName, form, m_protector);
}

QString ProjectStore::projectOfPage(const QString& page) const {
    const QFileInfo wanted(page);
    if (!wanted.isFile())
        return {};
    const QDir sites(m_folders.sitesFolder());
    // QDir::Time lists newest first, so the first match is the project saved last; files that fail
    // to load or record no page are passed over.
    for (const QFileInfo& file :
         sites.entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Time)) {
        SalesPageProject project;
        if (load(file.fileName(), project) && !project.txtGeneratedPage.isEmpty() &&
            QFileInfo(project.txtGeneratedPage) == wanted)
            return file.completeBaseName();
    }
    return {};
}

} // namespace kestrova
