#pragma once

#include "generation/projectstore.h"
#include "generation/salespageproject.h"
#include "storage/datafolders.h"
#include "storage/passwordprotector.h"
#include "storage/recoverycopy.h"
#include "wizard/projectbindings.h"
#include "wizard/wizarddialogs.h"

#include <functional>
#include <memory>
#include <QDialog>
#include <QPixmap>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class QWebEngineView;

namespace kestrova {

class ListEditor;
class xpcmdbutton;

// The wizard: ten steps that collect one product's sales material, with list editors for the
// questions, features and testimonials, save and load of the project file, the product picture,
// template previews, and the command that generates the page and hands it to the editor.
// The window edits a SalesPageProject: each box and list is bound to its field (and keeps the
// field's name, the project file's key). It is made once and only hidden when closed, so the
// project lives in it for the whole run.
class frmWizard final : public QDialog {
    Q_OBJECT
public:
    static constexpr int StepCount = 10;
    // Offers the editor the page that `write` generates at this full path. The editor settles
    // the edits it holds first, then calls `write` (false: nothing was written) and shows the
    // page; `taken` tells whether it took it, perhaps later: false when it kept its own page
    // (the user cancelled) or nothing was written, and the wizard stays open.
    using PageHandOver = std::function<void(const QString& path, std::function<bool()> write,
                                            std::function<void(bool taken)> taken)>;

    // `dialogs` answers every notice and file dialog; null gives the ones a person sees.
    frmWizard(DataFolders folders, PasswordProtector protector, PageHandOver handOver,
              std::unique_ptr<WizardDialogs> dialogs = nullptr, QWidget* parent = nullptr);
    ~frmWizard() override;

    // Brings step `step` (0 to 9) to the front; the caption stays.
    void ShowStep(int step);
    int currentStep() const { return m_step; }
    // Empties every field and list of the project; step, caption and the drop-down lists stay.
    void ClearAll();
    // The project as the window shows it now, saved or not.
    SalesPageProject project() const;
    // Shows `project` in every box and list.
    void setProject(const SalesPageProject& project);
    // Gives the window its first caption, "Wizard", naming no project.
    void showStartCaption();
    // Shows the frame for loading a saved project.
    void showOpenExisting();
    // Generates the page into `destination` from the shown project and the template chosen now;
    // false (after telling the user why) when nothing was written.
    bool GenerateTemplateBasedPage(const QString& destination);
    // Saves the project under its software name as Save does; false (after telling the user why)
    // when nothing was stored.
    bool saveProject();
    // Loads the saved project of this software name as Load does; false (after telling the user
    // why) when there is none.
    bool loadProject(const QString& name);
    // Loads the saved project that generated this page, unless the project shown generated it
    // or holds unsaved changes, which are not let go.
    void loadProjectOfPage(const QString& page);
    // Whether the project holds changes that no save or load has put in its file.
    bool hasUnsavedChanges() const { return m_unsaved; }
    // The user let the unsaved changes go: they count as settled, and no copy of them is kept.
    void letChangesGo();
    QString softwareName() const;

protected:
    // A click on a promoted product's description opens its page.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The size and place the user gave the window are kept for the next time it shows.
    void hideEvent(QHideEvent* event) override;

private slots:
    void xpcmdNext_Click();
    void xpcmdPrevious_Click();
    void xpcmdSave_Click();
    void xpcmdClose_Click();
    void xpcmdLoadInfo_Click();
    void xpcmdLoadCancel_Click();
    void xpcmdLoadLoad_Click();
    void xpcmdBrowseProductImage_Click();
    void txtProductImage_Change(const QString& path);
    void xpcmdMoreTemplates_Click();
    void cmbTemplates_Click();
    void cmbPageLanguage_Click();
    void xpcmdBrowserPreview_Click();
    void xpcmdEditInEditor_Click();

private:
    void buildWindow();
    QWidget* buildStep1();
    QWidget* buildStep2();
    QWidget* buildStep3();
    QWidget* buildStep4();
    QWidget* buildStep5();
    QWidget* buildStep6();
    QWidget* buildStep7();
    QWidget* buildStep8();
    QWidget* buildStep9();
    QWidget* buildStep10();
    void buildOpenExistingFrame(QWidget* step);
    QWidget* step1Keywords() const;
    void placeOpenExistingFrame();
    void bindControls();
    void setUpLists();
    void showPageLanguage(const QString& code);

    void showStepCaption();
    void focusFirstField();
    void watchForChanges();
    bool confirmReplacing(const QString& page, bool chosenNow);
    void recordGeneratedPage(const QString& page, bool saveWithProject);
    void previewTemplate();
    void openExternally(const QString& address);
    // Copies unsaved changes aside for a crash, or drops the copy once there are none.
    void updateRecoveryCopy();
    void offerRecovery();

    DataFolders m_folders;
    PasswordProtector m_protector;
    PageHandOver m_handOver;
    std::unique_ptr<WizardDialogs> m_dialogs;
    ProjectStore m_store;
    ProjectBindings m_bindings;
    // The fields no box shows (the digest of the generated page, the page's language, which the
    // language list sets when the user chooses one); the bound ones live in their controls.
    SalesPageProject m_project;

    qint16 m_step = 0;
    bool m_unsaved = false;
    RecoveryCopy m_recovery;
    // A copy left by a run that ended without saving is offered on the first showing.
    bool m_recoveryOffered = false;
    QStackedWidget* m_steps = nullptr;
    QGroupBox* FrameLoadSoftware = nullptr;
    QComboBox* cmbExistingSoftware = nullptr;
    QComboBox* cmbTemplates = nullptr;
    QComboBox* cmbPageLanguage = nullptr;
    QLineEdit* txtSoftwareName = nullptr;
    QLineEdit* txtProductImage = nullptr;
    QLineEdit* txtGeneratedPage = nullptr;
    QLabel* imgProductImage = nullptr;
    QLabel* lblStatus = nullptr;
    // The last picture that loaded, kept while the path names none.
    QPixmap m_productPicture;
    QWebEngineView* m_templatePreview = nullptr;
    QTreeWidget* lvwFAQ = nullptr;
    QTreeWidget* lvwFeatures = nullptr;
    QTreeWidget* lvwTestimonial = nullptr;
    ListEditor* m_faqEditor = nullptr;
    ListEditor* m_featureEditor = nullptr;
    ListEditor* m_testimonialEditor = nullptr;
};

} // namespace kestrova
