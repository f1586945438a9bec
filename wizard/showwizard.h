#pragma once

class QString;

namespace kestrova {

class DataFolders;
class frmMain;
class frmWizard;

// How the editor's commands open the wizard: as the user left it, reset for a new page, or reset
// with the frame for loading a saved project shown.
enum class WizardStart { AsLeft, NewProject, SavedProject };

// Shows the wizard modally over the editor window, creating it on first use as a child of the
// editor, so it lives as long as the editor does. A page it generates opens in the editor.
void ShowWizard(frmMain& editor, const DataFolders& folders, WizardStart start);

// Shows the wizard reset and holding the saved project of this software name.
void ShowWizardWithProject(frmMain& editor, const DataFolders& folders, const QString& name);

// The editor's wizard, or null before its first use.
frmWizard* ExistingWizard(frmMain& editor);

} // namespace kestrova
