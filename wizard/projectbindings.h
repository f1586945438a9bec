#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QTreeWidget;
class QWidget;

namespace kestrova {

struct SalesPageProject;

// The wizard's table of bindings: each box and list of the window and the field of the project
// that it edits. Showing a project puts every field in its control; reading one takes every
// control's value into its field, with line breaks as CR LF.
class ProjectBindings final {
public:
    using TextField = QString SalesPageProject::*;
    using ListField = QList<QStringList> SalesPageProject::*;

    // Binds a text box (one-line or multi-line) or a list, and returns it.
    template <typename Box> Box* bind(Box* box, TextField field) {
        m_texts.push_back({box, field});
        return box;
    }
    QTreeWidget* bind(QTreeWidget* list, ListField field) {
        m_lists.push_back({list, field});
        return list;
    }

    void show(const SalesPageProject& project) const;
    void read(SalesPageProject& project) const;
    // Every bound control, boxes first, in the order they were bound.
    QList<QWidget*> controls() const;

private:
    struct TextBinding {
        QWidget* box;
        TextField field;
    };
    struct ListBinding {
        QTreeWidget* list;
        ListField field;
    };
    std::vector<TextBinding> m_texts;
    std::vector<ListBinding> m_lists;
};

} // namespace kestrova
