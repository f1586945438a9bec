/*
 * Runs the upload dialog: it keeps a queue of files and folders in a tree, restores and saves its
 * fields with passwords and a key passphrase kept through KeyringBoxes, and hands each full
 * upload, ticked-only upload or preview to an UploadWorker. The buttons lead through
 * uploadCheckedPages() (page check, then a question) and upload() (port, connection count, key
 * file and passphrase) to startUpload(), which locks the controls. The worker's signals then drive
 * the progress bar, the plan view, host-key questions and failures, and onUploadFinished() unlocks
 * and reports. A preview's plan is remembered with the inputs it was made for, so a following
 * Upload All with the same inputs passes that plan on.
 */
#include "uploadwindow/frmuploadinfo.h"

#include "generation/dependencylist.h"
#include "generation/pagecheck.h"
#include "storage/formstate.h"
#include "storage/keyring.h"
#include "ui_frmuploadinfo.h"
#include "upload/ftpreply.h"
#include "upload/hostkeys.h"
#include "upload/sftpconnection.h"
#include "upload/sshkeyfile.h"
#include "upload/uploadjob.h"
#include "upload/uploadworker.h"
#include "upload/webdavconnection.h"
#include "uploadwindow/keyringboxes.h"
#include "uploadwindow/passphrasedialog.h"
#include "widgets/filedialogs.h"
#include "widgets/widgetformwindow.h"

#include <algorithm>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>

namespace kestrova {

namespace {

const QString kProgramTitle = QStringLiteral("Kestrova");
const QString kSettingsFile = QStringLiteral(":ftpinfo.ini");
const char* const kUploadOver = QT_TRANSLATE_NOOP("kestrova::FrmUploadInfo", "Upload Over");
const QString kKnownHostsFile = QStringLiteral(":known_hosts");
const QString kPublishRecordFolder = QStringLiteral(":published");
// Column 0 holds the shown name and the tick box; this one holds the full local path that is
// uploaded.
constexpr int kPathColumn = 1;

// A key file as typed: "~/" is the user's home folder, as in a shell.
QString expandedPath(const QString& typed) {
    const QString path = typed.trimmed();
    return path.startsWith(QStringLiteral("~/")) ? QDir::homePath() + path.mid(1) : path;
}

// What a preview found, and what the user can do next.
QString previewSummary(const QList<PublishAction>& plan) {
    // The counts come from TotalsOf, and the byte total is formatted for the user's locale.
    const PlanTotals totals = TotalsOf(plan);
    return FrmUploadInfo::tr("Preview: %1 to send (%2), %3 to delete, %4 unchanged. Nothing was "
                             "sent yet: \"Upload All\" carries out this plan.")
        .arg(totals.send)
        .arg(QLocale().formattedDataSize(totals.sendBytes))
        .arg(totals.remove)
        .arg(totals.same);
}

} // namespace

FrmUploadInfo::FrmUploadInfo(DataFolders folders, PasswordProtector protector, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FrmUploadInfo>()), m_folders(std::move(folders)),
      m_protector(std::move(protector)) {
    m_ui->setupUi(this);
    setWindowTitle(kProgramTitle + QStringLiteral(" : ") + tr("Upload Files"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (parent)
        setWindowIcon(parent->window()->windowIcon());
    setSizeGripEnabled(true);
    m_ui->lstFiles->header()->resizeSection(0, 170);
    WidgetFormWindow::leaveOut(m_ui->txtStatus);
    m_ui->prgUpload->setFormat(QString()); // no upload under way yet

    connect(m_ui->cmdAddFile, &QPushButton::clicked, this, &FrmUploadInfo::cmdAddFile_Click);
    connect(m_ui->cmdAddFolder, &QPushButton::clicked, this, &FrmUploadInfo::cmdAddFolder_Click);
    connect(m_ui->cmdRemove, &QPushButton::clicked, this, &FrmUploadInfo::cmdRemove_Click);
    connect(m_ui->cmdRemoveAll, &QPushButton::clicked, this, &FrmUploadInfo::cmdRemoveAll_Click);
    connect(m_ui->cmdUploadAll, &QPushButton::clicked, this, &FrmUploadInfo::cmdUploadAll_Click);
    connect(m_ui->cmdUploadCheck, &QPushButton::clicked, this,
            &FrmUploadInfo::cmdUploadCheck_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &FrmUploadInfo::cmdCancel_Click);
    connect(m_ui->cmdPreview, &QPushButton::clicked, this, &FrmUploadInfo::cmdPreview_Click);
    m_ui->lstPlan->hide();
    m_ui->lstPlan->header()->resizeSection(0, 70);
    m_ui->lstPlan->header()->resizeSection(1, 340);
    WidgetFormWindow::leaveOut(m_ui->lstPlan);
    WidgetFormWindow::keepHeaders(m_ui->lstFiles,
                                  {QStringLiteral("File or Folder Name"), QStringLiteral("Path")});
    // A hidden line edit mirrors the tick box as "1" or "0" on each toggle; after the form is
    // loaded, its text decides the tick.
    m_changedOnlyKept = new QLineEdit(this);
    m_changedOnlyKept->setObjectName(QStringLiteral("txtChangedOnly"));
    m_changedOnlyKept->hide();
    connect(m_ui->chkChangedOnly, &QCheckBox::toggled, m_changedOnlyKept,
            [this](bool ticked) { m_changedOnlyKept->setText(ticked ? "1" : "0"); });
    // A hidden field for the key passphrase: filled only when the user asks the passphrase dialog
    // to remember it, and read by upload() before asking again.
    m_rememberedPassphrase = new QLineEdit(this);
    m_rememberedPassphrase->setObjectName(QStringLiteral("txtKeyPassphrase"));
    m_rememberedPassphrase->setEchoMode(QLineEdit::Password);
    m_rememberedPassphrase->hide();
    // A passphrase belongs to the key it was typed for.
    connect(m_ui->txtKeyFile, &QLineEdit::textEdited, m_rememberedPassphrase, &QLineEdit::clear);
    // Plain HTTP carries the password as it is: said under the address while it is one.
    m_plainHttpWarning =
        new QLabel(tr("Warning: dav:// and http:// are plain HTTP: the password and the files "
                      "travel unprotected. Use davs:// where the server offers HTTPS."),
                   this);
    m_plainHttpWarning->setObjectName(QStringLiteral("lblPlainHttp"));
    m_plainHttpWarning->setWordWrap(true);
    m_plainHttpWarning->hide();
    // Added on a new row below the settings grid, spanning all its columns.
    m_ui->laySettings->addWidget(m_plainHttpWarning, m_ui->laySettings->rowCount(), 0, 1, -1);
    // Shown only for an address that parses as WebDAV over plain HTTP; any other address, WebDAV
    // over HTTPS included, hides it.
    connect(m_ui->txtServerName, &QLineEdit::textChanged, this, [this](const QString& address) {
        const std::optional<WebDavAddress> dav = WebDavAddressOf(address);
        m_plainHttpWarning->setVisible(dav && !dav->secure);
    });
    // Each box is paired with a function that gives its keyring key when it is needed, so the key
    // follows what is typed then: the password by server, port (0 when the port box does not
    // parse) and user, the passphrase by the expanded key file path.
    m_keyringBoxes = new KeyringBoxes(
        {{m_ui->txtPassword,
          [this] {
              return ServerSecretKey(m_ui->txtServerName->text(),
                                     ParseServerPort(m_ui->txtServerPort->text()).value_or(0),
                                     m_ui->txtUserId->text());
          }},
         {m_rememberedPassphrase,
          [this] { return KeyFileSecretKey(expandedPath(m_ui->txtKeyFile->text())); }}},
        this);
    connect(m_keyringBoxes, &KeyringBoxes::told, m_ui->txtStatus, &QPlainTextEdit::appendPlainText);
    m_worker = new UploadWorker(this);
    // The worker waits for the user's answer, given through askAboutHostKey().
    m_worker->askAboutHostKeys(true);
    connect(m_worker, &UploadWorker::hostKeyQuestion, this, &FrmUploadInfo::askAboutHostKey);
    connect(m_worker, &UploadWorker::statusLine, this,
            [this](const QString& line) { m_ui->txtStatus->setPlainText(line); });
    // Told once, at the end: a folder that takes no files would otherwise ask for one OK each.
    connect(m_worker, &UploadWorker::failed, this,
            [this](const QString& report) { m_failures.add(report); });
    connect(m_worker, &UploadWorker::progressed, this, &FrmUploadInfo::showProgress);
    connect(m_worker, &UploadWorker::planned, this, [this](const QList<PublishAction>& plan) {
        // A full or ticked upload also sends its plan, which is not shown.
        if (m_run == Run::Preview)
            showPlan(plan);
    });
    connect(m_worker, &UploadWorker::finished, this, &FrmUploadInfo::onUploadFinished);

    WidgetFormWindow form(this);
    QStringList inKeyring;
    // LoadFormState fills inKeyring, which the keyring boxes then use to load their secrets.
    const Result<Done> loaded =
        LoadFormState(m_folders, kSettingsFile, form, m_protector, &inKeyring);
    // The file keeps names and paths only: restored rows come back unticked.
    for (int i = 0; i < m_ui->lstFiles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_ui->lstFiles->topLevelItem(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    // Ticked unless the user unticked it: a first start has no setting.
    m_ui->chkChangedOnly->setChecked(m_changedOnlyKept->text() != QLatin1String("0"));
    // What could not be loaded (a password to enter again, say) waits in the status box.
    m_ui->txtStatus->setPlainText(loaded ? loaded->notice : loaded.error());
    m_keyringBoxes->load(inKeyring);

    fitOnScreen();
}

FrmUploadInfo::~FrmUploadInfo() = default;

// Sizes the window to its wanted height, clipped to the screen's free area less the frame and
// never below its minimum, then centres it on the screen of the editor, or on its own screen
// without a parent.
void FrmUploadInfo::fitOnScreen() {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    // The frame is the window manager's and known only once the window is shown: the editor's
    // frame tells its size, and at least Qt's own allowance for placing dialogs is kept for it.
    QMargins frame(5, 35, 5, 5);
    if (const QWidget* editor = parentWidget() ? parentWidget()->window() : nullptr;
        editor && editor->isVisible()) {
        const QRect outer = editor->frameGeometry();
        const QRect inner = editor->geometry();
        // The | of two margins takes the larger of each side, so the allowance is a floor.
        frame = frame | QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                 outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    // Tall enough from the start for the plan beside the queue: showing it never grows the window.
    QSize wanted = sizeHint();
    // Adds what the splitter lacks for the queue, a handle and the plan's minimum height; a
    // splitter already tall enough adds nothing.
    wanted.rheight() +=
        std::max(0, m_ui->wdgQueue->minimumSizeHint().height() + m_ui->splQueue->handleWidth() +
                        m_ui->lstPlan->minimumHeight() - m_ui->splQueue->sizeHint().height());
    const QRect area = screen->availableGeometry();
    QRect framed(
        QPoint(),
        wanted.boundedTo(area.size().shrunkBy(frame)).expandedTo(minimumSizeHint()).grownBy(frame));
    framed.moveCenter(area.center());
    // A window larger than the area keeps its top-left corner inside it, so its title bar stays
    // reachable.
    framed.moveTopLeft(
        QPoint(std::max(framed.left(), area.left()), std::max(framed.top(), area.top())));
    // The frame is taken off again: setGeometry places the client area.
    setGeometry(framed.marginsRemoved(frame));
}

void FrmUploadInfo::setMessageSink(MessageSink sink) {
    m_messages = std::move(sink);
}

void FrmUploadInfo::done(int result) {
    // Closing during an upload stops it; the window closes once it has ended.
    if (m_uploading) {
        m_closeWhenDone = result;
        m_worker->stop();
        return;
    }
    // A second close while the keyring still answers is ignored; the callback clears the flag
    // again.
    if (std::exchange(m_closing, true))
        return;
    setEnabled(false); // nothing changes while the keyring answers
    // The other fields are saved only once the keyring has answered, with the fields it took, and
    // the dialog closes after any problems have been told.
    m_keyringBoxes->save([this, result](const QStringList& inKeyring, const QString& notice) {
        setEnabled(true);
        m_closing = false;
        const Result<Done> saved =
            SaveFormState(m_folders, kSettingsFile, WidgetFormWindow(this), m_protector, inKeyring);
        if (!saved)
            message(QMessageBox::Warning,
                    tr("The upload settings could not all be saved in %1.\n%2")
                        .arg(QDir::toNativeSeparators(m_folders.dataFilePath(kSettingsFile)),
                             saved.error()));
        else if (!saved->notice.isEmpty())
            message(QMessageBox::Information, saved->notice);
        if (!notice.isEmpty())
            message(QMessageBox::Information, notice);
        QDialog::done(result);
    });
}

// Replaces the queue with the page and the files it needs, as FilesToUpload finds them; nothing
// changes when it gives no list. The page's folder and the findings are kept for the upload and
// for the page check before it.
void FrmUploadInfo::AddFilesToList(const QString& sMainFile) {
    const std::optional<ListedFiles> listed = FilesToUpload(sMainFile);
    if (!listed)
        return;
    m_ui->lstFiles->clear();
    m_pageFolder = QFileInfo(sMainFile).absolutePath();
    m_listErrors = false;
    m_listFindings = FindingLines(sMainFile, listed->findings, &m_listErrors);
    // A file in a subfolder of the page's folder is shown, and sent, with its folder.
    const QDir page(m_pageFolder);
    for (const QString& file : listed->files) {
        const QString relative = page.relativeFilePath(file);
        // A file outside the page's folder, whose relative path starts with "..", shows by its
        // name alone: with page folder "/site", "/site/img/a.png" shows as "img/a.png" but
        // "/other/b.css" as "b.css".
        addRow(relative.startsWith(QLatin1String("..")) ? QFileInfo(file).fileName() : relative,
               file, Qt::Unchecked)
            ->setSelected(true);
    }
}

void FrmUploadInfo::addFileRow(const QString& path) {
    addRow(QFileInfo(path).fileName(), path, Qt::Checked);
}

void FrmUploadInfo::addFolderRow(const QString& path) {
    const QString folder = path.trimmed();
    // A blank path adds nothing; otherwise the shown name is the last level, so "/home/a/site"
    // shows as "site".
    if (folder.isEmpty())
        return;
    addRow(folder.section(u'/', -1), folder, Qt::Checked);
}

QTreeWidgetItem* FrmUploadInfo::addRow(const QString& name, const QString& path,
                                       Qt::CheckState tick) {
    auto* item = new QTreeWidgetItem(m_ui->lstFiles, {name, path});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, tick);
    item->setToolTip(kPathColumn, QDir::toNativeSeparators(path));
    return item;
}

void FrmUploadInfo::cmdAddFile_Click() {
    const QStringList files = ChooseFilesToOpen(this, UserSettings::FileKind::UploadFile,
                                                tr("Add Files"), {tr("All files (*)")});
    for (const QString& file : files)
        addFileRow(file);
}

void FrmUploadInfo::cmdAddFolder_Click() {
    addFolderRow(
        ChooseFolder(this, UserSettings::FileKind::UploadFolder, tr("Select a Directory")));
}

void FrmUploadInfo::cmdRemove_Click() {
    // Removes ticked rows, not selected ones; the index moves on only when a row stays, as taking
    // one shifts the next into its place.
    for (int i = 0; i < m_ui->lstFiles->topLevelItemCount();) {
        if (m_ui->lstFiles->topLevelItem(i)->checkState(0) == Qt::Checked)
            delete m_ui->lstFiles->takeTopLevelItem(i);
        else
            ++i;
    }
}

void FrmUploadInfo::cmdRemoveAll_Click() {
    // The page context goes too, so a later upload has no page folder and no earlier findings.
    m_ui->lstFiles->clear();
    m_pageFolder.clear();
    m_listFindings.clear();
    m_listErrors = false;
}

void FrmUploadInfo::cmdUploadAll_Click() {
    uploadCheckedPages(Run::All);
}

void FrmUploadInfo::cmdPreview_Click() {
    upload(Run::Preview);
}

void FrmUploadInfo::cmdUploadCheck_Click() {
    if (queuedPaths(true).isEmpty()) {
        message(QMessageBox::Information, tr("Tick the files to upload first."));
        return;
    }
    uploadCheckedPages(Run::Ticked);
}

// The pages in the queue are checked first; what the check finds is shown, and the user decides.
void FrmUploadInfo::uploadCheckedPages(Run run) {
    bool errors = false;
    // Findings from listing the page come first, then those of checking the queued paths, only the
    // ticked ones for a ticked run; an error in either picks the warning wording.
    const QStringList findings =
        m_listFindings + CheckQueuedPages(queuedPaths(run == Run::Ticked), &errors);
    errors = errors || m_listErrors;
    if (findings.isEmpty()) {
        upload(run);
        return;
    }
    auto* box = new QMessageBox(
        errors ? QMessageBox::Warning : QMessageBox::Information, kProgramTitle,
        (errors ? tr("The check of the page found what breaks it online:\n\n%1\n\nCorrect the "
                     "page in the editor, or upload it as it is.")
                : tr("The check of the page found what weakens it online:\n\n%1\n\nCorrect the "
                     "page in the editor, or upload it as it is."))
            .arg(findings.join(u'\n')),
        QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("pageCheckQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QAbstractButton* anyway = box->addButton(tr("Upload &anyway"), QMessageBox::AcceptRole);
    // Only "Upload anyway" starts the upload; Cancel or closing the box does nothing more, and the
    // box deletes itself.
    connect(box, &QDialog::finished, this, [this, box, anyway, run] {
        if (box->clickedButton() == anyway)
            upload(run);
    });
    box->open();
}

void FrmUploadInfo::cmdCancel_Click() {
    // While an upload runs, the button is Stop and the window stays open.
    if (m_uploading)
        m_worker->stop();
    else
        reject();
}

// Returns false when a field needs correcting, with the focus moved to it; true when the upload
// has started or waits for a passphrase.
bool FrmUploadInfo::upload(Run run) {
    const std::optional<int> port = ParseServerPort(m_ui->txtServerPort->text());
    if (!port) {
        message(QMessageBox::Warning, ServerPortMessage());
        m_ui->txtServerPort->setFocus();
        return false;
    }
    const QString connectionsText = m_ui->txtConnections->text().trimmed();
    bool isNumber = connectionsText.isEmpty();
    // An empty box means 2; otherwise the text must be a whole number from 1 to kMostConnections,
    // so "0", "abc" or a number past the limit is refused.
    const int connections = isNumber ? 2 : connectionsText.toInt(&isNumber);
    if (!isNumber || connections < 1 || connections > kMostConnections) {
        message(QMessageBox::Warning,
                tr("Please enter how many connections to use, from 1 to %1 (or "
                   "leave the box empty for 2).")
                    .arg(kMostConnections));
        m_ui->txtConnections->setFocus();
        return false;
    }
    UploadServer server;
    server.address = m_ui->txtServerName->text();
    server.port = *port;
    server.user = m_ui->txtUserId->text();
    server.password = m_ui->txtPassword->text();
    server.remoteFolder = m_ui->txtRemoteDir->text();
    server.certificateAuthorityFile = m_ui->txtCaFile->text().trimmed();
    server.connections = connections;
    server.knownHostsFile = m_folders.dataFilePath(kKnownHostsFile);
    server.publishRecordFolder = m_folders.dataFilePath(kPublishRecordFolder);
    // A key file is read only for an SFTP address; for other servers the box is passed over.
    if (SftpHostOf(server.address))
        server.keyFile = expandedPath(m_ui->txtKeyFile->text());
    if (server.keyFile.isEmpty()) {
        startUpload(std::move(server), run);
        return true;
    }
    const Result<SshKeyFile> key = ReadSshKeyFile(server.keyFile);
    if (!key) {
        message(QMessageBox::Warning,
                tr("The key file %1 cannot be used: %2. Enter the path of your private "
                   "key, such as ~/.ssh/id_ed25519, or leave the box empty to log in "
                   "with the password.")
                    .arg(QDir::toNativeSeparators(server.keyFile), key.error()));
        m_ui->txtKeyFile->setFocus();
        return false;
    }
    // An unlocked key, or a locked one with a remembered passphrase, starts at once; a remembered
    // passphrase that fails at login is cleared in onUploadFinished().
    if (!key->locked || !m_rememberedPassphrase->text().isEmpty()) {
        server.keyPassphrase = key->locked ? m_rememberedPassphrase->text() : QString();
        startUpload(std::move(server), run);
        return true;
    }
    // Asked without blocking this window's thread; the upload starts once it is given.
    auto* dialog = new PassphraseDialog(server.keyFile, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The settings are copied into the handler, and a rejected dialog starts nothing.
    connect(dialog, &QDialog::accepted, this, [this, dialog, server, run]() mutable {
        server.keyPassphrase = dialog->passphrase();
        if (dialog->remember())
            m_rememberedPassphrase->setText(server.keyPassphrase);
        startUpload(std::move(server), run);
    });
    dialog->open();
    return true;
}

// Records the inputs this run was started for, so a finished preview can be tied to them; only an
// Upload All whose inputs equal those of the shown preview hands that plan to the worker. The
// shown plan is forgotten before any run starts.
void FrmUploadInfo::startUpload(UploadServer server, Run run) {
    m_run = run;
    const QStringList paths = queuedPaths(run == Run::Ticked);
    UploadChoices choices{m_ui->chkChangedOnly->isChecked(), m_ui->chkDeleteGone->isChecked(),
                          run == Run::Preview, std::nullopt, m_pageFolder};
    m_startedFor = planInputs(server, paths);
    m_failures = UploadFailures(server.remoteFolder);
    if (run == Run::All && m_shownPlan && m_shownFor == m_startedFor)
        choices.shownPlan = m_shownPlan;
    forgetPlan();
    setUploading(true);
    m_worker->start(std::move(server), paths, std::move(choices));
}

// One line each for server, port, user, remote folder, the two choices and the queued paths; any
// change among them, even the paths' order, gives a different string, while the password and key
// are not part of it.
QString FrmUploadInfo::planInputs(const UploadServer& server, const QStringList& paths) const {
    return QStringList{server.address,
                       QString::number(server.port),
                       server.user,
                       server.remoteFolder,
                       m_ui->chkChangedOnly->isChecked() ? "changed only" : "all",
                       m_ui->chkDeleteGone->isChecked() ? "delete" : "keep"}
               .join(u'\n') +
           u'\n' + paths.join(u'\n');
}

void FrmUploadInfo::showPlan(const QList<PublishAction>& plan) {
    const QLocale locale;
    m_ui->lstPlan->clear();
    for (const PublishAction& action : plan) {
        // Any kind other than send or same is shown as delete, with no size.
        const QString kind = action.kind == PublishAction::Kind::Send   ? tr("send")
                             : action.kind == PublishAction::Kind::Same ? tr("same")
                                                                        : tr("delete");
        auto* row =
            new QTreeWidgetItem(m_ui->lstPlan, {kind, action.path,
                                                action.kind == PublishAction::Kind::Delete
                                                    ? QString()
                                                    : locale.formattedDataSize(action.size)});
        row->setToolTip(1, QDir::toNativeSeparators(action.localPath));
    }
    // The plan takes half the queue's room rather than growing the window past the screen.
    if (m_ui->lstPlan->isHidden()) {
        const int room = m_ui->wdgQueue->height();
        m_ui->lstPlan->show();
        m_ui->splQueue->setSizes({room - room / 2, room / 2});
    }
    // Not yet tied to any inputs: onUploadFinished() does that once the preview ends without
    // error.
    m_shownPlan = plan;
}

void FrmUploadInfo::forgetPlan() {
    m_shownPlan.reset();
    m_shownFor.clear();
}

// The port is named only when it is not 22, the SSH default. The box answers the waiting worker
// however it ends: true only when Trust was clicked.
void FrmUploadInfo::askAboutHostKey(const HostKey& key) {
    auto* box = new QMessageBox(
        QMessageBox::Question, kProgramTitle,
        tr("The server %1 is not known yet. Its %2 key has the fingerprint:\n\n%3\n\n"
           "Trust it only if this is the fingerprint the server's administrator "
           "gave you (ssh-keygen -l shows it on the server). \"Trust\" remembers the "
           "key for later uploads; \"Cancel\" sends nothing.")
            .arg(key.port == 22 ? key.host : key.host + u':' + QString::number(key.port),
                 key.type(), key.fingerprint()),
        QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("hostKeyQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QAbstractButton* trust = box->addButton(tr("&Trust"), QMessageBox::AcceptRole);
    connect(box, &QDialog::finished, this,
            [this, box, trust] { m_worker->answerHostKey(box->clickedButton() == trust); });
    box->open();
}

// While an upload runs, only Stop (the Cancel button) works; the window keeps repainting.
void FrmUploadInfo::setUploading(bool uploading) {
    m_uploading = uploading;
    // Child windows, such as an open message box, are left alone; tick boxes are buttons, so they
    // are locked too.
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control == m_ui->cmdCancel || control == m_ui->txtStatus ||
            control == m_ui->prgUpload || control == m_ui->lblProgress || control->isWindow())
            continue;
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QTreeWidget*>(control))
            control->setEnabled(!uploading);
    }
    m_ui->cmdCancel->setText(uploading ? tr("Stop") : tr("Cancel"));
}

void FrmUploadInfo::onUploadFinished(const QString& errorRecord, const UploadProgress& progress,
                                     bool stopped) {
    setUploading(false);
    // Every failure comes reported on its own; the record is the last word should one not have.
    if (!errorRecord.isEmpty() && m_failures.isEmpty())
        m_failures.add(errorRecord);
    // A remembered passphrase that let no login through is asked for again next time.
    if (errorRecord.contains(QStringLiteral("Procedure: FTPLogin")))
        m_rememberedPassphrase->clear();
    // The plan stays on screen only after a preview that ran to its end without error and produced
    // a plan.
    const bool planShown =
        m_run == Run::Preview && !stopped && errorRecord.isEmpty() && m_shownPlan;
    if (!planShown) {
        forgetPlan(); // carried out, cut short, or not worked out
        m_ui->lstPlan->hide();
    }
    // One status outcome is chosen in order: stopped preview, stopped upload, finished preview,
    // failed preview, failed upload, then success; a ticked upload's success shows a message but
    // leaves the status box as it was.
    if (stopped && m_run == Run::Preview) {
        m_ui->txtStatus->setPlainText(tr("Preview stopped. Nothing was sent."));
    } else if (stopped) {
        m_ui->txtStatus->setPlainText(
            tr("Upload stopped: %1 of %2 files arrived; the others were not sent, and the "
               "files they would have replaced keep their earlier content.")
                .arg(progress.filesArrived)
                .arg(progress.fileCount));
    } else if (planShown) {
        // Ties the shown plan to its inputs, so startUpload() can pass it on to a following Upload
        // All.
        m_shownFor = m_startedFor;
        m_ui->txtStatus->setPlainText(previewSummary(*m_shownPlan));
    } else if (!m_failures.isEmpty() && m_run == Run::Preview) {
        m_ui->txtStatus->setPlainText(tr("The preview could not be worked out. Nothing was sent."));
    } else if (!m_failures.isEmpty()) {
        m_ui->txtStatus->setPlainText(
            tr("The upload ended with errors: %1 of %2 files arrived on the server.")
                .arg(progress.filesArrived)
                .arg(progress.fileCount));
    } else if (m_run == Run::Ticked) {
        message(QMessageBox::NoIcon, tr(kUploadOver));
    } else if (m_run == Run::All) {
        message(QMessageBox::NoIcon, tr(kUploadOver));
        m_ui->txtStatus->setPlainText(tr(kUploadOver));
    }
    // Notes on files written in place, left unchecked or left incomplete follow the chosen line.
    if (m_run != Run::Preview)
        for (const QString& line : publishNotes(progress))
            m_ui->txtStatus->appendPlainText(line);
    if (m_run != Run::Preview && (stopped || !m_failures.isEmpty()))
        m_ui->prgUpload->setFormat(
            tr("%1 of %2 files arrived").arg(progress.filesArrived).arg(progress.fileCount));
    // A window closed during the upload goes without telling: the user chose to end it.
    if (!m_failures.isEmpty() && !m_closeWhenDone)
        showFailures(m_ui->txtStatus->toPlainText());
    emit uploadFinished();
    // A close asked for during the upload is carried out now with its result; uploading is off by
    // now, so done() goes on to save and close.
    if (m_closeWhenDone)
        done(*std::exchange(m_closeWhenDone, std::nullopt));
}

QStringList FrmUploadInfo::publishNotes(const UploadProgress& progress) {
    // One note per non-empty list, in a fixed order, with the names joined by commas and control
    // characters escaped.
    const auto named = [](const QStringList& paths) {
        return WithControlsEscaped(paths.join(QStringLiteral(", ")));
    };
    QStringList notes;
    if (!progress.replacedInPlace.isEmpty())
        notes << tr("The server does not allow renaming, so these files were written over in "
                    "place: %1")
                     .arg(named(progress.replacedInPlace));
    if (!progress.unverified.isEmpty())
        notes << tr("The server gives no way to check the size of these files, so their arrival "
                    "could not be checked: %1")
                     .arg(named(progress.unverified));
    if (!progress.leftIncomplete.isEmpty())
        notes << tr("These files are incomplete on the server: %1. Upload them again to "
                    "complete them.")
                     .arg(named(progress.leftIncomplete));
    return notes;
}

// Paths in the queue's order, from the path column.
QStringList FrmUploadInfo::queuedPaths(bool tickedOnly) const {
    QStringList paths;
    for (int i = 0; i < m_ui->lstFiles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_ui->lstFiles->topLevelItem(i);
        if (!tickedOnly || item->checkState(0) == Qt::Checked)
            paths.append(item->text(kPathColumn));
    }
    return paths;
}

// The status text is the headline, the reasons follow it, and the full details can be expanded.
void FrmUploadInfo::showFailures(const QString& headline) {
    auto* box =
        new QMessageBox(QMessageBox::Critical, kProgramTitle, headline, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("uploadFailures"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setInformativeText(m_failures.reasons());
    box->setDetailedText(m_failures.details());
    box->open();
}

void FrmUploadInfo::showProgress(const UploadProgress& progress) {
    // The bar follows bytes when a total is known, else files, else stays at zero, so no division
    // by zero happens. 3 MB of 12 MB on a bar with maximum 100 gives 25; with no byte total, file
    // 2 of 8 gives 25 too.
    const double done = progress.byteCount > 0   ? double(progress.bytesSent) / progress.byteCount
                        : progress.fileCount > 0 ? double(progress.fileNumber) / progress.fileCount
                                                 : 0.0;
    m_ui->prgUpload->setValue(int(done * m_ui->prgUpload->maximum()));
    m_ui->prgUpload->setFormat(
        tr("File %1 of %2").arg(progress.fileNumber).arg(progress.fileCount));
    const QLocale locale;
    m_ui->lblProgress->setText(tr("%1 of %2")
                                   .arg(locale.formattedDataSize(progress.bytesSent),
                                        locale.formattedDataSize(progress.byteCount)));
}

void FrmUploadInfo::message(QMessageBox::Icon icon, const QString& text) {
    // With a sink set, each message goes to it and no box is shown; otherwise a modal box blocks
    // here until it is closed.
    if (m_messages) {
        m_messages(icon, text);
        return;
    }
    QMessageBox box(icon, kProgramTitle, text, QMessageBox::Ok, this);
    box.exec();
}

} // namespace kestrova
