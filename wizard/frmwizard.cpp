/*
 * Builds and runs the ten-step sales-page wizard dialog. buildWindow lays out a side picture, a
 * stack of step panels and the Save, Close, Previous and Next buttons, and bindControls ties each
 * box and list to a field of SalesPageProject. The project shown is m_project with the bound boxes
 * read over it, and setProject writes a project back to the boxes, the template choice and the
 * page language. Any edit sets m_unsaved; while it is set, a recovery copy is written every 30
 * seconds, and it is removed once nothing is unsaved. Saving and loading go through the project
 * store under the software's name, and Generate writes the page from the chosen template, handing
 * it to an editor when a hand-over is given.
 */
#include "wizard/frmwizard.h"

#include "generation/pagedigest.h"
#include "generation/pagegeneration.h"
#include "generation/pagewords.h"
#include "generation/projectstore.h"
#include "generation/salespageproject.h"
#include "storage/atomicfile.h"
#include "storage/inistore.h"
#include "widgets/makersettings.h"
#include "widgets/restorequestion.h"
#include "widgets/spellingbox.h"
#include "widgets/usersettings.h"
#include "widgets/xpcmdbutton.h"
#include "wizard/filllistfromfolder.h"
#include "wizard/listeditor.h"
#include "wizard/wizarddialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <tuple>

// The wizard's pictures live in a static library; their resources are registered by hand. This
// must stand outside any namespace.
static void initialiseWizardResources() {
    Q_INIT_RESOURCE(wizard);
}

namespace kestrova {

namespace {

// How often unsaved changes are copied aside for a crash, and the form file the copy is made
// from (a data-file name in the program folder's recovery folder).
constexpr int kRecoveryIntervalMs = 30000;
const QString kRecoveryForm = QStringLiteral(":recovery/project.form");

// Designed sizes are kept in twips and turned into pixels at 15 to a pixel: 9180 twips gives 612
// pixels wide, 6210 gives 414 high, and the first list column's 7000 gives 466 after integer
// division.
constexpr int kTwipsPerPixel = 15;
constexpr int kWindowWidth = 9180 / kTwipsPerPixel;
constexpr int kWindowHeight = 6210 / kTwipsPerPixel;
constexpr int kFirstColumnWidth = 7000 / kTwipsPerPixel;
constexpr int kBannerHeight = 44;
// A box for text of several lines is at least this high: two lines.
constexpr int kMultiBoxHeight = 34;
// Property holding a multi-line box's designed height, later used as its stretch factor in the
// step's layout.
const char* const kDesignedHeight = "kestrovaDesignedHeight";
// A list of entries is at least this high, and grows this much against a box's height.
constexpr int kListHeight = 64;
// Stretch of a list row, set against the designed heights of 36 to 66 that multi-line boxes use as
// theirs: beside a 44 box, a list takes 100 of every 144 spare pixels.
constexpr int kListStretch = 100;

// Property that marks a label as a link: eventFilter opens the address it holds.
const char* const kAddressProperty = "kestrovaAddress";

QString resource(const QString& name) {
    return QStringLiteral(":/kestrova/wizard/") + name;
}

// The language the program speaks to the user, as the code of a page's language.
QString programLanguage() {
    // The two-letter ISO 639-1 code of the default locale's language, such as "de".
    return QLocale::languageToCode(QLocale().language(), QLocale::ISO639Part1);
}

// A picture of ours drawn sharp at every screen density.
QIcon svgIcon(const QString& name) {
    // The same SVG is rendered at 16, 32 and 48 pixels, so the icon has a sharp size to pick
    // wherever it is drawn.
    QSvgRenderer renderer(resource(name));
    QIcon icon;
    for (const int side : {16, 32, 48}) {
        QPixmap pixmap(side, side);
        // A new QPixmap holds undefined content, so it is cleared to transparent before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // The painter is ended before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The strip across the top of a step: our banner picture with the step's number and title.
class StepBanner final : public QWidget {
public:
    StepBanner(int step, QString title, QWidget* parent)
        : QWidget(parent), m_step(step), m_title(std::move(title)),
          m_picture(resource(QStringLiteral("banner.svg"))) {
        // A fixed height keeps every step's banner the same size, whatever room the layout has to
        // spare.
        setFixedHeight(kBannerHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_picture.render(&painter, rect());
        QFont small = font();
        small.setPointSizeF(font().pointSizeF() * 0.9);
        painter.setFont(small);
        painter.setPen(QColor(0xD6, 0xE6, 0xFA));
        // Both lines share one rectangle inset 14 by 4: the step count hangs from its top and the
        // title sits on its bottom.
        const QRect text = rect().adjusted(14, 4, -14, -4);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop,
                         frmWizard::tr("STEP %1 OF %2").arg(m_step).arg(frmWizard::StepCount));
        QFont heading = font();
        heading.setBold(true);
        heading.setPointSizeF(font().pointSizeF() * 1.35);
        painter.setFont(heading);
        painter.setPen(Qt::white);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom, m_title);
    }

private:
    int m_step;
    QString m_title;
    QSvgRenderer m_picture;
};

// The picture along the wizard's left side, its tagline in the language the wizard speaks.
class SidePicture final : public QWidget {
public:
    explicit SidePicture(QWidget* parent) : QWidget(parent), m_picture(picture()) {
        // The picture expands to cover the whole strip, cropping rather than leaving bands.
        m_picture.setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_picture.render(&painter, rect());
    }

private:
    static QByteArray picture() {
        QFile file(resource(QStringLiteral("side.svg")));
        QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // The tagline text inside the SVG is swapped for its translation, HTML-escaped so that an
        // '&' or '<' in it cannot break the markup. A resource that cannot be read gives empty
        // bytes and draws nothing.
        return svg.replace(">sales page wizard<",
                           '>' + frmWizard::tr("sales page wizard").toHtmlEscaped().toUtf8() + '<');
    }

    QSvgRenderer m_picture;
};

// Tahoma where the desktop has it, else the desktop's own sans-serif font.
QFont wizardFont() {
    QFont font;
    // The families are tried in order: the desktop's general font is used where the first is not
    // installed.
    font.setFamilies(
        {QStringLiteral("Tahoma"), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setPointSize(9);
    return font;
}

QLabel* label(const QString& text, QWidget* parent, const QString& name = QString()) {
    auto* shown = new QLabel(text, parent);
    shown->setObjectName(name);
    shown->setWordWrap(true);
    return shown;
}

// A label beside its box, kept on one line.
QLabel* shortLabel(const QString& text, QWidget* parent) {
    auto* shown = new QLabel(text, parent);
    shown->setWordWrap(false);
    return shown;
}

// The label is the name of the box it leads to, for a screen reader as for the eye.
QLabel* leads(QLabel* label, QWidget* box) {
    // The label's mnemonic moves focus to the box, and the label names the box for accessibility.
    label->setBuddy(box);
    return label;
}

// A label beside the box it names.
QLabel* buddyLabel(const QString& text, QWidget* box, QWidget* parent) {
    return leads(shortLabel(text, parent), box);
}

QLabel* leadText(const QString& text, QWidget* parent) {
    QLabel* lead = label(text, parent);
    QFont bold = lead->font();
    bold.setBold(true);
    lead->setFont(bold);
    return lead;
}

QLineEdit* lineBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// A box for text of several lines: about `height` high at the window's designed size, growing
// with the window in that proportion to the step's other boxes, and never below two lines.
QPlainTextEdit* multiBox(const QString& name, int height, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    // Tab leaves the box instead of typing a tab, so the tab order walks through multi-line boxes
    // too.
    box->setTabChangesFocus(true);
    box->setMinimumHeight(kMultiBoxHeight);
    // The Ignored vertical policy lets the layout shrink and grow the box freely by stretch,
    // limited only by its minimum height.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    box->setProperty(kDesignedHeight, height);
    SpellingBox::attach(box);
    return box;
}

// Adds a box for text of several lines, which takes its share of the step's height.
void addMultiBox(QBoxLayout* layout, QPlainTextEdit* box) {
    // The designed height becomes the stretch factor: in step 1, the keywords grid and the
    // 30-second box share spare height 50 to 66.
    layout->addWidget(box, box->property(kDesignedHeight).toInt());
}

// A button at least `width` wide, and wider where its caption needs it (as in German).
xpcmdbutton* button(const QString& name, const QString& caption, QWidget* parent, int width = 80) {
    auto* made = new xpcmdbutton(parent);
    made->setObjectName(name);
    made->setCaption(caption);
    // A minimum rather than a fixed width, so a longer translated caption widens the button
    // through its size hint.
    made->setMinimumWidth(width);
    made->setFixedHeight(24);
    return made;
}

// A step panel: its banner, then its own content below.
QVBoxLayout* stepPanel(QWidget* step, int number, const QString& title) {
    auto* layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new StepBanner(number, title, step));
    layout->addSpacing(2);
    return layout;
}

QTreeWidget* listView(const QString& name, const QString& shownName, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    // The list has no label of its own, so screen readers get this name instead.
    list->setAccessibleName(shownName);
    list->setMinimumHeight(kListHeight);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // No expand arrows: the rows form a flat list.
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    return list;
}

// A list with its Add, Update and Remove buttons stacked at its right.
QHBoxLayout* listWithButtons(QTreeWidget* list, const QList<xpcmdbutton*>& commands) {
    auto* row = new QHBoxLayout;
    // Stretch 1 gives the list all of the row's spare width; the buttons keep their own.
    row->addWidget(list, 1);
    auto* buttons = new QVBoxLayout;
    for (xpcmdbutton* command : commands)
        buttons->addWidget(command);
    // The stretch pushes the buttons to the top of the list's height.
    buttons->addStretch();
    row->addLayout(buttons);
    return row;
}

// Adds a list with its buttons, which takes the larger share of the step's height.
void addList(QBoxLayout* layout, QHBoxLayout* listRow) {
    layout->addLayout(listRow, kListStretch);
}

void connectListButtons(ListEditor* editor, xpcmdbutton* add, xpcmdbutton* update,
                        xpcmdbutton* remove) {
    QObject::connect(add, &xpcmdbutton::Click, editor, &ListEditor::add);
    QObject::connect(update, &xpcmdbutton::Click, editor, &ListEditor::update);
    QObject::connect(remove, &xpcmdbutton::Click, editor, &ListEditor::remove);
    // Update starts disabled and follows the editor's canUpdateChanged from then on.
    update->setEnabled(false);
    QObject::connect(editor, &ListEditor::canUpdateChanged, update, &QWidget::setEnabled);
}

// Tab walks the widgets in this order, the order in which they read.
void setReadingOrder(const QList<QWidget*>& widgets) {
    // Pairs are linked in turn, first to second, second to third and so on, so n widgets make n-1
    // links.
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

} // namespace

frmWizard::frmWizard(DataFolders folders, PasswordProtector protector, PageHandOver handOver,
                     std::unique_ptr<WizardDialogs> dialogs, QWidget* parent)
    : QDialog(parent), m_folders(std::move(folders)), m_protector(std::move(protector)),
      m_handOver(std::move(handOver)), m_dialogs(std::move(dialogs)),
      m_store(m_folders, m_protector), m_recovery(m_folders, RecoveryCopy::Kind::Project) {
    // Registers the resources before anything below loads a picture from them.
    initialiseWizardResources();
    // With no dialogs supplied, the window makes its own widget-based ones, parented to it.
    if (!m_dialogs)
        m_dialogs = std::make_unique<WidgetWizardDialogs>(this);
    showStartCaption();
    // Takes the parent window's icon where there is a parent, else the application's.
    setWindowIcon(parent ? parent->window()->windowIcon() : QApplication::windowIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(wizardFont());

    // Order matters here. bindControls and setUpLists find widgets the steps create, so the steps
    // are built first, and watchForChanges connects to the bound controls, so it comes after
    // binding.
    buildWindow();
    bindControls();
    setUpLists();
    watchForChanges();
    // The boxes of several lines are checked in the page's language.
    const auto checkInPageLanguage = [this] {
        for (SpellingBox* spelling : findChildren<SpellingBox*>())
            spelling->setLanguage(cmbPageLanguage->currentData().toString());
    };
    connect(cmbPageLanguage, &QComboBox::currentIndexChanged, this, checkInPageLanguage);
    // Applied once now, for the language the list starts on.
    checkInPageLanguage();
    // Enter in a one-line box goes on to the next step, as Next does; multi-line boxes keep it.
    for (QWidget* control : m_bindings.controls())
        if (auto* line = qobject_cast<QLineEdit*>(control))
            connect(line, &QLineEdit::returnPressed, this, &frmWizard::xpcmdNext_Click);
    // Step 1 is shown first, and the preview stays blank until a template is previewed.
    ShowStep(0);
    m_templatePreview->setUrl(QUrl(QStringLiteral("about:blank")));
    // A missing folder is reported through the dialogs set up above.
    FillListFromFolder(m_folders, QStringLiteral("sites"), QStringLiteral(".ini"),
                       cmbExistingSoftware, *m_dialogs);
    FillListFromFolder(m_folders, QStringLiteral("templates"), QStringLiteral(".htm"), cmbTemplates,
                       *m_dialogs);

    // Sales copy is written here: the window takes the size the user gave it last, at first its
    // designed size in the middle of the screen.
    if (!restoreGeometry(UserSettings().wizardGeometry())) {
        // At least the designed 612 by 414, and larger where the layout's minimum needs it.
        resize(minimumSizeHint().expandedTo(QSize(kWindowWidth, kWindowHeight)));
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        // Centres the window on the available area of the parent's screen, or of the primary
        // screen.
        if (screen)
            move(screen->availableGeometry().center() - rect().center());
    }

    // Copies are written only after claim() succeeds; otherwise no timer is started and
    // updateRecoveryCopy never runs.
    if (m_recovery.claim()) {
        auto* every = new QTimer(this);
        every->setObjectName(QStringLiteral("recoveryTimer"));
        every->setInterval(kRecoveryIntervalMs);
        connect(every, &QTimer::timeout, this, &frmWizard::updateRecoveryCopy);
        every->start();
    }
}

// Closed with the program, its changes settled (saved or let go): nothing is left to recover.
frmWizard::~frmWizard() {
    // While changes are still unsaved, the copy stays on disk to be offered next time.
    if (!m_unsaved)
        m_recovery.remove();
}

void frmWizard::letChangesGo() {
    // The user gives up the unsaved edits: the flag is cleared so that neither the destructor nor
    // the timer keeps a copy.
    m_unsaved = false;
    m_recovery.remove();
}

void frmWizard::hideEvent(QHideEvent* event) {
    // Geometry is kept on every hide, closing included, for restoreGeometry in the next window.
    UserSettings().setWizardGeometry(saveGeometry());
    QDialog::hideEvent(event);
}

void frmWizard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // std::exchange limits the offer to the first show, and the zero-delay timer lets the window
    // appear before the question is asked.
    if (!std::exchange(m_recoveryOffered, true) && m_recovery.claimed())
        QTimer::singleShot(0, this, &frmWizard::offerRecovery);
}

void frmWizard::offerRecovery() {
    // No copy left means nothing to offer.
    const std::optional<RecoveryCopy::Left> left = m_recovery.left();
    if (!left)
        return;
    // A name of only spaces counts as none.
    const QString named = left->name.trimmed().isEmpty() ? tr("a project without a name")
                                                         : tr("the project %1").arg(left->name);
    // Declining deletes the copy, so it is not offered again.
    if (!m_dialogs->askRestore(RestoreQuestion(named, left->taken)))
        return m_recovery.remove();
    // The copy's bytes are written back to the recovery form file, so the store can load them as
    // it loads any project.
    if (const Result<void> written =
            WriteFileAtomically(m_folders.dataFilePath(kRecoveryForm), left->bytes);
        !written)
        return m_dialogs->showNotice(
            tr("The edits could not be restored: %1. Free some space and open the "
               "wizard again.")
                .arg(written.error()));
    SalesPageProject restored = project();
    // The store fills a copy of the shown project; the window changes only once loading succeeds,
    // and a failure is shown as the store reports it.
    const Result<Done> loaded = m_store.load(kRecoveryForm, restored);
    if (!loaded)
        return m_dialogs->showNotice(loaded.error());
    setProject(restored);
    // A successful load may still carry a notice, which is shown after the project is in place.
    if (!loaded->notice.isEmpty())
        m_dialogs->showNotice(loaded->notice);
    // The restored edits exist nowhere but in the copy, so they count as unsaved and the timer
    // keeps copying them.
    m_unsaved = true;
    showStepCaption();
}

void frmWizard::updateRecoveryCopy() {
    // With nothing unsaved, any old copy is removed rather than kept.
    if (!m_unsaved)
        return m_recovery.remove();
    // The form is written as a project file is, then kept as the copy's bytes. A copy that
    // cannot be kept is only a safety net missing: saving the project reports its own failure.
    const QString form = m_folders.dataFilePath(kRecoveryForm);
    // The bytes are read back from the file the save has just written, and kept under the
    // software's name.
    if (m_store.save(kRecoveryForm, project()))
        std::ignore = m_recovery.keep(softwareName(), ReadTextFile(form));
}

void frmWizard::buildWindow() {
    auto* side = new SidePicture(this);
    // The side picture keeps a fixed strip 124 pixels wide; the steps take the rest.
    side->setFixedWidth(124);

    // The stack's index is the step number less one, which ShowStep, Next, Previous and the
    // caption rely on.
    m_steps = new QStackedWidget(this);
    m_steps->addWidget(buildStep1());
    m_steps->addWidget(buildStep2());
    m_steps->addWidget(buildStep3());
    m_steps->addWidget(buildStep4());
    m_steps->addWidget(buildStep5());
    m_steps->addWidget(buildStep6());
    m_steps->addWidget(buildStep7());
    m_steps->addWidget(buildStep8());
    m_steps->addWidget(buildStep9());
    m_steps->addWidget(buildStep10());

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 0, 10, 0);
    auto* save = button(QStringLiteral("xpcmdSave"), tr("&Save"), this);
    auto* close = button(QStringLiteral("xpcmdClose"), tr("&Close"), this);
    auto* previous = button(QStringLiteral("xpcmdPrevious"), tr("&Previous"), this);
    auto* next = button(QStringLiteral("xpcmdNext"), tr("&Next"), this);
    // What the last save did, until the project changes again.
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // The Ignored horizontal policy means a long status never widens the window.
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(save);
    bottom->addWidget(close);
    // The status takes the spare width between Save and Close on the left and Previous and Next on
    // the right.
    bottom->addWidget(lblStatus, 1);
    bottom->addWidget(previous);
    bottom->addWidget(next);
    connect(save, &xpcmdbutton::Click, this, &frmWizard::xpcmdSave_Click);
    connect(close, &xpcmdbutton::Click, this, &frmWizard::xpcmdClose_Click);
    connect(previous, &xpcmdbutton::Click, this, &frmWizard::xpcmdPrevious_Click);
    connect(next, &xpcmdbutton::Click, this, &frmWizard::xpcmdNext_Click);

    auto* stepArea = new QVBoxLayout;
    stepArea->setContentsMargins(10, 8, 10, 4);
    stepArea->addWidget(m_steps);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(side);
    top->addLayout(stepArea, 1);

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 8);
    window->setSpacing(6);
    // Only the step area takes spare height; the rule and the button row keep their own.
    window->addLayout(top, 1);
    window->addWidget(rule);
    window->addLayout(bottom);

    // The open-existing frame lies over step 1 from below the name to the end of the keywords,
    // wherever the layout puts them.
    step1Keywords()->installEventFilter(this);
}

QWidget* frmWizard::step1Keywords() const {
    // Found by name within step 1, because step 1 keeps the box only in a local pointer.
    return m_steps->widget(0)->findChild<QWidget*>(QStringLiteral("txtKeywords"));
}

void frmWizard::placeOpenExistingFrame() {
    QWidget* step1 = m_steps->widget(0);
    const QWidget* keywords = step1Keywords();
    // The frame runs from 6 pixels below the name box to the bottom of the keywords box, both
    // mapped into step 1's coordinates, across step 1's full width.
    const int top = txtSoftwareName->mapTo(step1, QPoint(0, txtSoftwareName->height())).y() + 6;
    const int bottom = keywords->mapTo(step1, QPoint(0, keywords->height())).y();
    // Runs on every resize or move of the keywords box, so the frame follows whatever the layout
    // does.
    FrameLoadSoftware->setGeometry(0, top, step1->width(), bottom - top);
}

QWidget* frmWizard::buildStep1() {
    auto* step = new QWidget;
    QVBoxLayout* layout = stepPanel(step, 1, tr("About your software"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    txtSoftwareName = lineBox(QStringLiteral("txtSoftwareName"), step);
    auto* openExisting = button(QStringLiteral("xpcmdLoadInfo"), tr("Open Existing"), step, 96);
    connect(openExisting, &xpcmdbutton::Click, this, &frmWizard::xpcmdLoadInfo_Click);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(txtSoftwareName, 1);
    nameRow->addWidget(openExisting);
    grid->addWidget(buddyLabel(tr("Name of Software :"), txtSoftwareName, step), 0, 0);
    grid->addLayout(nameRow, 0, 1);
    QLineEdit* oneLiner = lineBox(QStringLiteral("txtOneLiner"), step);
    grid->addWidget(buddyLabel(tr("One Liner catch phrase :"), oneLiner, step), 1, 0);
    grid->addWidget(oneLiner, 1, 1);
    QPlainTextEdit* keywords = multiBox(QStringLiteral("txtKeywords"), 50, step);
    grid->addWidget(buddyLabel(tr("Keywords :"), keywords, step), 2, 0, Qt::AlignTop);
    grid->addWidget(keywords, 2, 1);
    // Only the keywords row takes the grid's spare height.
    grid->setRowStretch(2, 1);
    QLineEdit* contact = lineBox(QStringLiteral("txtSupportURL"), step);
    grid->addWidget(buddyLabel(tr("Contact URL/Email :"), contact, step), 3, 0);
    grid->addWidget(contact, 3, 1);
    QLineEdit* affiliates = lineBox(QStringLiteral("txtAffiliateURL"), step);
    grid->addWidget(buddyLabel(tr("Affiliates URL/Email :"), affiliates, step), 4, 0);
    grid->addWidget(affiliates, 4, 1);
    QLineEdit* siteAddress = lineBox(QStringLiteral("txtSiteAddress"), step);
    grid->addWidget(buddyLabel(tr("Web address of this page's site :"), siteAddress, step), 5, 0);
    siteAddress->setPlaceholderText(QStringLiteral("https://www.example.com/"));
    siteAddress->setToolTip(
        tr("The address of the folder on your web site that the page goes to. With it, the page "
           "gives search engines and social networks its own full address and its picture's."));
    grid->addWidget(siteAddress, 5, 1);
    grid->setColumnStretch(1, 1);
    // The grid's stretch of 50, the keywords box's designed height, is set against the 30-second
    // box's 66.
    layout->addLayout(grid, 50);
    QPlainTextEdit* explain = multiBox(QStringLiteral("txtExplainIn30Secs"), 66, step);
    layout->addWidget(leads(
        label(tr("If you had 30 seconds to explain your software, what would you say..."), step),
        explain));
    addMultiBox(layout, explain);
    QLineEdit* copyright = lineBox(QStringLiteral("txtCopyRightInfo"), step);
    layout->addWidget(
        leads(label(tr("Select a copyright message for your web page."), step), copyright));
    cmbPageLanguage = new QComboBox(step);
    cmbPageLanguage->setObjectName(QStringLiteral("cmbPageLanguage"));
    cmbPageLanguage->setToolTip(
        tr("The language of the page: the template's own words (buttons, headings, navigation) "
           "and the prices are written in it, and browsers and search engines are told it."));
    // Each item shows a language's name and holds its code as data, which the page-language
    // handlers read.
    for (const PageLanguage& language :
         PageLanguages(m_folders.templatesFolder(), programLanguage()))
        cmbPageLanguage->addItem(language.name, language.code);
    // The window's first project is a new one, its page in the list's first language.
    m_project.cmbPageLanguage = cmbPageLanguage->itemData(0).toString();
    // activated fires only on the user's choice, not when setProject selects a language, so
    // loading does not mark the project unsaved.
    connect(cmbPageLanguage, &QComboBox::activated, this, &frmWizard::cmbPageLanguage_Click);
    // Beside the copyright, the page's other line that is the same on every page of the product:
    // the step has no room for a row of its own.
    auto* closingRow = new QHBoxLayout;
    closingRow->addWidget(copyright, 3);
    closingRow->addSpacing(8);
    closingRow->addWidget(buddyLabel(tr("Page language :"), cmbPageLanguage, step));
    closingRow->addWidget(cmbPageLanguage, 1);
    layout->addLayout(closingRow);
    // Built after the step's boxes, so it is a later sibling lying above them when shown.
    buildOpenExistingFrame(step);
    // "Open Existing" stands beside the name but comes after the step's own boxes, so that no key
    // typed on the way through them can press it.
    QList<QWidget*> order;
    for (const char* name :
         {"txtSoftwareName", "txtOneLiner", "txtKeywords", "txtSupportURL", "txtAffiliateURL",
          "txtSiteAddress", "txtExplainIn30Secs", "txtCopyRightInfo", "cmbPageLanguage",
          "xpcmdLoadInfo", "cmbExistingSoftware", "xpcmdLoadLoad", "xpcmdLoadCancel"})
        order.append(step->findChild<QWidget*>(QString::fromLatin1(name)));
    setReadingOrder(order);
    return step;
}

void frmWizard::buildOpenExistingFrame(QWidget* step) {
    // A child of step 1 in no layout: placeOpenExistingFrame sets its geometry by hand.
    FrameLoadSoftware = new QGroupBox(tr("Select an existing software..."), step);
    FrameLoadSoftware->setObjectName(QStringLiteral("FrameLoadSoftware"));
    // The frame fills its background, so the boxes it covers do not show through.
    FrameLoadSoftware->setAutoFillBackground(true);
    cmbExistingSoftware = new QComboBox(FrameLoadSoftware);
    cmbExistingSoftware->setObjectName(QStringLiteral("cmbExistingSoftware"));
    cmbExistingSoftware->setAccessibleName(tr("Saved projects"));
    auto* load = button(QStringLiteral("xpcmdLoadLoad"), tr("&Load"), FrameLoadSoftware);
    auto* cancel = button(QStringLiteral("xpcmdLoadCancel"), tr("&Cancel"), FrameLoadSoftware);
    auto* row = new QHBoxLayout(FrameLoadSoftware);
    row->setContentsMargins(10, 6, 10, 8);
    row->addWidget(cmbExistingSoftware, 1);
    row->addWidget(load);
    row->addWidget(cancel);
    connect(load, &xpcmdbutton::Click, this, &frmWizard::xpcmdLoadLoad_Click);
    connect(cancel, &xpcmdbutton::Click, this, &frmWizard::xpcmdLoadCancel_Click);
    // Hidden until Open Existing is pressed, and raised above the step's widgets.
    FrameLoadSoftware->hide();
    FrameLoadSoftware->raise();
}

QWidget* frmWizard::buildStep2() {
    auto* step = new QWidget;
    QVBoxLayout* layout = stepPanel(step, 2, tr("The problem and your answer"));
    // Each pair is a box's object name, which binds it to its field, and the question that labels
    // it.
    const QList<std::pair<QString, QString>> questions{
        {QStringLiteral("txtProblem"), tr("Write about the problem that this software solves...")},
        {QStringLiteral("txtProlemSolution"), tr("Write about how it solves the problem...")},
        {QStringLiteral("txtBenefits"),
         tr("Write about what benefits your users get by using your software")},
        {QStringLiteral("txtComparison"),
         tr("Write about why this software is better than other related software "
            "available in the market.")},
    };
    for (const auto& [name, question] : questions) {
        // All four boxes share the designed height 46, so they split the step's spare height
        // evenly.
        QPlainTextEdit* box = multiBox(name, 46, step);
        layout->addWidget(leads(label(question, step), box));
        addMultiBox(layout, box);
    }
    return step;
}

QWidget* frmWizard::buildStep3() {
    auto* step = new QWidget;
    QVBoxLayout* layout = stepPanel(step, 3, tr("A picture of your product"));
    txtProductImage = lineBox(QStringLiteral("txtProductImage"), step);
    layout->addWidget(leads(leadText(tr("Select a screenshot/box shot of your product. It "
                                        "should be jpg/jpeg/gif format"),
                                     step),
                            txtProductImage));
    auto* browse = button(QStringLiteral("xpcmdBrowseProductImage"), tr("Browse"), step);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(txtProductImage, 1);
    pathRow->addWidget(browse);
    layout->addLayout(pathRow);
    connect(browse, &xpcmdbutton::Click, this, &frmWizard::xpcmdBrowseProductImage_Click);
    // The picture follows every change of the path, whether typed, pasted or set by Browse.
    connect(txtProductImage, &QLineEdit::textChanged, this, &frmWizard::txtProductImage_Change);

    imgProductImage = new QLabel(step);
    imgProductImage->setObjectName(QStringLiteral("imgProductImage"));
    imgProductImage->setFrameShape(QFrame::StyledPanel);
    // The picture is stretched to the fixed 248 by 168 frame, not kept in proportion.
    imgProductImage->setScaledContents(true);
    imgProductImage->setFixedSize(248, 168);
    layout->addWidget(imgProductImage, 0, Qt::AlignHCenter);

    QLineEdit* caption = lineBox(QStringLiteral("txtProductCaption"), step);
    layout->addWidget(
        leads(label(tr("Insert a caption that best describes this image."), step), caption));
    layout->addWidget(caption);
    // The stretch keeps the step's widgets at the top.
    layout->addStretch();
    return step;
}

QWidget* frmWizard::buildStep4() {
    auto* step = new QWidget;
    QVBoxLayout* layout = stepPanel(step, 4, tr("Questions and answers"));
    auto* question = lineBox(QStringLiteral("txtFAQQuestion"), step);
    layout->addWidget(leads(
        leadText(tr("Ask yourself, What questions my customers might ask? Add them here."), step),
        question));
    layout->addWidget(question);
    auto* answer = multiBox(QStringLiteral("txtFAQAnswer"), 44, step);
    layout->addWidget(leads(label(tr("Give the most convincing answer. Try to use facts and "
                                     "figures to convince them."),
                                  step),
                            answer));
    addMultiBox(layout, answer);
    layout->addWidget(label(tr("After you have typed your question and answer, click on "
                               "Add. You can view it by clicking on the list below. You "
                               "can remove by clicking Remove"),
                            step));
    lvwFAQ = listView(QStringLiteral("lvwFAQ"), tr("Questions and answers"), step);
    auto* add = button(QStringLiteral("xpcmdFAQAdd"), tr("Add"), step, 72);
    auto* update = button(QStringLiteral("xpcmdFAQUpdate"), tr("Update"), step, 72);
    auto* remove = button(QStringLiteral("xpcmdFAQRemove"), tr("Remove"), step, 72);
    addList(layout, listWithButtons(lvwFAQ, {add, update, remove}));

    // The editor ties the question and answer boxes to the list; each lambda gives the notice for
    // its box.
    m_faqEditor =
        new ListEditor(lvwFAQ,
                       {{question, [](const QString&) { return tr("Please enter a question"); }},
                        {answer, [](const QString&) { return tr("Please enter an answer"); }}},
                       svgIcon(QStringLiteral("faq.svg")), *m_dialogs, this);
    connectListButtons(m_faqEditor, add, update, remove);
    return step;
}

QWidget* frmWizard::buildStep5() {
    auto* step = new QWidget;
    QVBoxLayout* layout = stepPanel(step, 5, tr("Features"));
    layout->addWidget(leadText(tr("List down all the features of your software. Make "
                                  "sure you mention ALL OF THEM."),
                               step));
    auto* name = lineBox(QStringLiteral("txtFeatureName"), step);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(buddyLabel(tr("Name of the feature :"), name, step));
    nameRow->addWidget(name, 1);
    layout->addLayout(nameRow);
    auto* detail = multiBox(QStringLiteral("txtFeatureDetail"), 44, step);
    layout->addWidget(leads(label(tr("Describe this feature in couple of lines. Also mention "
                                     "what benefit this feature translates to "),
                                  step),
                            detail));
    addMultiBox(layout, detail);
    layout->addWidget(label(tr("After you have typed your feature, click on Add. You can "
                               "view it by clicking on the list below. You can remove "
                               "by clicking Remove"),
                            step));
    lvwFeatures = listView(QStringLiteral("lvwFeatures"), tr("Features"), step);
    auto* add = button(QStringLiteral("xpcmdFeatureAdd"), tr("Add"), step, 72);
    auto* update = button(QStringLiteral("xpcmdFeatureUpdate"), tr("Update"), step, 72);
    auto* remove = button(QStringLiteral("xpcmdFeatureRemove"), tr("Remove"), step, 72);
    addList(layout, listWithButtons(lvwFeatures, {add, update, remove}));

    m_featureEditor = new ListEditor(
        lvwFeatures,
        {{name, [](const QString&) { return tr("Please enter a name for the feature"); }},
         {detail,
          [](const QString& first) { return tr("Please enter the details of %1").arg(first); }}},
        svgIcon(QStringLiteral("feature.svg")), *m_dialogs, this);
    connectListButtons(m_featureEditor, add, update, remove);
    return step;
}

QWidget* frmWizard::buildStep6() {
    auto* step = new QWidget;
    QVBoxLayout* layout = stepPanel(step, 6, tr("The demo download"));
    QLineEdit* download = lineBox(QStringLiteral("txtDownloadURL"), step);
    layout->addWidget(
        leads(label(tr("Please enter the URL where the user can either download a demo"), step),
              download));
    layout->addWidget(download);
    const QList<std::pair<QString, QString>> questions{
        {QStringLiteral("txtDownloadMessage"),
         tr("Please enter a caption that will motivate your user to try the demo")},
        {QStringLiteral("txtDownloadHelp"),
         tr("What should the user's do when they need help during the demo")},
        {QStringLiteral("txtDownloadRequirements"),
         tr("What are the system requirements, prerequisites etc for the user to try "
            "the demo")},
    };
    for (const auto& [name, question] : questions) {
        // The three boxes share the designed height 50, so they split the spare height evenly.
        QPlainTextEdit* box = multiBox(name, 50, step);
        layout->addWidget(leads(label(question, step), box));
        addMultiBox(layout, box);
    }
    return step;
}

QWidget* frmWizard::buildStep7() {
    auto* step = new QWidget;
    QVBoxLayout* layout = stepPanel(step, 7, tr("Testimonials"));
    layout->addWidget(leadText(tr("Write down all the good words that others have said "
                                  "about your software."),
                               step));
    auto* name = lineBox(QStringLiteral("txtTestimonialName"), step);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(buddyLabel(tr("Name of the person :"), name, step));
    nameRow->addWidget(name, 1);
    layout->addLayout(nameRow);
    auto* moreInfo = lineBox(QStringLiteral("txtTestimonialAdditionalInfo"), step);
    layout->addWidget(leads(label(tr("His/her designation and Organization or URL of his/her "
                                     "website."),
                                  step),
                            moreInfo));
    layout->addWidget(moreInfo);
    auto* said = multiBox(QStringLiteral("txtTestimonial"), 38, step);
    layout->addWidget(leads(label(tr("What does that person say about this software. Write how "
                                     "this software solved a problem."),
                                  step),
                            said));
    addMultiBox(layout, said);
    layout->addWidget(label(tr("After you have typed the testimonial, click on Add. You "
                               "can view it by clicking on the list below. You can "
                               "remove by clicking Remove"),
                            step));
    lvwTestimonial = listView(QStringLiteral("lvwTestimonial"), tr("Testimonials"), step);
    auto* add = button(QStringLiteral("xpcmdTestimonialAdd"), tr("Add"), step, 72);
    auto* update = button(QStringLiteral("xpcmdTestimonialUpdate"), tr("Update"), step, 72);
    auto* remove = button(QStringLiteral("xpcmdTestimonialRemove"), tr("Remove"), step, 72);
    addList(layout, listWithButtons(lvwTestimonial, {add, update, remove}));

    m_testimonialEditor =
        new ListEditor(lvwTestimonial,
                       {{name,
                         [](const QString&) {
                             return tr("Please enter the name of the person who has given this "
                                       "feedback");
                         }},
                        {moreInfo,
                         [](const QString& first) {
                             return tr("Please enter some more information about %1").arg(first);
                         }},
                        {said,
                         [](const QString& first) {
                             return tr("What does %1 have to say about this product.").arg(first);
                         }}},
                       svgIcon(QStringLiteral("testimonial.svg")), *m_dialogs, this);
    connectListButtons(m_testimonialEditor, add, update, remove);
    return step;
}

QWidget* frmWizard::buildStep8() {
    auto* step = new QWidget;
    QVBoxLayout* layout = stepPanel(step, 8, tr("The offer"));
    layout->addWidget(leadText(tr("Now lets write some things that motivate your buyers "
                                  "to make the final decision."),
                               step));
    const QList<std::pair<QString, QString>> questions{
        {QStringLiteral("txtPurchaseURL"),
         tr("Copy and paste the purchase URL/HTML as provided by your payment "
            "gateway.")},
        {QStringLiteral("txtOrderNowIncentive"),
         tr("What additional incentives will you give to the user if they order the "
            "product now.")},
        {QStringLiteral("txtOrderLaterIncentive"),
         tr("What have you got to say to the person who does not want to order it "
            "right now.")},
    };
    for (const auto& [name, question] : questions) {
        // A designed height of 36 each, the smallest of any step, leaves room for the price rows
        // below.
        QPlainTextEdit* box = multiBox(name, 36, step);
        layout->addWidget(leads(label(question, step), box));
        addMultiBox(layout, box);
    }
    // The prices and the hours, each on a line of its own, in boxes that show a price whole.
    auto* prices = new QGridLayout;
    prices->setHorizontalSpacing(8);
    const QList<std::pair<QString, QString>> amounts{
        {QStringLiteral("txtMRP"), tr("What is the MRP of the software :")},
        {QStringLiteral("txtSpecialPrice"), tr("And the special offer price :")},
    };
    int row = 0;
    for (const auto& [name, question] : amounts) {
        QLineEdit* box = lineBox(name, step);
        // Wide enough to show a price in full in the box's own font.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("$0,000.00 USD")));
        prices->addWidget(buddyLabel(question, box, step), row, 0);
        prices->addWidget(box, row++, 1);
    }
    auto* hoursBox = lineBox(QStringLiteral("txtOrderWithinHours"), step);
    hoursBox->setFixedWidth(48);
    auto* hours = new QHBoxLayout;
    hours->addWidget(hoursBox);
    hours->addWidget(shortLabel(tr("hours"), step));
    prices->addWidget(buddyLabel(tr("If ordered within"), hoursBox, step), row, 0);
    prices->addLayout(hours, row, 1);
    // Column 2 takes the spare width, so the boxes keep their own widths instead of stretching.
    prices->setColumnStretch(2, 1);
    layout->addLayout(prices);
    return step;
}

QWidget* frmWizard::buildStep9() {
    auto* step = new QWidget;
    QVBoxLayout* layout = stepPanel(step, 9, tr("Choose a template"));
    layout->addWidget(
        leadText(tr("Select a template from the list provided below and preview the page."), step));
    cmbTemplates = new QComboBox(step);
    cmbTemplates->setObjectName(QStringLiteral("cmbTemplates"));
    cmbTemplates->setAccessibleName(tr("Template"));
    auto* preview = button(QStringLiteral("xpcmdMoreTemplates"), tr("Preview"), step);
    auto* inBrowser =
        button(QStringLiteral("xpcmdBrowserPreview"), tr("Preview in browser"), step, 124);
    auto* row = new QHBoxLayout;
    row->addWidget(cmbTemplates, 1);
    row->addWidget(preview);
    row->addWidget(inBrowser);
    layout->addLayout(row);
    connect(preview, &xpcmdbutton::Click, this, &frmWizard::xpcmdMoreTemplates_Click);
    connect(inBrowser, &xpcmdbutton::Click, this, &frmWizard::xpcmdBrowserPreview_Click);
    // activated fires on the user's choice only, so setProject choosing a template neither
    // previews nor marks a change.
    connect(cmbTemplates, &QComboBox::activated, this, &frmWizard::cmbTemplates_Click);

    m_templatePreview = new QWebEngineView(step);
    m_templatePreview->setObjectName(QStringLiteral("WebBrowser1"));
    m_templatePreview->setAccessibleName(tr("Preview of the page"));
    auto* frame = new QFrame(step);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->addWidget(m_templatePreview);
    // The preview takes all of the step's spare height.
    layout->addWidget(frame, 1);
    return step;
}

QWidget* frmWizard::buildStep10() {
    auto* step = new QWidget;
    QVBoxLayout* layout = stepPanel(step, 10, tr("Generate the page"));
    layout->addWidget(leadText(tr("Generate the HTML Page..."), step));
    layout->addWidget(
        label(tr("You can now generate the html page and open it in the inbuilt editor."), step));
    txtGeneratedPage = lineBox(QStringLiteral("txtGeneratedPage"), step);
    txtGeneratedPage->setAccessibleName(tr("Page file"));
    txtGeneratedPage->setPlaceholderText(tr("Chosen when you first generate the page"));
    auto* generate = button(QStringLiteral("xpcmdEditInEditor"), tr("&Generate Page"), step, 112);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(txtGeneratedPage, 1);
    pageRow->addWidget(generate);
    layout->addLayout(pageRow);
    connect(generate, &xpcmdbutton::Click, this, &frmWizard::xpcmdEditInEditor_Click);

    // For each section: the heading's object name and text, the description and its object name,
    // the Know more button's name, the address it opens, and whether clicking the description
    // opens it too.
    struct Section {
        QString heading, headingText, text, textName, buttonName, address;
        bool textOpens;
    };
    const QList<Section> sections{
        {QStringLiteral("lblProduct1"), maker::promoteHeading(), maker::promoteDescription(),
         QStringLiteral("lblProduct1Description"), QStringLiteral("xpcmdResellers"),
         maker::promotePage(), true},
        {QStringLiteral("lblProduct2"), maker::moreHeading(), maker::moreDescription(),
         QStringLiteral("lblProduct2Description"), QStringLiteral("xpcmdPromote"),
         maker::morePage(), true},
        {QStringLiteral("Label48"), tr("Help on using Kestrova"),
         tr("Online Help : %1").arg(maker::homePage()), QStringLiteral("lblOnlineHelp"),
         QStringLiteral("xpcmdEmail"), maker::homePage(), false},
    };
    for (const Section& section : sections) {
        layout->addSpacing(4);
        QLabel* heading = leadText(section.headingText, step);
        heading->setObjectName(section.heading);
        layout->addWidget(heading);
        QLabel* text = label(section.text, step, section.textName);
        auto* knowMore = button(section.buttonName, tr("Know more"), step);
        // The address is captured by value, so each button opens its own section's address.
        connect(knowMore, &xpcmdbutton::Click, this,
                [this, address = section.address] { openExternally(address); });
        // Only sections marked so get a clickable description, which eventFilter opens on a mouse
        // release.
        if (section.textOpens) {
            text->setProperty(kAddressProperty, section.address);
            text->setCursor(Qt::PointingHandCursor);
            text->installEventFilter(this);
        }
        auto* row = new QHBoxLayout;
        row->addWidget(text, 1);
        row->addWidget(knowMore, 0, Qt::AlignTop);
        layout->addLayout(row);
    }
    layout->addStretch();
    return step;
}

void frmWizard::setUpLists() {
    const QList<std::pair<QTreeWidget*, QString>> lists{
        {lvwFAQ, QStringLiteral("faq.svg")},
        {lvwFeatures, QStringLiteral("feature.svg")},
        {lvwTestimonial, QStringLiteral("testimonial.svg")},
    };
    for (const auto& [list, picture] : lists) {
        // Headers are looked up by each list's object name, and the list's icon goes into the
        // first header cell.
        list->setHeaderLabels(ProjectLayout::shownHeaders(list->objectName()));
        list->headerItem()->setIcon(0, svgIcon(picture));
        // The first column is 466 pixels, from the designed 7000 twips.
        list->setColumnWidth(0, kFirstColumnWidth);
    }
}

bool frmWizard::eventFilter(QObject* watched, QEvent* event) {
    // Any watched object carrying the address property is a link, and a mouse release on it opens
    // the address.
    if (event->type() == QEvent::MouseButtonRelease &&
        watched->property(kAddressProperty).isValid())
        openExternally(watched->property(kAddressProperty).toString());
    // Resizes and moves of the keywords box re-place the Open Existing frame.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) &&
        watched == step1Keywords())
        placeOpenExistingFrame();
    // The event is always passed on, so the filter only adds behaviour.
    return QDialog::eventFilter(watched, event);
}

void frmWizard::ShowStep(int step) {
    // Callers pass an index from 0 to StepCount - 1.
    m_step = static_cast<qint16>(step);
    m_steps->setCurrentIndex(step);
}

// A new project's page is in the first language of the list (the program's own where the
// templates speak it), as the window's first project is.
void frmWizard::ClearAll() {
    // A default-constructed project, with only its language set.
    SalesPageProject empty;
    empty.cmbPageLanguage = cmbPageLanguage->itemData(0).toString();
    setProject(empty);
    // setProject fires the boxes' change signals, which set m_unsaved, so the flag is cleared
    // afterwards.
    m_unsaved = false;
}

SalesPageProject frmWizard::project() const {
    // m_project keeps the fields with no box, such as the page language and the page digest; the
    // boxes are read over it, and the template is taken from the list's current text.
    SalesPageProject shown = m_project;
    m_bindings.read(shown);
    shown.cmbTemplates = cmbTemplates->currentText();
    return shown;
}

// A template the project names is chosen when it is there; a project without one, or naming one
// that is gone, keeps the choice there was.
void frmWizard::setProject(const SalesPageProject& project) {
    m_project = project;
    m_bindings.show(project);
    if (const int chosen = cmbTemplates->findText(project.cmbTemplates); chosen >= 0)
        cmbTemplates->setCurrentIndex(chosen);
    // The language is shown last; a code not yet in the list is added to it.
    showPageLanguage(project.cmbPageLanguage);
}

// The project keeps the code it names (none in a project from before pages had a language); the
// list shows the language that code reads as, a language without a table among the templates
// added by its own name.
void frmWizard::showPageLanguage(const QString& code) {
    const QString language = PageLanguageCode(code);
    int shown = cmbPageLanguage->findData(language);
    // A code not in the list is added under its native name, or under the code itself when the
    // locale gives no name, and then selected.
    if (shown < 0) {
        const QString name = QLocale(language).nativeLanguageName();
        cmbPageLanguage->addItem(name.isEmpty() ? language : name, language);
        shown = cmbPageLanguage->count() - 1;
    }
    cmbPageLanguage->setCurrentIndex(shown);
}

// The table of bindings: every box and list of the window, found once by its control name, and
// the field of the project it edits. The digest of the generated page has no box.
void frmWizard::bindControls() {
// Stringizes the member name, so each control's object name must equal the name of its field in
// SalesPageProject.
#define KESTROVA_BIND(Widget, name)                                                                \
    m_bindings.bind(findChild<Widget*>(QStringLiteral(#name)), &SalesPageProject::name)
    KESTROVA_BIND(QLineEdit, txtSoftwareName);
    KESTROVA_BIND(QLineEdit, txtOneLiner);
    KESTROVA_BIND(QPlainTextEdit, txtKeywords);
    KESTROVA_BIND(QLineEdit, txtSupportURL);
    KESTROVA_BIND(QLineEdit, txtAffiliateURL);
    KESTROVA_BIND(QLineEdit, txtSiteAddress);
    KESTROVA_BIND(QPlainTextEdit, txtExplainIn30Secs);
    KESTROVA_BIND(QLineEdit, txtCopyRightInfo);
    KESTROVA_BIND(QPlainTextEdit, txtProblem);
    KESTROVA_BIND(QPlainTextEdit, txtProlemSolution);
    KESTROVA_BIND(QPlainTextEdit, txtBenefits);
    KESTROVA_BIND(QPlainTextEdit, txtComparison);
    KESTROVA_BIND(QLineEdit, txtProductImage);
    KESTROVA_BIND(QLineEdit, txtProductCaption);
    KESTROVA_BIND(QLineEdit, txtDownloadURL);
    KESTROVA_BIND(QPlainTextEdit, txtDownloadMessage);
    KESTROVA_BIND(QPlainTextEdit, txtDownloadHelp);
    KESTROVA_BIND(QPlainTextEdit, txtDownloadRequirements);
    KESTROVA_BIND(QPlainTextEdit, txtPurchaseURL);
    KESTROVA_BIND(QPlainTextEdit, txtOrderNowIncentive);
    KESTROVA_BIND(QPlainTextEdit, txtOrderLaterIncentive);
    KESTROVA_BIND(QLineEdit, txtMRP);
    KESTROVA_BIND(QLineEdit, txtSpecialPrice);
    KESTROVA_BIND(QLineEdit, txtOrderWithinHours);
    KESTROVA_BIND(QLineEdit, txtGeneratedPage);
    KESTROVA_BIND(QLineEdit, txtFAQQuestion);
    KESTROVA_BIND(QPlainTextEdit, txtFAQAnswer);
    KESTROVA_BIND(QLineEdit, txtFeatureName);
    KESTROVA_BIND(QPlainTextEdit, txtFeatureDetail);
    KESTROVA_BIND(QLineEdit, txtTestimonialName);
    KESTROVA_BIND(QLineEdit, txtTestimonialAdditionalInfo);
    KESTROVA_BIND(QPlainTextEdit, txtTestimonial);
    KESTROVA_BIND(QTreeWidget, lvwFAQ);
    KESTROVA_BIND(QTreeWidget, lvwFeatures);
    KESTROVA_BIND(QTreeWidget, lvwTestimonial);
#undef KESTROVA_BIND
}

// Any change to a box or a list of the project is work that a save has not yet kept.
void frmWizard::watchForChanges() {
    // One handler for every bound control: it flags unsaved work and clears the status line.
    const auto changed = [this] {
        m_unsaved = true;
        lblStatus->clear();
    };
    for (QWidget* box : m_bindings.controls()) {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            connect(line, &QLineEdit::textChanged, this, changed);
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
            connect(multi, &QPlainTextEdit::textChanged, this, changed);
        else if (auto* list = qobject_cast<QTreeWidget*>(box)) {
            // A list counts as changed when rows are added, removed or edited in place.
            connect(list->model(), &QAbstractItemModel::rowsInserted, this, changed);
            connect(list->model(), &QAbstractItemModel::rowsRemoved, this, changed);
            connect(list->model(), &QAbstractItemModel::dataChanged, this, changed);
        }
    }
}

QString frmWizard::softwareName() const {
    return txtSoftwareName->text();
}

void frmWizard::showStartCaption() {
    setWindowTitle(tr("Wizard"));
}

void frmWizard::showOpenExisting() {
    // Raised each time it is shown, so it lies above the step's boxes.
    FrameLoadSoftware->show();
    FrameLoadSoftware->raise();
}

void frmWizard::showStepCaption() {
    // m_step is zero-based and the caption counts from 1: index 2 reads Step 3.
    setWindowTitle(tr("Wizard :: Step %1 of %2 for %3")
                       .arg(m_step + 1)
                       .arg(StepCount)
                       .arg(txtSoftwareName->text()));
}

void frmWizard::xpcmdNext_Click() {
    // Next past the last step wraps round to the first, and Previous before the first wraps to the
    // last.
    ShowStep(m_step == StepCount - 1 ? 0 : m_step + 1);
    showStepCaption();
    focusFirstField();
}

void frmWizard::xpcmdPrevious_Click() {
    ShowStep(m_step > 0 ? m_step - 1 : StepCount - 1);
    showStepCaption();
    focusFirstField();
}

// The typing goes on in the first box of the step shown.
void frmWizard::focusFirstField() {
    QWidget* step = m_steps->currentWidget();
    // Walks the focus chain from the step panel until it comes back round, and focuses the first
    // descendant that takes Tab focus, is enabled and is visible within the step, so the hidden
    // Open Existing frame is passed over.
    for (QWidget* next = step->nextInFocusChain(); next != step; next = next->nextInFocusChain()) {
        if (step->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
            next->isVisibleTo(step)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool frmWizard::saveProject() {
    // A name of only spaces counts as none, because the name becomes the file name.
    if (txtSoftwareName->text().trimmed().isEmpty()) {
        m_dialogs->showNotice(tr("Please enter a name of the software to save"));
        // Focus goes back to the name box for typing.
        txtSoftwareName->setFocus();
        return false;
    }
    // The name is used untrimmed, as typed: "Notes" saves as "Notes.ini".
    const QString fileName = txtSoftwareName->text() + QStringLiteral(".ini");
    const Result<Done> saved = m_store.save(fileName, project());
    // A missing "sites" folder is reported by the refresh below; any other failure here.
    if (!saved && QFileInfo(m_folders.sitesFolder()).isDir())
        m_dialogs->showNotice(
            tr("Cannot save the project as %1 (%3). Choose a software name that can "
               "be a file name (without \"/\"), free some space, and check that you "
               "may write to %2.")
                .arg(QDir::toNativeSeparators(m_folders.dataFilePath(fileName)),
                     QDir::toNativeSeparators(m_folders.sitesFolder()), saved.error()));
    // The list is refilled even after a failure; a missing sites folder is reported there.
    FillListFromFolder(m_folders, QStringLiteral("sites"), QStringLiteral(".ini"),
                       cmbExistingSoftware, *m_dialogs);
    if (saved) {
        m_unsaved = false;
        // The status shows the file name and the short local time of the save.
        lblStatus->setText(
            tr("Saved as %1 at %2")
                .arg(fileName, QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)));
        lblStatus->setToolTip(QDir::toNativeSeparators(m_folders.dataFilePath(fileName)));
    }
    // Returns whether the file was written.
    return saved.ok();
}

void frmWizard::xpcmdSave_Click() {
    saveProject();
}

void frmWizard::xpcmdClose_Click() {
    close();
}

void frmWizard::xpcmdLoadInfo_Click() {
    showOpenExisting();
}

void frmWizard::xpcmdLoadCancel_Click() {
    FrameLoadSoftware->hide();
}

void frmWizard::xpcmdLoadLoad_Click() {
    // Loads the project by the name the saved-project list shows.
    loadProject(cmbExistingSoftware->currentText());
}

bool frmWizard::loadProject(const QString& name) {
    // Empty when the list has nothing to choose.
    if (name.isEmpty()) {
        m_dialogs->showNotice(tr("Please select an existing software data to load"));
        cmbExistingSoftware->setFocus();
        return false;
    }
    const QString fileName = name + QStringLiteral(".ini");
    // Checked first, so a project removed since the list was filled gets a message of its own.
    if (!QFileInfo(m_folders.dataFilePath(fileName)).isFile()) {
        m_dialogs->showNotice(
            tr("The project %1 is no longer in %2. Choose another with Open Existing.")
                .arg(name, QDir::toNativeSeparators(m_folders.sitesFolder())));
        return false;
    }
    SalesPageProject loaded = project();
    const Result<Done> read = m_store.load(fileName, loaded);
    if (!read) {
        m_dialogs->showNotice(read.error());
        return false;
    }
    setProject(loaded);
    // setProject's change signals set m_unsaved, so the flag is cleared afterwards: a project just
    // loaded has nothing unsaved.
    m_unsaved = false;
    FrameLoadSoftware->hide();
    if (!read->notice.isEmpty())
        m_dialogs->showNotice(read->notice);
    setWindowTitle(tr("Wizard :: Step 1 of %1 for %2").arg(StepCount).arg(txtSoftwareName->text()));
    // The project's name goes into the user's recent list.
    UserSettings().addRecent({UserSettings::Recent::Kind::Project, name});
    return true;
}

void frmWizard::loadProjectOfPage(const QString& page) {
    // Nothing is loaded over unsaved work, nor when the page is the one this project already
    // generates.
    if (page.isEmpty() || m_unsaved || QFileInfo(txtGeneratedPage->text()) == QFileInfo(page))
        return;
    // An empty name means the store knows no project for the page.
    if (const QString name = m_store.projectOfPage(page); !name.isEmpty())
        loadProject(name);
}

void frmWizard::xpcmdBrowseProductImage_Click() {
    const QString chosen = m_dialogs->chooseProductImage();
    if (!chosen.isEmpty())
        txtProductImage->setText(chosen);
}

void frmWizard::txtProductImage_Change(const QString& path) {
    if (path.isEmpty()) {
        // An empty path clears both the kept pixmap and the one shown.
        m_productPicture = QPixmap();
        imgProductImage->clear();
        return;
    }
    // A path typed halfway names no picture yet: keep showing the last one. The reader alone
    // would also try the path with picture endings added, and show "shot" for "shot.gif".
    const QString file = m_folders.userFilePath(path);
    if (!QFileInfo(file).isFile())
        return;
    // A file that does not read as a picture also keeps the last one shown.
    const QImage picture = QImageReader(file).read();
    if (picture.isNull())
        return;
    m_productPicture = QPixmap::fromImage(picture);
    imgProductImage->setPixmap(m_productPicture);
}

bool frmWizard::GenerateTemplateBasedPage(const QString& destination) {
    const Result<GeneratedPage> result = kestrova::GenerateTemplateBasedPage(
        m_folders, project(), cmbTemplates->currentText(), destination);
    // Errors are always shown; warnings are skipped for the temporary preview page, so previews
    // stay quiet.
    if (!result)
        m_dialogs->showNotice(result.error());
    else if (!result->warning.isEmpty() && destination != m_folders.temporaryPage())
        m_dialogs->showNotice(result->warning);
    return result.ok();
}

void frmWizard::previewTemplate() {
    GenerateTemplateBasedPage(m_folders.temporaryPage());
    m_templatePreview->load(QUrl::fromLocalFile(m_folders.temporaryPage()));
}

void frmWizard::xpcmdMoreTemplates_Click() {
    previewTemplate();
}

// A template the user chooses is part of the project, and the preview shows it at once.
void frmWizard::cmbTemplates_Click() {
    m_unsaved = true;
    previewTemplate();
}

void frmWizard::cmbPageLanguage_Click() {
    // The page language lives only in m_project, as no binding covers the list.
    m_project.cmbPageLanguage = cmbPageLanguage->currentData().toString();
    m_unsaved = true;
}

void frmWizard::xpcmdBrowserPreview_Click() {
    previewTemplate();
    m_dialogs->openExternally(QUrl::fromLocalFile(m_folders.temporaryPage()));
}

void frmWizard::xpcmdEditInEditor_Click() {
    // Saves first; the result decides later whether the page's digest is saved with the project.
    const bool saved = saveProject();
    // A page path that names no file any more is chosen anew.
    const QString stored = txtGeneratedPage->text().trimmed();
    // A blank or vanished path is cleared, so the user is asked for a new one.
    if (stored.isEmpty() || !QFileInfo::exists(stored))
        txtGeneratedPage->clear();
    const bool chosenNow = txtGeneratedPage->text().isEmpty();
    if (chosenNow) {
        const QString chosen = m_dialogs->choosePagePath();
        if (chosen.isEmpty())
            return;
        txtGeneratedPage->setText(chosen);
    }
    const QString page = txtGeneratedPage->text().trimmed();
    // Written once the editor has settled the edits it holds, so that keeping them cannot write
    // over the page generated now.
    const QPointer<frmWizard> wizard(this);
    // The wizard is held through QPointer, so the write does nothing if the window is gone by the
    // time the hand-over runs it.
    const auto write = [wizard, page, chosenNow, saved] {
        if (!wizard || !wizard->confirmReplacing(page, chosenNow) ||
            !wizard->GenerateTemplateBasedPage(page))
            return false;
        wizard->recordGeneratedPage(page, saved);
        return true;
    };
    // With no hand-over, the page is written at once and the wizard hides on success.
    if (!m_handOver) {
        if (write())
            hide();
        return;
    }
    // The hand-over gets the page, the write, and a callback told whether the page was taken; the
    // wizard hides only when it was.
    m_handOver(page, write, [wizard](bool taken) {
        if (wizard && taken)
            wizard->hide();
    });
}

// Edits made to the page since it was generated would be lost to a new generation: the user
// decides. A page the save dialog has just confirmed replacing, and of which the project knows
// nothing, is not asked about twice.
bool frmWizard::confirmReplacing(const QString& page, bool chosenNow) {
    const QString& generated = m_project.GeneratedPageSHA256;
    // No question is asked when the page file does not exist, when it was just chosen and the
    // project has no digest, or when its digest matches the one recorded at generation.
    if (!QFileInfo(page).isFile() || (chosenNow && generated.isEmpty()) ||
        PageDigest(page) == generated)
        return true;
    return m_dialogs->askReplace(tr("The page %1 was changed in the editor since it was generated. "
                                    "Generating it again replaces those changes.")
                                     .arg(QDir::toNativeSeparators(page)));
}

// The project keeps what was generated, and where, so the next generation neither asks for the
// path nor mistakes this page for an edited one.
void frmWizard::recordGeneratedPage(const QString& page, bool saveWithProject) {
    // The digest of the file as written is stored, so the next confirmReplacing sees an unchanged
    // page.
    m_project.GeneratedPageSHA256 = PageDigest(page);
    // Saved again only when the first save worked, so a project without a name does not bring the
    // same notice twice.
    if (saveWithProject)
        saveProject();
}

void frmWizard::openExternally(const QString& address) {
    m_dialogs->openExternally(QUrl(address));
}

} // namespace kestrova
