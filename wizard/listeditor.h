#pragma once

#include <functional>
#include <QIcon>
#include <QList>
#include <QObject>

class QTreeWidget;
class QWidget;

namespace kestrova {

class FormWindow;
class WizardDialogs;

// One of the wizard's list editors: entry boxes, a list with a column per box, Add and Remove.
// An entry is looked at again by clicking it; it is changed by removing it and adding it anew.
class ListEditor final : public QObject {
    Q_OBJECT
public:
    struct Field {
        QWidget* box;
        // What to say when this box is blank; given the first box's text as typed.
        std::function<QString(const QString& first)> blankMessage;
    };

    // `form` reads and writes the boxes by name, with line breaks as CR LF.
    ListEditor(QTreeWidget* list, QList<Field> fields, QIcon entryIcon, FormWindow& form,
               WizardDialogs& dialogs, QObject* parent = nullptr);

    // Appends the typed entry and empties the boxes; the first blank box gets its message and the
    // focus instead.
    void add();
    // Removes the selected entry and empties the boxes; without a selection nothing happens.
    void remove();
    // Copies the selected entry's columns into the boxes.
    void showSelected();

private:
    void clearFields();

    QTreeWidget* m_list;
    QList<Field> m_fields;
    QIcon m_entryIcon;
    FormWindow& m_form;
    WizardDialogs& m_dialogs;
};

} // namespace kestrova
