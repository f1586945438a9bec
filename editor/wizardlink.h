#pragma once

class QString;

namespace kestrova {

// The wizard as the editor's commands reach it. The editor holds no wizard of its own: the
// program gives it one (app/), so that the editor and the wizard each build and run alone.
class WizardLink {
public:
    // As the user left it (with the saved project of the page being edited, when one generated
    // it and the wizard holds no unsaved changes), reset for a new page, or reset with the frame
    // for loading a saved project shown.
    enum class Start { AsLeft, NewProject, SavedProject };

    virtual ~WizardLink() = default;

    // Shows the wizard modally over the editor.
    virtual void show(Start start) = 0;
    // Shows the wizard reset and holding the saved project of this software name.
    virtual void showProject(const QString& name) = 0;

    // The wizard's project holds changes that no save has written.
    virtual bool hasUnsavedChanges() const = 0;
    // The software name the wizard's project has now.
    virtual QString softwareName() const = 0;
    // False when the project could not be saved; the wizard has told the user why.
    virtual bool saveProject() = 0;
    // Lets go of the unsaved changes: they are asked about no more.
    virtual void letChangesGo() = 0;
};

} // namespace kestrova
