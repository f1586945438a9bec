/*
 * Finds or makes the single wizard that belongs to the editor window, then prepares it and runs it
 * as a modal dialog with exec. The wizard is a direct child of the editor, so each later call
 * finds the same window and the project it holds.
 */
#include "wizard/showwizard.h"

#include "editor/frmmain.h"
#include "wizard/frmwizard.h"

namespace kestrova {

frmWizard* ExistingWizard(frmMain& editor) {
    // Only direct children are searched, and any object name matches.
    return editor.findChild<frmWizard*>(QString(), Qt::FindDirectChildrenOnly);
}

namespace {

frmWizard& WizardOf(frmMain& editor, const DataFolders& folders) {
    if (frmWizard* wizard = ExistingWizard(editor))
        return *wizard;
    // Parented to the editor, so Qt deletes it together with the editor and the next search finds
    // it.
    return *new frmWizard(
        folders, PasswordProtector(PasswordProtector::defaultKeyFile()),
        [&editor](const QString& page, std::function<void(bool)> taken) {
            editor.OpenGeneratedPage(page, std::move(taken));
        },
        nullptr, &editor);
}

} // namespace

void ShowWizardWithProject(frmMain& editor, const DataFolders& folders, const QString& name) {
    frmWizard& wizard = WizardOf(editor, folders);
    // Emptied and sent to the first step before the named project is loaded; the load's result is
    // not checked, and the wizard opens either way.
    wizard.ClearAll();
    wizard.ShowStep(0);
    wizard.loadProject(name);
    wizard.exec();
}

void ShowWizard(frmMain& editor, const DataFolders& folders, WizardStart start) {
    frmWizard* wizard = &WizardOf(editor, folders);
    // AsLeft keeps the project, step and caption the wizard had when it was last hidden.
    if (start != WizardStart::AsLeft) {
        wizard->ClearAll();
        wizard->showStartCaption();
        if (start == WizardStart::SavedProject)
            wizard->showOpenExisting();
        wizard->ShowStep(0);
    }
    wizard->exec();
}

} // namespace kestrova
