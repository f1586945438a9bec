#pragma once

#include <functional>
#include <optional>
#include <QIcon>
#include <QList>
#include <QObject>

class QTreeWidget;
class QWidget;

namespace kestrova {

class WizardDialogs;

// One of the wizard's list editors: entry boxes, a list with a column per box, Add, Update and
// Remove. An entry is looked at again by clicking it; changing its text in the boxes offers
// Update, which puts the changed entry back in its place. Every entry shows the list's icon,
// whether added here or loaded with a project.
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
    // Replaces the selected entry by the typed one, as Add checks and leaves the boxes.
    void update();
    // Removes the selected entry and empties the boxes; without a selection nothing happens.
    void remove();
    // Copies the selected entry's columns into the boxes.
    void showSelected();

signals:
    // Whether Update has something to do: an entry is selected and the boxes differ from it.
    void canUpdateChanged(bool canUpdate);

private:
    // The typed entry, or nothing after telling the user which box is blank.
    std::optional<QStringList> typedEntry();
    void clearFields();
    void offerUpdate();
    void showIcons(int first, int last);

    QTreeWidget* m_list;
    QList<Field> m_fields;
    QIcon m_entryIcon;
    WizardDialogs& m_dialogs;
};

} // namespace kestrova
