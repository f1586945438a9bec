#pragma once

#include "editor/wizardlink.h"
#include "storage/datafolders.h"

namespace kestrova {

class frmMain;
class frmWizard;

// The editor's one wizard for the whole run: made on first use as a child of the editor, so it
// lives as long as the editor does, and handing the pages it generates to the editor. A wizard
// already made as the editor's child (with dialogs of a caller's own) is the one used.
class EditorWizard final : public WizardLink {
public:
    EditorWizard(frmMain& editor, DataFolders folders);

    void show(Start start) override;
    void showProject(const QString& name) override;
    bool hasUnsavedChanges() const override;
    QString softwareName() const override;
    bool saveProject() override;
    void letChangesGo() override;

private:
    // The wizard, or null before its first use.
    frmWizard* existing() const;
    frmWizard& wizard();

    frmMain& m_editor;
    DataFolders m_folders;
};

// Gives the editor its wizard.
void ConnectWizard(frmMain& editor, const DataFolders& folders);

} // namespace kestrova
