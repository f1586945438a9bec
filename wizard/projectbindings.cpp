#include "wizard/projectbindings.h"

#include "generation/salespageproject.h"
#include "widgets/boxtext.h"

#include <QTreeWidget>

namespace kestrova {

void ProjectBindings::show(const SalesPageProject& project) const {
    for (const TextBinding& binding : m_texts) {
        // Emptied first, so that showing the same text again still counts as a change (the
        // product picture is loaded anew).
        SetBoxText(binding.box, QString());
        SetBoxText(binding.box, project.*(binding.field));
    }
    for (const ListBinding& binding : m_lists)
        SetTreeRows(binding.list, project.*(binding.field));
}

void ProjectBindings::read(SalesPageProject& project) const {
    for (const TextBinding& binding : m_texts)
        project.*(binding.field) = BoxText(binding.box);
    for (const ListBinding& binding : m_lists)
        project.*(binding.field) = TreeRows(binding.list);
}

QList<QWidget*> ProjectBindings::controls() const {
    QList<QWidget*> all;
    for (const TextBinding& binding : m_texts)
        all.append(binding.box);
    for (const ListBinding& binding : m_lists)
        all.append(binding.list);
    return all;
}

} // namespace kestrova
