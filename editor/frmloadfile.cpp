/*
 * Shows a fixed-size open dialog and reports which choice was made after it closes. The choices
 * are wizard data, an HTML file or, when any exist, one of the recent pages and projects. The
 * option buttons share the dialog as parent, so checking one clears the others, and wizard data is
 * checked at first. wizardDataChosen and recentChosen read the choice; recentChosen answers only
 * for a checked recent option with a selected row.
 */
#include "editor/frmloadfile.h"

#include "widgets/xpcmdbutton.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kestrova {

namespace {

QLabel* explanation(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Lined up under the option button's text.
    label->setContentsMargins(20, 0, 0, 0);
    return label;
}

xpcmdbutton* flatButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new xpcmdbutton(parent);
    button->setObjectName(name);
    button->setCaption(caption);
    button->setFixedSize(90, 26);
    return button;
}

} // namespace

frmLoadFile::frmLoadFile(QList<UserSettings::Recent> recent, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_recent(std::move(recent)) {
    setObjectName(QStringLiteral("frmLoadFile"));
    setWindowTitle(tr("Open File"));

    m_wizardData = new QRadioButton(tr("Open an earlier software wizard data."), this);
    m_wizardData->setObjectName(QStringLiteral("optWizardData"));
    m_wizardData->setChecked(true);
    m_htmlFile = new QRadioButton(tr("Open an HTML file for editing."), this);
    m_htmlFile->setObjectName(QStringLiteral("optHTMLFile"));

    QLabel* label3 = explanation(
        QStringLiteral("Label3"),
        tr("Please note that this will NOT populate the Wizard with the old data."), this);
    label3->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    m_open = flatButton(QStringLiteral("xpcmdOpen"), tr("Open"), this);
    m_cancel = flatButton(QStringLiteral("xpcmdCancel"), tr("Cancel"), this);
    connect(m_open, &xpcmdbutton::Click, this, &QDialog::accept);
    connect(m_cancel, &xpcmdbutton::Click, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_wizardData);
    layout->addWidget(
        explanation(QStringLiteral("Label1"),
                    tr("Select this option if you want to continue working with an earlier wizard "
                       "data. This will open the wizard with all the data that you were working "
                       "with."),
                    this));
    layout->addSpacing(10);
    layout->addWidget(m_htmlFile);
    layout->addWidget(
        explanation(QStringLiteral("Label2"),
                    tr("Select this option if you want to open any HTML file for editing."), this));
    layout->addWidget(label3);
    // The recent rows are added before the size is taken, so they count in the height.
    addRecentChoice(layout);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    // The dialog is as high as its layout needs at 420 wide, with the explanations wrapped. It is
    // then centred on the primary screen's free area; with no screen it stays where it is.
    constexpr int kWidth = 420;
    setFixedSize(kWidth, layout->totalHeightForWidth(kWidth));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The pages and projects opened last, each a click away; a double click opens it at once.
void frmLoadFile::addRecentChoice(QVBoxLayout* layout) {
    m_recentChoice = new QRadioButton(tr("Open one of the pages and projects opened last."), this);
    m_recentChoice->setObjectName(QStringLiteral("optRecent"));
    m_recentList = new QListWidget(this);
    m_recentList->setObjectName(QStringLiteral("lstRecent"));
    m_recentList->setAccessibleName(m_recentChoice->text().remove(u'&'));
    for (const UserSettings::Recent& entry : m_recent) {
        const bool page = entry.kind == UserSettings::Recent::Kind::Page;
        // A page reads as its file name with its folder after it, e.g. /web/index.html as
        // "index.html  (/web)". A project shows its name, and the tooltip gives the whole path or
        // name.
        auto* item = new QListWidgetItem(
            page ? tr("%1  (%2)")
                       .arg(QFileInfo(entry.name).fileName(),
                            QDir::toNativeSeparators(QFileInfo(entry.name).absolutePath()))
                 : tr("%1  (wizard project)").arg(entry.name),
            m_recentList);
        item->setToolTip(page ? QDir::toNativeSeparators(entry.name) : entry.name);
    }
    // Tall enough for RecentCount rows, each as high as the first row, plus 4.
    m_recentList->setFixedHeight(m_recentList->sizeHintForRow(0) * UserSettings::RecentCount + 4);
    // Picking a row checks the recent option, and a double click accepts with that row already
    // current.
    connect(m_recentList, &QListWidget::currentRowChanged, m_recentChoice,
            [this] { m_recentChoice->setChecked(true); });
    connect(m_recentList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addSpacing(10);
    layout->addWidget(m_recentChoice);
    layout->addWidget(m_recentList);
    // With no recent entries the option and its list are hidden, so only the other two options can
    // be checked.
    m_recentChoice->setVisible(!m_recent.isEmpty());
    m_recentList->setVisible(!m_recent.isEmpty());
}

void frmLoadFile::keyPressEvent(QKeyEvent* event) {
    // Return and Enter accept at once, with whichever option is checked.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return accept();
    QDialog::keyPressEvent(event);
}

bool frmLoadFile::wizardDataChosen() const {
    return m_wizardData->isChecked();
}

std::optional<UserSettings::Recent> frmLoadFile::recentChosen() const {
    const int row = m_recentList->currentRow();
    // Answers nothing unless the recent option is checked and a row in range is current; the row
    // is -1 when there is no current item.
    if (!m_recentChoice->isChecked() || row < 0 || row >= m_recent.size())
        return std::nullopt;
    return m_recent.at(row);
}

} // namespace kestrova
