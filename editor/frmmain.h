#pragma once

#include "editor/editordialogs.h"
#include "editor/wizardlink.h"
#include "storage/datafolders.h"
#include "storage/recoverycopy.h"

#include <functional>
#include <memory>
#include <QMainWindow>

class QLabel;
class QTimer;
class QTabWidget;

namespace kestrova {

class FindBar;
class FindTarget;
class FormatToolbar;
class HtmlEditView;
class PreviewView;
class SourceView;

// The editor window: the page in three views on three tabs (visual editing, HTML source,
// preview), the main command toolbar and the formatting toolbar. The views never exchange text
// directly: leaving an editing view writes the page to the current file and the next view reads
// it from there.
class frmMain final : public QMainWindow {
    Q_OBJECT
public:
    enum Tab : int { VisualTab = 0, SourceTab = 1, PreviewTab = 2 };

    // `dialogs` answers every question the window asks; null gives the dialogs a person sees.
    explicit frmMain(DataFolders folders, std::unique_ptr<EditorDialogs> dialogs = nullptr,
                     QWidget* parent = nullptr);
    ~frmMain() override;

    // Full path of the page being edited; empty when the page has no file.
    const QString& currentFile() const { return m_currentFile; }
    void setCurrentFile(const QString& path) { m_currentFile = path; }
    // The tab selected last; it decides which view "save" writes.
    qint16 gCurrentTab = VisualTab;

    // The page used while the page has no file of its own.
    QString temporaryPage() const;
    bool isTemporaryPage(const QString& path) const;
    // Shows "Kestrova : <path>" as the title.
    void showFileInTitle(const QString& path);

    // Told whether the page was written.
    using Written = std::function<void(bool written)>;

    // Write the visual view, or the source view as plain text, to the current file. Without a
    // current file they ask the user to save first; either way false means nothing was written.
    // The visual view's page comes from the browser later: `done` is told then, and until then
    // the tabs and the commands wait (disabled).
    void SaveHTMLFile(Written done = {});
    bool saveSourceAsText();
    // Whether a write of the visual view is under way.
    bool isWritingPage() const { return m_writing; }
    // The text a new page starts from.
    static QString GetStartHTML();

    // Takes over a page the wizard generates: every view shows it and it becomes the current
    // file; the selected tab stays. Edits the views hold that no save has written are settled
    // first (kept or let go by the user), and only then does `write` write the page (none: it is
    // written already), so that keeping them never writes over the new page. `done` is told
    // false when the user chose to stay with the page shown, or `write` wrote nothing.
    void OpenGeneratedPage(const QString& path, std::function<void(bool opened)> done = {},
                           std::function<bool()> write = {});

    HtmlEditView* visualView() const { return m_visual; }
    SourceView* sourceView() const { return m_source; }
    PreviewView* previewView() const { return m_preview; }
    QTabWidget* tabs() const { return m_tabs; }
    FormatToolbar* formatToolbar() const { return m_formatBar; }
    QWidget* mainToolbar() const { return m_mainBar; }
    FindBar* findBar() const { return m_findBar; }
    // The status bar's count of the visual view's words, with the page's reading time.
    QString wordCountText() const;

    // Opens a file named from outside (the command line, the desktop's "Open with"): a project
    // (.ini) in the wizard, any other file as the page to edit. Work that would be lost is asked
    // about first, as Open does.
    void openFile(const QString& path);

    // Runs the main toolbar's command with this key; a key without a command does nothing.
    void runMainCommand(const QString& key);

    // The wizard that the commands new, open and wizard show; without one they show none.
    void setWizard(std::unique_ptr<WizardLink> wizard);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void SSTabEditor_Click(int tab);
    void tBarStd_ButtonClick(const QString& key);
    void OfficeXPToolbar1_ButtonClick(int index, const QString& key);

private:
    void buildControls();
    QWidget* buildMainToolbar();
    void addCommandShortcuts();
    void newPage();
    void openPage();
    void savePage();
    void previewPage();
    void uploadPage();
    void showHelpBox();
    void showHelpPage();
    void startUp();
    void loadSourceView(const QString& path);
    void loadVisualView(const QString& path);
    void showPreviewOf(const QString& path);
    void showPendingPreview();
    void buildFindBar(QLayout* below);
    FindTarget* findTargetOf(int tab) const;
    void countWords();
    void chooseBackgroundColor();
    void insertTable();
    // Learns whether the view on screen holds edits that no save or tab switch has written:
    // the visual view is asked (its answer comes later), the source view is compared at once.
    void whenEditsKnown(std::function<void(bool unwritten)> then);
    void writeEditingView(int tab, Written done);
    void saveEditingView(Written done);
    void refreshDependencyList();
    void settleUnwrittenEdits(const QString& question, std::function<void(bool settled)> then);
    bool settleUnsavedProject();
    void whenWorkMayBeCleared(std::function<void()> then);
    void showWizard(WizardLink::Start start);
    void showWizardProject(const QString& name);
    void clearForNewPage();
    void clearForOpenedPage();
    void openPageFile(const QString& path);
    void openProjectFile(const QString& path);
    void reportWriteFailure(const QString& reason);
    void stayOnTab(int tab);
    void markWritten();
    void setWriting(bool writing);
    void offerRecovery(const RecoveryCopy::Left& left);
    // Keeps the recovery copy in step with the page: the unwritten edits of the view on screen,
    // or the page while it has no name of its own; none once its file holds everything.
    void updateRecoveryCopy();
    void keepRecoveryCopy(const QString& name, const QByteArray& bytes);

    DataFolders m_folders;
    QString m_currentFile;
    std::unique_ptr<EditorDialogs> m_dialogs;
    std::unique_ptr<WizardLink> m_wizard;
    QWidget* m_mainBar = nullptr;
    FormatToolbar* m_formatBar = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_hintShadow = nullptr;
    // The status bar's name of the page's file.
    QLabel* m_pageLabel = nullptr;
    QWidget* m_background = nullptr;
    QTabWidget* m_tabs = nullptr;
    HtmlEditView* m_visual = nullptr;
    SourceView* m_source = nullptr;
    PreviewView* m_preview = nullptr;
    FindBar* m_findBar = nullptr;
    std::unique_ptr<FindTarget> m_visualFind;
    std::unique_ptr<FindTarget> m_sourceFind;
    std::unique_ptr<FindTarget> m_previewFind;
    QLabel* m_wordsLabel = nullptr;
    // The page the hidden preview shows once the visual view has loaded.
    QString m_pendingPreview;
    // The tab shown now, so a tab change knows which view it leaves.
    int m_shownTab = PreviewTab;
    // The source text as last loaded or written, to tell whether it holds unwritten edits.
    QString m_writtenSource;
    bool m_writing = false;
    // The window was asked to close while a write was under way: it tries again after it.
    bool m_closeWhenWritten = false;
    // The page's and the project's work is settled: the next close goes through.
    bool m_closeSettled = false;
    // The window starts maximised and has not shown itself so yet.
    bool m_maximisedStart = false;
    RecoveryCopy m_pageRecovery;
    QTimer* m_recoveryTimer = nullptr;
};

} // namespace kestrova
