#pragma once

#include <functional>
#include <optional>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kestrova {

class WizardDialogs;

// One of the wizard's list editors: entry boxes, a list with a column per box, Add, Update and
// Remove. The boxes show the entry chosen in the list, however it was chosen (a click, the arrow
// keys, the program); changing its text in the boxes offers Update, which puts the changed entry
// back in the place it was shown from. Every entry shows the list's icon, whether added here or
// loaded with a project.
class ListEditor final : public QObject {
    Q_OBJECT
public:
    struct Field {
        QWidget* box;
        // What to say when this box is blank; given the first box's text as typed.
        std::function<QString(const QString& first)> blankMessage;
    };

    ListEditor(QTreeWidget* list, QList<Field> fields, QIcon entryIcon, WizardDialogs& dialogs,
               QObject* parent = nullptr);

    // Appends the typed entry, empties the boxes and puts the focus in the first one again; the
    // first blank box gets its message and the focus instead.
    void add();
    // Replaces the entry the boxes were filled from by the typed one, as Add checks and leaves
    // the boxes.
    void update();
    // Removes the selected entry and empties the boxes; without a selection nothing happens.
    void remove();
    // Copies the selected entry's columns into the boxes.
    void showSelected();

signals:
    // Whether Update has something to do: the boxes were filled from an entry and differ from it.
    void canUpdateChanged(bool canUpdate);

private:
    // The typed entry, or nothing after telling the user which box is blank.
    std::optional<QStringList> typedEntry();
    void clearFields();
    void offerUpdate();
    void showIcons(int first, int last);

    // The entry the boxes were filled from; none once they are emptied or the entry is gone.
    QTreeWidgetItem* shownItem() const;

    QTreeWidget* m_list;
    QPersistentModelIndex m_shown;
    QList<Field> m_fields;
    QIcon m_entryIcon;
    WizardDialogs& m_dialogs;
};

} // namespace kestrova
