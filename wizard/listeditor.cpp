#include "wizard/listeditor.h"

#include "storage/formwindow.h"
#include "wizard/wizarddialogs.h"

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
        option->text = option->text.simplified();
    }
};

} // namespace

ListEditor::ListEditor(QTreeWidget* list, QList<Field> fields, QIcon entryIcon, FormWindow& form,
                       WizardDialogs& dialogs, QObject* parent)
    : QObject(parent), m_list(list), m_fields(std::move(fields)), m_entryIcon(std::move(entryIcon)),
      m_form(form), m_dialogs(dialogs) {
    m_list->setItemDelegate(new OneLineDelegate(m_list));
    connect(m_list, &QTreeWidget::itemClicked, this, &ListEditor::showSelected);
}

void ListEditor::add() {
    QStringList columns;
    for (const Field& field : m_fields)
        columns.append(m_form.text(field.box->objectName()));
    for (int i = 0; i < m_fields.size(); ++i) {
        if (columns[i].trimmed().isEmpty()) {
            m_dialogs.showNotice(m_fields[i].blankMessage(columns.first()));
            m_fields[i].box->setFocus();
            return;
        }
    }
    auto* entry = new QTreeWidgetItem(columns);
    entry->setIcon(0, m_entryIcon);
    m_list->addTopLevelItem(entry);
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
    for (int i = 0; i < m_fields.size(); ++i)
        m_form.setText(m_fields[i].box->objectName(), selected.first()->text(i));
}

void ListEditor::clearFields() {
    for (const Field& field : m_fields)
        m_form.setText(field.box->objectName(), QString());
}

} // namespace kestrova
