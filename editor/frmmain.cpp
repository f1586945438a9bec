#include "editor/frmmain.h"

#include "editing/htmlcolouring.h"
#include "editing/textsearch.h"
#include "editor/editordialogs.h"
#include "editor/findbar.h"
#include "editor/findtargets.h"
#include "editor/formattoolbar.h"
#include "editor/frmloadfile.h"
#include "editor/htmleditview.h"
#include "editor/keystext.h"
#include "editor/maintoolbaritems.h"
#include "editor/previewpane.h"
#include "editor/previewview.h"
#include "editor/sourceview.h"
#include "generation/dependencylist.h"
#include "storage/atomicfile.h"
#include "storage/inistore.h"
#include "storage/passwordprotector.h"
#include "uploadwindow/frmuploadinfo.h"
#include "widgets/makersettings.h"
#include "widgets/officexptoolbar.h"
#include "widgets/restorequestion.h"
#include "widgets/usersettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

// The editor's pictures and welcome page live in a static library; their resources are registered
// by hand. This must stand outside any namespace.
static void initialiseEditorResources() {
    Q_INIT_RESOURCE(editorresources);
}

namespace kestrova {

namespace {

const QString kTitle = QStringLiteral("Kestrova");
// Where the desktop shows its mark for a page with unwritten edits.
const QString kModifiedMark = QStringLiteral("[*]");
const char* const kSaveFirst =
    QT_TRANSLATE_NOOP("kestrova::frmMain", "Please save this file first");
const char* const kClearQuestion = QT_TRANSLATE_NOOP(
    "kestrova::frmMain", "This will clear all your work. Are you sure you want to continue?");
// The document a page opened from the chooser starts from.
const QString kEmptyDocument = QStringLiteral("<HTML><TITLE></TITLE><BODY></BODY></HTML>");

// The window as designed, in logical pixels: the two toolbars across the top, the tabs below
// them with a small margin all round, the hint beside the main toolbar's buttons.
constexpr int kMainBarHeight = 40;
constexpr int kFormatBarHeight = 30;
constexpr int kTabsMargin = 4;
constexpr QPoint kHintPos(376, 6);
constexpr QSize kClientSize(719, 482);
// How often unwritten edits are copied aside for a crash.
constexpr int kRecoveryIntervalMs = 30000;

// The keys a desktop user expects for the main toolbar's commands, shown in their tooltips.
QKeySequence commandKeys(const QString& command) {
    static const QHash<QString, QKeySequence> keys = {
        {QStringLiteral("new"), QKeySequence::New},
        {QStringLiteral("open"), QKeySequence::Open},
        {QStringLiteral("save"), QKeySequence::Save},
        {QStringLiteral("wizard"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)},
        {QStringLiteral("preview"), QKeySequence(Qt::Key_F5)},
        {QStringLiteral("upload"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U)},
    };
    return keys.value(command);
}

// The key that takes the keyboard to the main toolbar, as it takes it to a menu bar.
constexpr QKeyCombination kToolbarKey = Qt::Key_F10;

} // namespace

frmMain::frmMain(DataFolders folders, std::unique_ptr<EditorDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), m_folders(std::move(folders)), m_dialogs(std::move(dialogs)),
      m_pageRecovery(m_folders, RecoveryCopy::Kind::Page) {
    initialiseEditorResources();
    if (!m_dialogs)
        m_dialogs = std::make_unique<WidgetEditorDialogs>(this);
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(QIcon(QStringLiteral(":/kestrova/editor/icons/kestrova.svg")));
    buildControls();
    addCommandShortcuts();
    startUp();

    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setObjectName(QStringLiteral("recoveryTimer"));
    m_recoveryTimer->setInterval(kRecoveryIntervalMs);
    connect(m_recoveryTimer, &QTimer::timeout, this, &frmMain::updateRecoveryCopy);
    if (m_pageRecovery.claim()) {
        // Offered once the window is up; copies are kept only after the answer, so that the one
        // left by the last run stays until then.
        QTimer::singleShot(0, this, [this] {
            if (const std::optional<RecoveryCopy::Left> left = m_pageRecovery.left())
                offerRecovery(*left);
            m_recoveryTimer->start();
        });
    }
}

frmMain::~frmMain() = default;

QString frmMain::temporaryPage() const {
    return m_folders.temporaryPage();
}

bool frmMain::isTemporaryPage(const QString& path) const {
    return QDir::cleanPath(path).compare(QDir::cleanPath(temporaryPage()), Qt::CaseInsensitive) ==
           0;
}

void frmMain::showFileInTitle(const QString& path) {
    setWindowTitle(kTitle + QStringLiteral(" : ") + QDir::toNativeSeparators(path) + kModifiedMark);
}

// The page is as its file holds it: the title loses its mark and the status bar names the file.
void frmMain::markWritten() {
    setWindowModified(false);
    m_source->document()->setModified(false);
    m_pageLabel->setText(m_currentFile.isEmpty() || isTemporaryPage(m_currentFile)
                             ? tr("Page not saved yet")
                             : QDir::toNativeSeparators(m_currentFile));
    updateRecoveryCopy();
}

void frmMain::offerRecovery(const RecoveryCopy::Left& left) {
    const QString page =
        left.name.isEmpty() ? tr("a page not saved yet") : QDir::toNativeSeparators(left.name);
    if (!m_dialogs->askRestore(RestoreQuestion(page, left.taken)))
        return m_pageRecovery.remove();
    // In the source view, as the text was when it was copied, with the page's name and unsaved.
    setCurrentFile(left.name);
    if (!left.name.isEmpty())
        showFileInTitle(left.name);
    m_source->setText(QString::fromUtf8(left.bytes));
    ColorHTMLSource(*m_source);
    m_writtenSource.clear();
    m_tabs->setCurrentIndex(SourceTab);
    setWindowModified(true);
}

void frmMain::updateRecoveryCopy() {
    if (!m_pageRecovery.claimed() || m_writing)
        return;
    whenEditsKnown([this](bool unwritten) {
        const bool named = !m_currentFile.isEmpty() && !isTemporaryPage(m_currentFile);
        const QString name = named ? m_currentFile : QString();
        if (unwritten && m_tabs->currentIndex() == SourceTab)
            return keepRecoveryCopy(name, m_source->text().toUtf8());
        if (unwritten)
            return m_visual->readDocument([this, name](const std::optional<QString>& html) {
                if (html)
                    keepRecoveryCopy(name, html->toUtf8());
            });
        // A page without a name of its own is unsaved work even once a tab switch wrote it.
        const QByteArray unnamed = named ? QByteArray() : ReadTextFile(temporaryPage());
        if (unnamed.trimmed().isEmpty())
            m_pageRecovery.remove();
        else
            keepRecoveryCopy(name, unnamed);
    });
}

void frmMain::keepRecoveryCopy(const QString& name, const QByteArray& bytes) {
    if (const Result<void> kept = m_pageRecovery.keep(name, bytes); !kept)
        statusBar()->showMessage(
            tr("The recovery copy of the edits could not be written: %1").arg(kept.error()), 10000);
}

QString frmMain::GetStartHTML() {
    return {};
}

void frmMain::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // The toolbars keep their height and the tabs take the rest, whatever the window's frame and
    // status bar take of its outer size.
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_mainBar = buildMainToolbar();
    m_mainBar->setParent(client);
    m_mainBar->setAccessibleName(tr("Commands"));
    m_mainBar->setFixedHeight(kMainBarHeight);
    column->addWidget(m_mainBar);

    // The hint beside the main toolbar: a grey copy two pixels down and right gives it a shadow.
    const QString hint = tr("\u00AB Start by selecting an option from here");
    // The hint was drawn for Times New Roman's narrow letters; a wider serif would run it past
    // the window's designed width. Linux desktops map the name to its metric twin.
    QFont hintFont(QStringLiteral("Times New Roman"), 14, QFont::Bold);
    hintFont.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                          QStringLiteral("Serif")});
    hintFont.setStyleHint(QFont::Serif);
    m_hintShadow = new QLabel(hint, client);
    m_hintShadow->setObjectName(QStringLiteral("Label2"));
    m_hintShadow->setFont(hintFont);
    m_hintShadow->setStyleSheet(QStringLiteral("color: #a0a0a0; background: transparent;"));
    m_hintShadow->adjustSize();
    m_hintShadow->move(kHintPos + QPoint(2, 2));
    m_hint = new QLabel(hint, client);
    m_hint->setObjectName(QStringLiteral("Label1"));
    m_hint->setFont(hintFont);
    m_hint->setStyleSheet(QStringLiteral("color: #1f4fbf; background: transparent;"));
    m_hint->adjustSize();
    m_hint->move(kHintPos);

    m_formatBar = new FormatToolbar(client);
    m_formatBar->setFixedHeight(kFormatBarHeight);
    column->addWidget(m_formatBar);
    connect(m_formatBar, &FormatToolbar::buttonClick, this, &frmMain::tBarStd_ButtonClick);

    m_background = new QWidget(client);
    m_background->setObjectName(QStringLiteral("Picture1"));
    column->addWidget(m_background, 1);
    auto* around = new QVBoxLayout(m_background);
    around->setContentsMargins(kTabsMargin, kTabsMargin, kTabsMargin, kTabsMargin);

    m_tabs = new QTabWidget(m_background);
    m_tabs->setObjectName(QStringLiteral("SSTabEditor"));
    m_tabs->setAccessibleName(tr("Views of the page"));
    m_tabs->setDocumentMode(true);
    around->addWidget(m_tabs);

    m_visual = new HtmlEditView(*m_dialogs);
    m_visual->setObjectName(QStringLiteral("DHTMLEdit1"));
    m_source = new SourceView;
    m_source->setObjectName(QStringLiteral("rtbHTMLSource"));
    m_preview = new PreviewView;
    m_preview->setObjectName(QStringLiteral("WebBrowser1"));
    connect(m_visual, &HtmlEditView::documentLoaded, this, &frmMain::showPendingPreview);
    connect(m_preview, &QWebEngineView::loadFinished, m_visual, &HtmlEditView::startPendingLoad);
    connect(m_visual, &HtmlEditView::edited, this, [this] { setWindowModified(true); });
    connect(m_visual, &HtmlEditView::formatChanged, m_formatBar, &FormatToolbar::showFormat);
    connect(m_source->document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
        if (changed)
            setWindowModified(true);
    });
    const std::pair<QWidget*, QString> tabs[] = {
        {m_visual, tr("WYSIWYG Editor View")},
        {m_source, tr("HTML Source Code View")},
        {m_preview, tr("Page Preview")},
    };
    for (const auto& [view, title] : tabs) {
        view->setAccessibleName(title);
        QWidget* page = nullptr;
        if (view == m_preview) {
            page = new PreviewPane(m_preview);
        } else {
            page = new QWidget;
            auto* layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(view);
        }
        // The keyboard goes to the view when its tab's page is given the focus.
        page->setFocusProxy(view);
        m_tabs->addTab(page, title);
    }

    buildFindBar(around);

    m_wordsLabel = new QLabel(this);
    m_wordsLabel->setObjectName(QStringLiteral("lblWords"));
    statusBar()->addPermanentWidget(m_wordsLabel);
    connect(m_visual, &HtmlEditView::documentLoaded, this, &frmMain::countWords);
    connect(m_visual, &HtmlEditView::textChanged, this, &frmMain::countWords);

    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addPermanentWidget(m_pageLabel);

    m_hintShadow->raise();
    m_hint->raise();
    // The size the window returns to when the user restores it from maximised.
    resize(kClientSize.width(), kClientSize.height() + statusBar()->sizeHint().height());
}

// The find bar sits under the views and searches the one on screen; a view that loads a page
// anew is searched again.
void frmMain::buildFindBar(QLayout* below) {
    m_visualFind = std::make_unique<VisualFindTarget>(*m_visual);
    m_sourceFind = std::make_unique<SourceFindTarget>(*m_source);
    m_previewFind = std::make_unique<WebFindTarget>(*m_preview);
    m_findBar = new FindBar(m_background);
    below->addWidget(m_findBar);
    connect(m_findBar, &FindBar::closed, this, [this] {
        if (m_tabs->currentWidget())
            m_tabs->currentWidget()->setFocus(Qt::OtherFocusReason);
    });
    connect(m_findBar, &FindBar::replacedAll, this, [this](int count) {
        statusBar()->showMessage(
            count == 1 ? tr("Replaced 1 match.") : tr("Replaced %1 matches.").arg(count), 5000);
    });
    const auto refreshIn = [this](int tab) {
        return [this, tab] {
            if (m_tabs->currentIndex() == tab && m_findBar->isVisible())
                m_findBar->refresh();
        };
    };
    connect(m_visual, &HtmlEditView::documentLoaded, this, refreshIn(VisualTab));
    connect(m_preview, &QWebEngineView::loadFinished, this, refreshIn(PreviewTab));
}

FindTarget* frmMain::findTargetOf(int tab) const {
    switch (tab) {
    case VisualTab:
        return m_visualFind.get();
    case SourceTab:
        return m_sourceFind.get();
    default:
        return m_previewFind.get();
    }
}

// The words of the visual view's page and the minutes a reader takes for them.
void frmMain::countWords() {
    m_visual->readText([this, alive = QPointer<frmMain>(this)](const QString& text) {
        if (!alive)
            return;
        const int words = WordCount(text);
        const int minutes = ReadingMinutes(words);
        if (words == 0)
            return m_wordsLabel->clear();
        m_wordsLabel->setText(
            (words == 1 ? tr("1 word") : tr("%1 words").arg(QLocale().toString(words))) +
            QStringLiteral(" \u00B7 ") +
            (minutes == 1 ? tr("1 min to read") : tr("%1 min to read").arg(minutes)));
    });
}

QString frmMain::wordCountText() const {
    return m_wordsLabel->text();
}

QWidget* frmMain::buildMainToolbar() {
    auto* bar = new OfficeXPToolbar;
    bar->setObjectName(QStringLiteral("OfficeXPToolbar1"));
    for (const MainToolbarItem& item : MainToolbarItems()) {
        const QIcon icon =
            item.kind == MainToolbarItem::Button
                ? QIcon(QStringLiteral(":/kestrova/editor/icons/%1.svg").arg(item.key))
                : QIcon();
        bar->AddButton(item.kind, icon, item.key, WithKeys(item.toolTip, commandKeys(item.key)));
    }
    connect(bar, &OfficeXPToolbar::ButtonClick, this, &frmMain::OfficeXPToolbar1_ButtonClick);
    return bar;
}

void frmMain::startUp() {
    setWindowTitle(kTitle + kModifiedMark);
    // The window comes back as the user left it; the first time, maximised. A maximised start,
    // the first or one the user left so, is held against a window manager that drops it.
    if (!restoreGeometry(UserSettings().mainWindowGeometry()))
        setWindowState(windowState() | Qt::WindowMaximized);
    m_maximisedStart = windowState() & Qt::WindowMaximized;
    m_visual->setDocumentHTML(GetStartHTML());
    m_source->setText(GetStartHTML());
    m_source->setSelStart(0);
    ColorHTMLSource(*m_source);
    m_source->setSelStart(0);
    m_writtenSource = m_source->text();
    markWritten();
    m_preview->navigate(QUrl(maker::startPage()));
    m_tabs->setCurrentIndex(PreviewTab);
    m_shownTab = PreviewTab;
    gCurrentTab = VisualTab;
    setCurrentFile({});
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmMain::SSTabEditor_Click);
    m_findBar->setTarget(findTargetOf(PreviewTab));
}

void frmMain::SSTabEditor_Click(int tab) {
    if (tab == VisualTab)
        m_visual->startPendingLoad();
    const int previousTab = m_shownTab;
    m_shownTab = tab;
    gCurrentTab = static_cast<qint16>(tab);
    if (m_currentFile.isEmpty())
        setCurrentFile(temporaryPage());

    // The view switched to loads first; the hidden preview starts after it, so that setting off
    // its navigation does not hold up the page the user waits for.
    m_formatBar->setEnabled(gCurrentTab == VisualTab);
    m_findBar->setTarget(findTargetOf(tab));
    if (previousTab == VisualTab) {
        SaveHTMLFile([this, previousTab](bool written) {
            if (!written)
                return stayOnTab(previousTab);
            if (m_tabs->currentIndex() == PreviewTab) {
                showPreviewOf(m_currentFile);
                loadSourceView(m_currentFile);
            } else {
                loadSourceView(m_currentFile);
                showPreviewOf(m_currentFile);
            }
        });
    } else if (previousTab == SourceTab) {
        if (saveSourceAsText()) {
            loadVisualView(m_currentFile);
            showPreviewOf(m_currentFile);
        } else {
            stayOnTab(previousTab);
        }
    }
}

// The view being left could not write its page: going on would show the older file in the next
// view and lose the edits there, so the user stays where the edits are.
void frmMain::stayOnTab(int tab) {
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(tab);
    m_shownTab = tab;
    gCurrentTab = static_cast<qint16>(tab);
    m_formatBar->setEnabled(tab == VisualTab);
    m_findBar->setTarget(findTargetOf(tab));
}

void frmMain::SaveHTMLFile(Written done) {
    if (!done)
        done = [](bool) {};
    if (m_currentFile.isEmpty()) {
        m_dialogs->showNotice(tr(kSaveFirst));
        return done(false);
    }
    setWriting(true);
    m_visual->saveDocument(m_currentFile, [this, done](const Result<void>& written) {
        setWriting(false);
        if (written)
            markWritten();
        else
            reportWriteFailure(written.error());
        done(written.ok());
        if (std::exchange(m_closeWhenWritten, false))
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
}

// While the visual view's page is on its way to the file, nothing may change the page or the
// current file: the views, tabs and commands wait, greyed, and come back as they were.
void frmMain::setWriting(bool writing) {
    m_writing = writing;
    m_tabs->setEnabled(!writing);
    m_mainBar->setEnabled(!writing);
    m_formatBar->setEnabled(!writing && gCurrentTab == VisualTab);
    for (QAction* action : actions())
        action->setEnabled(!writing);
    if (!writing && m_tabs->currentWidget())
        m_tabs->currentWidget()->setFocus();
}

bool frmMain::saveSourceAsText() {
    if (m_currentFile.isEmpty()) {
        m_dialogs->showNotice(tr(kSaveFirst));
        return false;
    }
    if (const Result<void> saved = m_source->saveFile(m_currentFile); !saved) {
        reportWriteFailure(saved.error());
        return false;
    }
    m_writtenSource = m_source->text();
    markWritten();
    return true;
}

void frmMain::reportWriteFailure(const QString& reason) {
    m_dialogs->showNotice(tr("The page could not be written to %1.\n\n%2\n\nCheck that "
                             "the folder exists and that you may write to it, or save "
                             "the page under another name.")
                              .arg(QDir::toNativeSeparators(m_currentFile), reason));
}

void frmMain::OpenGeneratedPage(const QString& path, std::function<void(bool opened)> done,
                                std::function<bool()> write) {
    settleUnwrittenEdits(tr("Save changes to the page before opening the generated page?"),
                         [this, path, done, write](bool settled) {
                             const bool opened = settled && (!write || write());
                             if (opened) {
                                 setCurrentFile(path);
                                 loadVisualView(path);
                                 showPreviewOf(path);
                                 loadSourceView(path);
                                 showFileInTitle(path);
                                 UserSettings().addRecent({UserSettings::Recent::Kind::Page, path});
                             }
                             if (done)
                                 done(opened);
                         });
}

void frmMain::loadSourceView(const QString& path) {
    if (const Result<void> loaded = m_source->loadFile(path); !loaded)
        m_dialogs->showNotice(
            tr("The page %1 could not be read.\n\n%2\n\nCheck that the file exists "
               "and that you may read it.")
                .arg(QDir::toNativeSeparators(path), loaded.error()));
    m_source->setSelStart(0);
    ColorHTMLSource(*m_source);
    m_source->setSelStart(0);
    m_writtenSource = m_source->text();
    // Colouring changes the text's formats, never the page.
    markWritten();
    if (m_tabs->currentIndex() == SourceTab && m_findBar->isVisible())
        m_findBar->refresh();
}

// Two browser loads at once share the machine, so the view the user looks at goes first and the
// hidden one follows as soon as it is done.
void frmMain::loadVisualView(const QString& path) {
    if (m_tabs->currentIndex() == PreviewTab)
        m_visual->loadDocumentLater(path);
    else
        m_visual->loadDocument(path);
}

void frmMain::showPreviewOf(const QString& path) {
    m_preview->stopLoading();
    m_pendingPreview.clear();
    if (m_visual->isLoading() && m_tabs->currentIndex() != PreviewTab)
        m_pendingPreview = path;
    else
        m_preview->navigate(QUrl::fromLocalFile(path));
}

void frmMain::showPendingPreview() {
    if (m_pendingPreview.isEmpty())
        return;
    const QString path = std::exchange(m_pendingPreview, QString());
    m_preview->navigate(QUrl::fromLocalFile(path));
}

void frmMain::tBarStd_ButtonClick(const QString& key) {
    if (key == QLatin1String("backcolor"))
        return chooseBackgroundColor();
    if (key == QLatin1String("table"))
        return insertTable();
    if (const FormatButton* button = FindFormatButton(key))
        m_visual->execCommand(button->command, button->option);
}

void frmMain::chooseBackgroundColor() {
    const std::optional<QColor> color = m_dialogs->chooseBackgroundColor();
    if (!color)
        return;
    const int bgr = color->red() | (color->green() << 8) | (color->blue() << 16);
    m_visual->setBackgroundColor(BackgroundColorText(bgr));
}

void frmMain::insertTable() {
    if (const std::optional<QSize> size = m_dialogs->chooseTableSize())
        m_visual->insertTable(size->height(), size->width());
}

void frmMain::OfficeXPToolbar1_ButtonClick(int index, const QString& key) {
    Q_UNUSED(index);
    runMainCommand(key);
}

void frmMain::addCommandShortcuts() {
    // The keys beside the toolbar: each runs its toolbar command; F1 opens the bundled help page
    // the help command points to, and F10 takes the keyboard to the main toolbar.
    const auto addKey = [this](const QString& name, const QKeySequence& keys, auto run) {
        auto* action = new QAction(this);
        action->setObjectName(QStringLiteral("shortcut_") + name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, run);
        addAction(action);
    };
    for (const MainToolbarItem& item : MainToolbarItems())
        if (const QKeySequence keys = commandKeys(item.key); !keys.isEmpty())
            addKey(item.key, keys, [this, command = item.key] { runMainCommand(command); });
    // Find and replace, as every editor has them.
    addKey(QStringLiteral("find"), QKeySequence::Find, [this] { m_findBar->open(false); });
    addKey(QStringLiteral("replace"), QKeySequence(Qt::CTRL | Qt::Key_H),
           [this] { m_findBar->open(true); });
    const auto stepKey = [this](bool forward) {
        return [this, forward] {
            if (!m_findBar->isVisible())
                return m_findBar->open(false);
            forward ? m_findBar->findNext() : m_findBar->findPrevious();
        };
    };
    addKey(QStringLiteral("findnext"), QKeySequence(Qt::Key_F3), stepKey(true));
    addKey(QStringLiteral("findprevious"), QKeySequence(Qt::SHIFT | Qt::Key_F3), stepKey(false));
    addKey(QStringLiteral("helppage"), QKeySequence(Qt::Key_F1), [this] { showHelpPage(); });
    addKey(QStringLiteral("toolbar"), QKeySequence(kToolbarKey),
           [this] { m_mainBar->setFocus(Qt::ShortcutFocusReason); });
}

// Escape leaves a toolbar (or any other control around the page) for the page's view.
void frmMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_tabs->currentWidget() && m_tabs->isEnabled())
        return m_tabs->currentWidget()->setFocus(Qt::OtherFocusReason);
    QMainWindow::keyPressEvent(event);
}

void frmMain::runMainCommand(const QString& key) {
    if (key == QLatin1String("new"))
        newPage();
    else if (key == QLatin1String("open"))
        openPage();
    else if (key == QLatin1String("save"))
        savePage();
    else if (key == QLatin1String("wizard"))
        showWizard(WizardLink::Start::AsLeft);
    else if (key == QLatin1String("preview"))
        previewPage();
    else if (key == QLatin1String("upload"))
        uploadPage();
    else if (key == QLatin1String("help"))
        showHelpBox();
    else if (key == QLatin1String("promote"))
        m_dialogs->openExternally(QUrl(maker::promotePage()));
    else if (key == QLatin1String("more"))
        m_dialogs->openExternally(QUrl(maker::morePage()));
}

// New and Open let go of the page and the wizard's project: each is kept or let go by the user's
// answer, and only work that would be lost is asked about. `then` runs once the user agreed.
void frmMain::whenWorkMayBeCleared(std::function<void()> then) {
    whenEditsKnown([this, then](bool unwritten) {
        const bool pageWork = unwritten || isTemporaryPage(m_currentFile);
        if ((!pageWork || m_dialogs->askYesNo(tr(kClearQuestion))) && settleUnsavedProject())
            then();
    });
}

void frmMain::setWizard(std::unique_ptr<WizardLink> wizard) {
    m_wizard = std::move(wizard);
}

void frmMain::showWizard(WizardLink::Start start) {
    if (m_wizard)
        m_wizard->show(start);
}

void frmMain::showWizardProject(const QString& name) {
    if (m_wizard)
        m_wizard->showProject(name);
}

// False when the user cancels or the project could not be saved.
bool frmMain::settleUnsavedProject() {
    if (!m_wizard || !m_wizard->hasUnsavedChanges())
        return true;
    const QString name = m_wizard->softwareName().trimmed();
    const QString question = name.isEmpty()
                                 ? tr("Save the changes to the project, which has no name yet?")
                                 : tr("Save the changes to the project %1?").arg(name);
    switch (m_dialogs->askSaveChanges(question)) {
    case EditorDialogs::ChangesAnswer::Save:
        return m_wizard->saveProject();
    case EditorDialogs::ChangesAnswer::Discard:
        m_wizard->letChangesGo();
        return true;
    case EditorDialogs::ChangesAnswer::Cancel:
        break;
    }
    return false;
}

void frmMain::newPage() {
    whenWorkMayBeCleared([this] { clearForNewPage(); });
}

void frmMain::clearForNewPage() {
    setCurrentFile({});
    m_visual->setDocumentHTML(GetStartHTML());
    markWritten();
    showWizard(WizardLink::Start::NewProject);
}

void frmMain::openPage() {
    whenWorkMayBeCleared([this] { clearForOpenedPage(); });
}

void frmMain::clearForOpenedPage() {
    frmLoadFile chooser(UserSettings().recent(), this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    const bool wizardData = chooser.wizardDataChosen();
    const std::optional<UserSettings::Recent> recent = chooser.recentChosen();

    setCurrentFile({});
    m_visual->setDocumentHTML(kEmptyDocument);
    m_source->setText(QString());
    m_tabs->setCurrentIndex(VisualTab);
    markWritten();

    if (recent && recent->kind == UserSettings::Recent::Kind::Project)
        return showWizardProject(recent->name);
    if (wizardData)
        return showWizard(WizardLink::Start::SavedProject);
    const QString path = recent ? recent->name : m_dialogs->askOpenFileName();
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile())
        return m_dialogs->showNotice(
            tr("The page %1 is no longer there. Open it from where it is now.")
                .arg(QDir::toNativeSeparators(path)));
    openPageFile(path);
}

void frmMain::openPageFile(const QString& path) {
    setCurrentFile(path);
    showFileInTitle(path);
    m_visual->loadDocument(path);
    markWritten();
    UserSettings().addRecent({UserSettings::Recent::Kind::Page, path});
}

void frmMain::openFile(const QString& path) {
    whenWorkMayBeCleared([this, path] {
        const QFileInfo file(path);
        if (!file.isFile())
            return m_dialogs->showNotice(
                tr("The file %1 does not exist. Check its name and open it again.")
                    .arg(QDir::toNativeSeparators(path)));
        if (file.suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) == 0)
            return openProjectFile(file.absoluteFilePath());
        m_visual->setDocumentHTML(kEmptyDocument);
        m_source->setText(QString());
        m_tabs->setCurrentIndex(VisualTab);
        openPageFile(file.absoluteFilePath());
    });
}

// The wizard keeps its projects in the sites folder, by name: a project file from elsewhere is
// taken in there first, unless that would replace a different project of the same name.
void frmMain::openProjectFile(const QString& path) {
    const QString name = QFileInfo(path).completeBaseName();
    const QString kept = m_folders.dataFilePath(name + QStringLiteral(".ini"));
    if (QFileInfo(kept) != QFileInfo(path)) {
        const QByteArray bytes = ReadTextFile(path);
        if (QFileInfo::exists(kept) && ReadTextFile(kept) != bytes)
            return m_dialogs->showNotice(
                tr("Another project named %1 is already in %2. Rename %3 and open it "
                   "again, or open that project with Open.")
                    .arg(name, QDir::toNativeSeparators(m_folders.sitesFolder()),
                         QDir::toNativeSeparators(path)));
        if (const Result<void> copied =
                QFileInfo::exists(kept) ? Result<void>() : WriteFileAtomically(kept, bytes);
            !copied)
            return m_dialogs->showNotice(
                tr("The project %1 could not be copied into %2: %3. Check that you "
                   "may write there and open it again.")
                    .arg(QDir::toNativeSeparators(path),
                         QDir::toNativeSeparators(m_folders.sitesFolder()), copied.error()));
    }
    showWizardProject(name);
}

void frmMain::savePage() {
    if (m_currentFile.isEmpty() || isTemporaryPage(m_currentFile)) {
        const QString name = m_dialogs->askSaveFileName();
        if (!name.isEmpty()) {
            setCurrentFile(name);
            showFileInTitle(name);
        }
    }
    if (gCurrentTab == PreviewTab)
        return;
    writeEditingView(gCurrentTab, [this](bool written) {
        if (!written)
            return;
        statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(m_currentFile)), 5000);
        refreshDependencyList();
    });
}

// A saved page's list names every local file it uses now (a picture inserted, a style sheet
// added in the source), so that uploading the page through its list takes them all along.
void frmMain::refreshDependencyList() {
    if (m_currentFile.isEmpty() || isTemporaryPage(m_currentFile))
        return;
    if (const Result<void> listed = UpdateDependencyList(m_currentFile); !listed)
        m_dialogs->showNotice(
            tr("The page was saved, but its dependency list %1.files could not be "
               "written: %2. Upload would leave out files the page uses; free some "
               "space or check the folder, then save again.")
                .arg(QDir::toNativeSeparators(m_currentFile), listed.error()));
}

void frmMain::writeEditingView(int tab, Written done) {
    if (tab == VisualTab)
        SaveHTMLFile(std::move(done));
    else
        done(saveSourceAsText());
}

// The browser shows what is on screen: the editing view writes the page first, as leaving it
// does, and a page that could not be written is not shown.
void frmMain::previewPage() {
    const auto open = [this] {
        if (m_currentFile.isEmpty())
            return m_dialogs->showNotice(tr("Please save this file first."));
        m_dialogs->openExternally(QUrl::fromLocalFile(m_currentFile));
    };
    if (m_shownTab == PreviewTab)
        return open();
    if (m_currentFile.isEmpty())
        setCurrentFile(temporaryPage());
    writeEditingView(m_shownTab, [open](bool written) {
        if (written)
            open();
    });
}

// Without a page of its own (none open, or only the wizard's preview page) the window keeps the
// queue it saved: the preview's list names the program's template files, nothing to publish.
void frmMain::uploadPage() {
    FrmUploadInfo upload(m_folders, PasswordProtector(PasswordProtector::defaultKeyFile()), this);
    if (!m_currentFile.isEmpty() && !isTemporaryPage(m_currentFile))
        upload.AddFilesToList(m_currentFile + QStringLiteral(".files"));
    upload.exec();
}

void frmMain::showHelpBox() {
    m_dialogs->showNotice(
        tr("Website: %1\nAddress: %2\n\nFor help on using this software, press F1. \n\nNow you "
           "will be taken to the website of %3, to get the latest information and updates. "
           "Please make sure that you are connected to the internet")
            .arg(maker::siteName(), maker::homePage(), kTitle));
    m_dialogs->openExternally(QUrl(maker::homePage()));
}

void frmMain::showHelpPage() {
    m_dialogs->openExternally(QUrl::fromLocalFile(HelpPagePath()));
}

void frmMain::whenEditsKnown(std::function<void(bool unwritten)> then) {
    switch (m_tabs->currentIndex()) {
    case VisualTab:
        return m_visual->readModified(std::move(then));
    case SourceTab:
        return then(m_source->text() != m_writtenSource);
    default:
        return then(false);
    }
}

void frmMain::saveEditingView(Written done) {
    if (m_currentFile.isEmpty() || isTemporaryPage(m_currentFile)) {
        const QString name = m_dialogs->askSaveFileName();
        if (name.isEmpty())
            return done(false);
        setCurrentFile(name);
        showFileInTitle(name);
    }
    writeEditingView(m_tabs->currentIndex(), [this, done](bool written) {
        if (written)
            refreshDependencyList();
        done(written);
    });
}

// Before the views lose edits that no tab switch or save has written, the user keeps them (Save)
// or lets them go (Discard). `then` is told false when the user cancels or the edits could not
// be saved.
void frmMain::settleUnwrittenEdits(const QString& question,
                                   std::function<void(bool settled)> then) {
    whenEditsKnown([this, question, then](bool unwritten) {
        if (!unwritten)
            return then(true);
        switch (m_dialogs->askSaveChanges(question)) {
        case EditorDialogs::ChangesAnswer::Save:
            return saveEditingView(then);
        case EditorDialogs::ChangesAnswer::Discard:
            return then(true);
        case EditorDialogs::ChangesAnswer::Cancel:
            break;
        }
        then(false);
    });
}

// A window manager may drop the maximised state the window was mapped with: the browser views
// make the window's surface anew as it is first shown, before the manager has settled it. The
// state is asked for once more then; once the window has taken its maximised size, it is the
// user's to change.
void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_maximisedStart && isVisible() &&
        !(windowState() & Qt::WindowMaximized)) {
        m_maximisedStart = false;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible() && (windowState() & Qt::WindowMaximized))
        m_maximisedStart = false;
}

// The page's edits may need the browser's answer and a write before the window may go, so the
// first close only starts settling the work; once it is settled the window closes itself.
void frmMain::closeEvent(QCloseEvent* event) {
    // Settled once: a window shown again later settles its work anew.
    if (std::exchange(m_closeSettled, false)) {
        UserSettings().setMainWindowGeometry(saveGeometry());
        // Saved or let go: nothing is left to recover.
        m_pageRecovery.remove();
        return event->accept();
    }
    event->ignore();
    if (m_writing) {
        m_closeWhenWritten = true;
        return;
    }
    settleUnwrittenEdits(tr("Save changes to the page before closing?"), [this](bool settled) {
        if (!settled || !settleUnsavedProject())
            return;
        m_closeSettled = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
}

} // namespace kestrova
