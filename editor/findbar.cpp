/*
 * A find-and-replace bar that hands each search to a FindTarget and shows its answers, which
 * arrive through callbacks. Each search, replace, change of target and closing raises m_request. A
 * callback keeps the number it was issued with and a QPointer to the bar, and shows its result
 * only while the bar exists and no newer request has been made. The replace row appears only when
 * it was asked for and the target can replace, and the target is told when replacing starts or
 * stops. Typing or toggling an option searches from the caret; Enter and Shift+Enter step to the
 * next or the previous match, and Escape closes the bar.
 */
#include "editor/findbar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace kestrova {

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FindBar"));
    setAccessibleName(tr("Find"));

    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("txtFind"));
    m_find->setAccessibleName(tr("Find"));
    m_find->setPlaceholderText(tr("Find in the page"));
    m_find->setClearButtonEnabled(true);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblFindCount"));
    // Wide enough for the longest fixed label, plus 8 pixels, so the controls beside it do not
    // shift as the count changes.
    m_count->setMinimumWidth(fontMetrics().horizontalAdvance(tr("No matches")) + 8);
    const auto arrow = [this](const QString& name, Qt::ArrowType type, const QString& tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setArrowType(type);
        button->setAutoRaise(true);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        return button;
    };
    m_previous =
        arrow(QStringLiteral("cmdFindPrevious"), Qt::UpArrow, tr("Previous match (Shift+F3)"));
    m_next = arrow(QStringLiteral("cmdFindNext"), Qt::DownArrow, tr("Next match (F3)"));
    m_matchCase = new QCheckBox(tr("Match case"), this);
    m_matchCase->setObjectName(QStringLiteral("chkMatchCase"));
    m_wholeWord = new QCheckBox(tr("Whole words"), this);
    m_wholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    auto* closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("cmdCloseFind"));
    closeButton->setText(QStringLiteral("\u2715"));
    closeButton->setAutoRaise(true);
    closeButton->setToolTip(tr("Close (Esc)"));
    closeButton->setAccessibleName(tr("Close the find bar"));

    m_replaceRow = new QWidget(this);
    // Parented to the bar rather than to the row because it sits in grid column 0 under the find
    // box; that is why showReplaceRow shows and hides it apart from the row.
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("txtReplace"));
    m_replace->setAccessibleName(tr("Replace with"));
    m_replace->setPlaceholderText(tr("Replace with"));
    m_replaceOne = new QPushButton(tr("&Replace"), m_replaceRow);
    m_replaceOne->setObjectName(QStringLiteral("cmdReplace"));
    m_replaceAll = new QPushButton(tr("Replace &All"), m_replaceRow);
    m_replaceAll->setObjectName(QStringLiteral("cmdReplaceAll"));

    // The replace box stands under the find box, as wide, with its buttons beside it.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 1);
    grid->addWidget(m_find, 0, 0);
    int column = 1;
    // The six controls take columns 1 to 6, which leaves column at 7, so the replace buttons span
    // the 6 columns under them.
    for (QWidget* control : std::initializer_list<QWidget*>{m_count, m_previous, m_next,
                                                            m_matchCase, m_wholeWord, closeButton})
        grid->addWidget(control, 0, column++);
    grid->addWidget(m_replace, 1, 0);
    auto* replaceButtons = new QHBoxLayout(m_replaceRow);
    replaceButtons->setContentsMargins(0, 0, 0, 0);
    replaceButtons->addWidget(m_replaceOne);
    replaceButtons->addWidget(m_replaceAll);
    replaceButtons->addStretch();
    grid->addWidget(m_replaceRow, 1, 1, 1, column - 1);
    // Both stay hidden until open(true) runs with a target that can replace.
    m_replaceRow->hide();
    m_replace->hide();

    m_find->installEventFilter(this);
    connect(m_find, &QLineEdit::textChanged, this, [this] { search(FindStep::FromCaret); });
    connect(m_find, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(m_replace, &QLineEdit::returnPressed, this, &FindBar::replaceOne);
    connect(m_previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(m_next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(m_matchCase, &QCheckBox::toggled, this, [this] { search(FindStep::FromCaret); });
    connect(m_wholeWord, &QCheckBox::toggled, this, [this] { search(FindStep::FromCaret); });
    connect(closeButton, &QToolButton::clicked, this, &FindBar::close);
    connect(m_replaceOne, &QPushButton::clicked, this, &FindBar::replaceOne);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindBar::replaceAll);
    // The bar starts hidden, and search does nothing while it is hidden.
    hide();
}

void FindBar::setTarget(FindTarget* target) {
    // Only a different target is told to end its find; setting the same one again keeps its marks.
    if (m_target && m_target != target)
        m_target->endFind();
    m_target = target;
    // Raising the number drops any answers still due from the old target.
    ++m_request;
    // The new target may not allow replacing, so the row is checked again against it.
    showReplaceRow(m_replaceWanted);
    if (isVisible())
        search(FindStep::FromCaret);
}

void FindBar::open(bool replace) {
    // A view finds differently while replacing: a change of row searches again.
    const bool again = !isVisible() || replace != m_replaceWanted;
    m_replaceWanted = replace;
    showReplaceRow(replace);
    show();
    m_find->setFocus(Qt::ShortcutFocusReason);
    m_find->selectAll();
    if (again)
        search(FindStep::FromCaret);
}

void FindBar::showReplaceRow(bool shown) {
    // The row shows only when it was asked for and the target can replace.
    const bool visible = shown && m_target && m_target->canReplace();
    m_replaceRow->setVisible(visible);
    m_replace->setVisible(visible);
    // A target that cannot replace is never told to start or stop replacing.
    if (m_target && m_target->canReplace())
        m_target->setReplacing(visible);
}

void FindBar::findNext() {
    search(FindStep::Next);
}

void FindBar::findPrevious() {
    search(FindStep::Previous);
}

SearchQuery FindBar::query() const {
    return {m_find->text(), m_matchCase->isChecked(), m_wholeWord->isChecked()};
}

QString FindBar::countText() const {
    return m_count->text();
}

void FindBar::search(FindStep step) {
    if (!m_target || !isVisible())
        return;
    // The answer can come after later requests; only the newest one is shown.
    const int request = ++m_request;
    const QPointer<FindBar> alive(this);
    m_target->find(query(), step, [this, alive, request](const FindResult& result) {
        // The QPointer check covers a bar destroyed before the answer came.
        if (alive && current(request))
            showResult(result);
    });
}

void FindBar::showResult(const FindResult& result) {
    if (m_find->text().isEmpty())
        m_count->clear();
    else if (result.count == 0)
        m_count->setText(tr("No matches"));
    else
        m_count->setText(tr("%1 of %2").arg(result.current).arg(result.count));
    // With no matches there is nothing to replace, so both buttons are disabled.
    m_replaceOne->setEnabled(result.count > 0);
    m_replaceAll->setEnabled(result.count > 0);
}

void FindBar::replaceOne() {
    // An empty search text would match nothing useful, so nothing is sent.
    if (!m_target || !m_target->canReplace() || m_find->text().isEmpty())
        return;
    const int request = ++m_request;
    const QPointer<FindBar> alive(this);
    m_target->replace(query(), m_replace->text(), [this, alive, request](const FindResult& result) {
        if (alive && current(request))
            showResult(result);
    });
}

void FindBar::replaceAll() {
    if (!m_target || !m_target->canReplace() || m_find->text().isEmpty())
        return;
    const int request = ++m_request;
    const QPointer<FindBar> alive(this);
    m_target->replaceAll(query(), m_replace->text(), [this, alive, request](int replaced) {
        if (!alive)
            return;
        // Emitted even when a newer request has been made, because the replacements were already
        // done; only the search again waits on the request still being current.
        emit replacedAll(replaced);
        if (current(request))
            search(FindStep::FromCaret);
    });
}

void FindBar::close() {
    // Raised first so that answers still pending do not write to a hidden bar.
    ++m_request;
    m_replaceWanted = false;
    // Turns replacing off in the target before its find ends.
    showReplaceRow(false);
    if (m_target)
        m_target->endFind();
    hide();
    emit closed();
}

// Escape closes the bar wherever the keyboard is in it.
void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        return close();
    QWidget::keyPressEvent(event);
}

// Shift+Enter in the find box goes to the match before, where Enter goes to the next one.
bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_find && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ShiftModifier)) {
            findPrevious();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrova
