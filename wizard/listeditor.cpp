/*
 * Runs one list editor of the wizard: the constructor wires the list's selection, clicks and
 * inserted rows and every one-line or multi-line box to private handlers. Choosing an entry fills
 * the boxes and records it in m_shown; each edit of a box compares the boxes with that entry and
 * emits canUpdateChanged. Add and Update both check the boxes through typedEntry, and every
 * successful add, update or remove ends in clearFields, which forgets the shown entry.
 */
#include "wizard/listeditor.h"

#include "widgets/boxtext.h"
#include "wizard/wizarddialogs.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace kestrova {

namespace {

// Shows an entry of several lines on one line, so every row of the list is one line high.
class OneLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // simplified() turns every run of whitespace, line breaks included, into one space, so
        // "Fast\r\nand light" draws as "Fast and light"; the item's own text keeps its line
        // breaks.
        option->text = option->text.simplified();
    }
};

} // namespace

ListEditor::ListEditor(QTreeWidget* list, QList<Field> fields, QIcon entryIcon,
                       WizardDialogs& dialogs, QObject* parent)
    : QObject(parent), m_list(list), m_fields(std::move(fields)), m_entryIcon(std::move(entryIcon)),
      m_dialogs(dialogs) {
    m_list->setItemDelegate(new OneLineDelegate(m_list));
    // A click on the entry already chosen shows it again, as it is in the list.
    connect(m_list, &QTreeWidget::itemClicked, this, &ListEditor::showSelected);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ListEditor::showSelected);
    // Fires for rows added here and for rows a loaded project puts in, so both get the icon.
    connect(m_list->model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { showIcons(first, last); });
    for (const Field& field : m_fields) {
        if (auto* line = qobject_cast<QLineEdit*>(field.box))
            connect(line, &QLineEdit::textChanged, this, &ListEditor::offerUpdate);
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(field.box))
            connect(multi, &QPlainTextEdit::textChanged, this, &ListEditor::offerUpdate);
    }
}

std::optional<QStringList> ListEditor::typedEntry() {
    QStringList columns;
    for (const Field& field : m_fields)
        columns.append(BoxText(field.box));
    // All boxes are read first so that the message for a later blank box can still name the first
    // box's text; whitespace alone counts as blank, but the entry keeps its text untrimmed.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (columns[i].trimmed().isEmpty()) {
            m_dialogs.showNotice(m_fields[i].blankMessage(columns.first()));
            m_fields[i].box->setFocus();
            return std::nullopt;
        }
    }
    return columns;
}

void ListEditor::add() {
    const std::optional<QStringList> columns = typedEntry();
    if (!columns)
        return;
    m_list->addTopLevelItem(new QTreeWidgetItem(*columns));
    clearFields();
}

void ListEditor::update() {
    // The entry is found again through a persistent index, so the update goes to the row the boxes
    // were filled from even after other rows moved, and does nothing once that row is gone.
    QTreeWidgetItem* shown = shownItem();
    if (!shown)
        return;
    const std::optional<QStringList> columns = typedEntry();
    if (!columns)
        return;
    for (int i = 0; i < columns->size(); ++i)
        shown->setText(i, columns->at(i));
    m_list->clearSelection();
    clearFields();
}

void ListEditor::remove() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    delete selected.first();
    clearFields();
}

void ListEditor::showSelected() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    // Set before the boxes are filled, so their textChanged calls already compare against this
    // entry.
    m_shown = m_list->indexFromItem(selected.first());
    for (int i = 0; i < m_fields.size(); ++i)
        SetBoxText(m_fields[i].box, selected.first()->text(i));
    // The calls made while filling compared half-filled boxes and may have emitted true; this last
    // one, with every box filled, emits false.
    offerUpdate();
}

QTreeWidgetItem* ListEditor::shownItem() const {
    return m_shown.isValid() ? m_list->itemFromIndex(m_shown) : nullptr;
}

// The boxes are ready for the next entry, the first one first.
void ListEditor::clearFields() {
    // Reset before the boxes are emptied, so the textChanged calls that emptying makes find no
    // shown entry and emit false. The fields list must not be empty.
    m_shown = QPersistentModelIndex();
    for (const Field& field : m_fields)
        SetBoxText(field.box, QString());
    m_fields.first().box->setFocus();
}

void ListEditor::offerUpdate() {
    const QTreeWidgetItem* shown = shownItem();
    bool differs = false;
    for (int i = 0; shown && i < m_fields.size(); ++i)
        differs = differs || BoxText(m_fields[i].box) != shown->text(i);
    emit canUpdateChanged(differs);
}

void ListEditor::showIcons(int first, int last) {
    // Only top-level rows without an icon get one, so an icon set elsewhere stays.
    for (int row = first; row <= last; ++row)
        if (QTreeWidgetItem* item = m_list->topLevelItem(row); item && item->icon(0).isNull())
            item->setIcon(0, m_entryIcon);
}

} // namespace kestrova
