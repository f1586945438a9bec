#pragma once

#include "storage/datafolders.h"
#include "storage/passwordprotector.h"
#include "uploadwindow/uploadfailures.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDialog>
#include <QMessageBox>

class QLabel;
class QLineEdit;
class QTreeWidgetItem;

namespace Ui {
class FrmUploadInfo;
}

namespace kestrova {

struct HostKey;
struct PublishAction;
struct UploadProgress;
struct UploadServer;
class KeyringBoxes;
class UploadWorker;

// The upload window: the server settings, the queue of files and folders to send, and the status
// of the upload under way. Settings and queue are loaded from ":ftpinfo.ini" when the window opens
// and saved there when it closes; the password goes to the desktop's keyring, or where that
// cannot be reached, into the settings in protected form. The window closes once the keyring
// has answered. A queue row is the name and
// the full local path; its tick box marks it for "Upload Selected" and "Remove Selected".
//
// "Only changed files" (kept with the settings) sends only what the server's copy may not hold;
// "Delete files gone from my computer" also removes server files that the queue's folders no
// longer hold. "Preview" shows the plan of "Upload All" under the queue, and sends nothing; an
// "Upload All" with the same settings and queue then carries out that plan.
class FrmUploadInfo final : public QDialog {
    Q_OBJECT

public:
    // Shows one message to the user, titled with the program's title.
    using MessageSink = std::function<void(QMessageBox::Icon icon, const QString& text)>;

    FrmUploadInfo(DataFolders folders, PasswordProtector protector, QWidget* parent = nullptr);
    ~FrmUploadInfo() override;

    // Replaces the queue by the existing files that a page's dependency list names, selected but
    // not ticked, the list first brought up to date from its page; keeps the queue when there is
    // no list at `sMainFile`.
    void AddFilesToList(const QString& sMainFile);
    // The rows "Add Files" and "Add Folders" add for a chosen file or folder, ticked.
    void addFileRow(const QString& path);
    void addFolderRow(const QString& path);

    // Message boxes by default; tests catch the messages instead. The failures of an upload are
    // told at its end in a box of their own ("uploadFailures"), with the reports under Details.
    void setMessageSink(MessageSink sink);
    bool isUploading() const { return m_uploading; }

signals:
    // An upload started by "Upload All" or "Upload Selected" has ended and its messages shown.
    void uploadFinished();

public:
    void done(int result) override;

private:
    // Sizes the window to fit the screen's available area with its frame, and centres it there.
    void fitOnScreen();
    void cmdAddFile_Click();
    void cmdAddFolder_Click();
    void cmdRemove_Click();
    void cmdRemoveAll_Click();
    void cmdUploadAll_Click();
    void cmdUploadCheck_Click();
    void cmdPreview_Click();

    enum class Run { All, Ticked, Preview };
    // Starts one upload (or preview) of the queue's rows, or of its ticked rows only; false when
    // it could not start (the user was told why). A key file locked with a passphrase not
    // remembered has it asked for first.
    bool upload(Run run);
    void startUpload(UploadServer server, Run run);
    // What a shown plan was worked out for: it holds while none of it changes.
    QString planInputs(const UploadServer& server, const QStringList& paths) const;
    void showPlan(const QList<PublishAction>& plan);
    void forgetPlan();
    // The server's key is not known yet: the user decides, and the upload waits meanwhile.
    void askAboutHostKey(const HostKey& key);
    void uploadCheckedPages(Run run);
    // The paths of the queue's rows, or of its ticked rows only.
    QStringList queuedPaths(bool tickedOnly) const;
    // What the user must know of files that did not go the usual way: written in place,
    // incomplete, or not checked.
    static QStringList publishNotes(const UploadProgress& progress);
    void onUploadFinished(const QString& errorRecord, const UploadProgress& progress, bool stopped);
    void cmdCancel_Click();
    void setUploading(bool uploading);
    QTreeWidgetItem* addRow(const QString& name, const QString& path, Qt::CheckState tick);
    // The end of an upload that failed: `headline`, then each reason and the reports.
    void showFailures(const QString& headline);
    void showProgress(const UploadProgress& progress);
    void message(QMessageBox::Icon icon, const QString& text);

    std::unique_ptr<Ui::FrmUploadInfo> m_ui;
    DataFolders m_folders;
    PasswordProtector m_protector;
    MessageSink m_messages;
    UploadWorker* m_worker = nullptr;
    // The key file's passphrase when the user asked to remember it; kept as the password is.
    QLineEdit* m_rememberedPassphrase = nullptr;
    QLabel* m_plainHttpWarning = nullptr; // shown while the address is a plain HTTP one
    KeyringBoxes* m_keyringBoxes = nullptr;
    bool m_closing = false; // the settings are being saved
    bool m_uploading = false;
    Run m_run = Run::All; // of the upload under way
    // "Only changed files", kept with the settings as "0" when unticked.
    QLineEdit* m_changedOnlyKept = nullptr;
    // The plan the last preview showed, and what it was worked out for.
    std::optional<QList<PublishAction>> m_shownPlan;
    QString m_shownFor;
    QString m_startedFor;
    UploadFailures m_failures; // of the upload under way or last ended
    // The folder of the page whose dependency list filled the queue: its files keep their place.
    QString m_pageFolder;
    // What reading that list found (a line out of the page's folder), shown with the check.
    QStringList m_listFindings;
    bool m_listErrors = false;
    std::optional<int> m_closeWhenDone; // the window was closed during the upload
};

} // namespace kestrova
