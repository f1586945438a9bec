/*
 * Links the editor to one frmWizard. The wizard is made lazily as the editor's direct child and
 * found again through findChild, so no pointer to it is stored. Queries that must not create it
 * (unsaved changes, software name, letting changes go) use existing() and answer as if no wizard
 * were there. Showing and saving use wizard(), which creates the wizard on first need.
 */
#include "app/editorwizard.h"

#include "editor/frmmain.h"
#include "storage/passwordprotector.h"
#include "wizard/frmwizard.h"

#include <memory>
#include <utility>

namespace kestrova {

EditorWizard::EditorWizard(frmMain& editor, DataFolders folders)
    : m_editor(editor), m_folders(std::move(folders)) {}

frmWizard* EditorWizard::existing() const {
    return m_editor.findChild<frmWizard*>(QString(), Qt::FindDirectChildrenOnly);
}

frmWizard& EditorWizard::wizard() {
    if (frmWizard* made = existing())
        return *made;
    frmMain& editor = m_editor;
    // Parented to the editor, so Qt deletes it together with the editor. The lambda's reference to
    // the editor therefore stays valid for as long as the wizard can call it.
    return *new frmWizard(
        m_folders, PasswordProtector(PasswordProtector::defaultKeyFile()),
        [&editor](const QString& page, std::function<bool()> write,
                  std::function<void(bool)> taken) {
            editor.OpenGeneratedPage(page, std::move(taken), std::move(write));
        },
        nullptr, &m_editor);
}

void EditorWizard::show(Start start) {
    frmWizard& shown = wizard();
    // As left, the wizard shows the project of the page being edited, when one was saved.
    if (start == Start::AsLeft) {
        shown.loadProjectOfPage(m_editor.currentFile());
    } else {
        // Every start other than AsLeft empties the wizard first, so a project from an earlier
        // showing does not carry over, and then returns it to step 0.
        shown.ClearAll();
        shown.showStartCaption();
        if (start == Start::SavedProject)
            shown.showOpenExisting();
        shown.ShowStep(0);
    }
    shown.exec();
}

void EditorWizard::showProject(const QString& name) {
    frmWizard& shown = wizard();
    shown.ClearAll();
    shown.ShowStep(0);
    shown.loadProject(name);
    shown.exec();
}

bool EditorWizard::hasUnsavedChanges() const {
    const frmWizard* made = existing();
    return made && made->hasUnsavedChanges();
}

QString EditorWizard::softwareName() const {
    const frmWizard* made = existing();
    return made ? made->softwareName() : QString();
}

bool EditorWizard::saveProject() {
    return wizard().saveProject();
}

void EditorWizard::letChangesGo() {
    if (frmWizard* made = existing())
        made->letChangesGo();
}

void ConnectWizard(frmMain& editor, const DataFolders& folders) {
    editor.setWizard(std::make_unique<EditorWizard>(editor, folders));
}

} // namespace kestrova
