#include "wizard/showwizard.h"

#include "editor/frmmain.h"
#include "wizard/frmwizard.h"

namespace kestrova {

frmWizard* ExistingWizard(frmMain& editor) {
    return editor.findChild<frmWizard*>(QString(), Qt::FindDirectChildrenOnly);
}

void ShowWizard(frmMain& editor, const DataFolders& folders, WizardStart start) {
    frmWizard* wizard = ExistingWizard(editor);
    if (!wizard)
        wizard = new frmWizard(
            folders, PasswordProtector(PasswordProtector::defaultKeyFile()),
            [&editor](const QString& page) { return editor.OpenGeneratedPage(page); }, nullptr,
            &editor);
    if (start != WizardStart::AsLeft) {
        wizard->ClearAll();
        if (start == WizardStart::SavedProject)
            wizard->showOpenExisting();
        wizard->ShowStep(0);
    }
    wizard->exec();
}

} // namespace kestrova
