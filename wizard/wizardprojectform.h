#pragma once

#include "storage/formwindow.h"
#include "widgets/widgetformwindow.h"

namespace kestrova {

struct SalesPageProject;

// The wizard window seen as a project for the form-state file. It walks the controls in the
// project file's own order (every text box, then the testimonial, feature and question lists), so
// that the wizard writes the same file as any other writer of a project, and hands each read and
// write to the real control of that name. The generated page's SHA-256, which no box shows, it
// keeps itself.
class WizardProjectForm final : public FormWindow {
public:
    explicit WizardProjectForm(QWidget* wizard) : m_widgets(wizard) {}

    QList<Control> controls() const override;
    QString text(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;
    QStringList headers(const QString& name) const override { return m_widgets.headers(name); }
    QList<Row> rows(const QString& name) const override { return m_widgets.rows(name); }
    void setRows(const QString& name, const QList<Row>& rows) override {
        m_widgets.setRows(name, rows);
    }

private:
    WidgetFormWindow m_widgets;
    QString m_generatedPageDigest;
};

// The project the wizard shows at this moment, copied control by control.
SalesPageProject ProjectFromWindow(const FormWindow& window);

} // namespace kestrova
