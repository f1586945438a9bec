/*
 * Adapts the wizard window to the form-state interface and copies its state into a sales page
 * project.
 */
#include "wizard/wizardprojectform.h"

#include "generation/salespageproject.h"

namespace kestrova {

QList<FormWindow::Control> WizardProjectForm::controls() const {
    QList<Control> walk;
    // Text boxes come before lists, each group in ProjectLayout's order.
    for (const QString& name : ProjectLayout::textBoxes())
        walk.append({Kind::TextBox, name});
    for (const QString& name : ProjectLayout::lists())
        walk.append({Kind::ListView, name});
    return walk;
}

QString WizardProjectForm::text(const QString& name) const {
    // The digest has no control, so it is answered from the stored field; every other name goes to
    // the widget of that name.
    return name == ProjectLayout::generatedPageDigest() ? m_generatedPageDigest
                                                        : m_widgets.text(name);
}

void WizardProjectForm::setText(const QString& name, const QString& text) {
    if (name == ProjectLayout::generatedPageDigest())
        m_generatedPageDigest = text;
    else
        m_widgets.setText(name, text);
}

SalesPageProject ProjectFromWindow(const FormWindow& window) {
    SalesPageProject project;
    ProjectForm record(project);
    for (const FormWindow::Control& control : window.controls()) {
        // List views are copied as rows; every other control is copied as text.
        if (control.kind == FormWindow::Kind::ListView)
            record.setRows(control.name, window.rows(control.name));
        else
            record.setText(control.name, window.text(control.name));
    }
    return project;
}

} // namespace kestrova
