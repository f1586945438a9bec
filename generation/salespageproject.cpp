/*
 * Maps SalesPageProject members to the wizard's control names through two static tables of
 * pointers-to-member: one for text boxes, one for list views with their column headers.
 * ProjectLayout reads names and headers out of these tables. ProjectForm uses the same tables to
 * get and set fields by name, so form-state code can walk controls() and move each value without
 * knowing the struct. Table order is the order controls() reports, all text boxes before all
 * lists.
 */
#include "generation/salespageproject.h"

#include <array>
#include <QCoreApplication>
#include <utility>
#include <vector>

namespace kestrova {

namespace {

using TextField = QString SalesPageProject::*;
using ListField = QList<QStringList> SalesPageProject::*;

// Pairs the member's own spelling, as a string, with a pointer to that member, so each key always
// matches its field, including the misspelt txtProlemSolution.
#define KESTROVA_FIELD(name)                                                                       \
    std::pair {                                                                                    \
        QStringLiteral(#name), &SalesPageProject::name                                             \
    }

// Walk order: the steps' text boxes, then the list editors' entry boxes, then the generated page's
// record, the template and the page's language (last, so older project files keep their order),
// then the lists.
const std::array<std::pair<QString, TextField>, 35>& textFields() {
    // Function-local static, built on first use and shared by every lookup; the array's declared
    // size of 35 matches the entries listed.
    static const std::array<std::pair<QString, TextField>, 35> fields{
        KESTROVA_FIELD(txtSoftwareName),
        KESTROVA_FIELD(txtOneLiner),
        KESTROVA_FIELD(txtKeywords),
        KESTROVA_FIELD(txtSupportURL),
        KESTROVA_FIELD(txtAffiliateURL),
        KESTROVA_FIELD(txtSiteAddress),
        KESTROVA_FIELD(txtExplainIn30Secs),
        KESTROVA_FIELD(txtCopyRightInfo),
        KESTROVA_FIELD(txtProblem),
        KESTROVA_FIELD(txtProlemSolution),
        KESTROVA_FIELD(txtBenefits),
        KESTROVA_FIELD(txtComparison),
        KESTROVA_FIELD(txtProductImage),
        KESTROVA_FIELD(txtProductCaption),
        KESTROVA_FIELD(txtDownloadURL),
        KESTROVA_FIELD(txtDownloadMessage),
        KESTROVA_FIELD(txtDownloadHelp),
        KESTROVA_FIELD(txtDownloadRequirements),
        KESTROVA_FIELD(txtPurchaseURL),
        KESTROVA_FIELD(txtOrderNowIncentive),
        KESTROVA_FIELD(txtOrderLaterIncentive),
        KESTROVA_FIELD(txtMRP),
        KESTROVA_FIELD(txtSpecialPrice),
        KESTROVA_FIELD(txtOrderWithinHours),
        KESTROVA_FIELD(txtGeneratedPage),
        KESTROVA_FIELD(txtFAQQuestion),
        KESTROVA_FIELD(txtFAQAnswer),
        KESTROVA_FIELD(txtFeatureName),
        KESTROVA_FIELD(txtFeatureDetail),
        KESTROVA_FIELD(txtTestimonialName),
        KESTROVA_FIELD(txtTestimonialAdditionalInfo),
        KESTROVA_FIELD(txtTestimonial),
        KESTROVA_FIELD(GeneratedPageSHA256),
        KESTROVA_FIELD(cmbTemplates),
        KESTROVA_FIELD(cmbPageLanguage),
    };
    return fields;
}

// The column headers are the project file's keys, in English; the wizard shows them translated.
const char* const kHeaderContext = "kestrova::ProjectLayout";

// One list editor: its control name, the member it fills, and its headers kept as untranslated
// source text so that the file's keys stay in English.
struct ListLayout {
    QString name;
    ListField field;
    std::vector<const char*> headers;
};

// Order here is the order lists() and controls() give: testimonials, then features, then FAQ.
const std::array<ListLayout, 3>& listFields() {
    static const std::array<ListLayout, 3> lists{
        ListLayout{QStringLiteral("lvwTestimonial"),
                   &SalesPageProject::lvwTestimonial,
                   {QT_TRANSLATE_NOOP("kestrova::ProjectLayout", "Testimonial From "),
                    QT_TRANSLATE_NOOP("kestrova::ProjectLayout", "More Info"),
                    QT_TRANSLATE_NOOP("kestrova::ProjectLayout", "Testimonial")}},
        ListLayout{QStringLiteral("lvwFeatures"),
                   &SalesPageProject::lvwFeatures,
                   {QT_TRANSLATE_NOOP("kestrova::ProjectLayout", "Name of the Feature"),
                    QT_TRANSLATE_NOOP("kestrova::ProjectLayout", "Details")}},
        ListLayout{QStringLiteral("lvwFAQ"),
                   &SalesPageProject::lvwFAQ,
                   {QT_TRANSLATE_NOOP("kestrova::ProjectLayout", "Frequently Asked Question"),
                    QT_TRANSLATE_NOOP("kestrova::ProjectLayout", "Response")}},
    };
    return lists;
}

#undef KESTROVA_FIELD

// Linear search by exact, case-sensitive name. Null means no such text box, so text reads it as an
// empty string and setText writes nowhere.
TextField textField(const QString& name) {
    for (const auto& [fieldName, field] : textFields())
        if (fieldName == name)
            return field;
    return nullptr;
}

// The pointer points into the static array, so it stays valid for as long as the program runs.
const ListLayout* listLayout(const QString& name) {
    for (const ListLayout& list : listFields())
        if (list.name == name)
            return &list;
    return nullptr;
}

} // namespace

QStringList ProjectLayout::textBoxes() {
    QStringList names;
    for (const auto& field : textFields())
        names.append(field.first);
    return names;
}

QStringList ProjectLayout::lists() {
    QStringList names;
    for (const ListLayout& list : listFields())
        names.append(list.name);
    return names;
}

// Returns the stored English keys, while shownHeaders passes the same texts through the translator
// under kHeaderContext; an unknown list gives an empty list from both.
QStringList ProjectLayout::headers(const QString& list) {
    QStringList headers;
    if (const ListLayout* layout = listLayout(list))
        for (const char* header : layout->headers)
            headers.append(QString::fromLatin1(header));
    return headers;
}

QStringList ProjectLayout::shownHeaders(const QString& list) {
    QStringList headers;
    if (const ListLayout* layout = listLayout(list))
        for (const char* header : layout->headers)
            headers.append(QCoreApplication::translate(kHeaderContext, header));
    return headers;
}

// Text boxes first, then lists, each in table order; this is the whole order in which the form's
// controls are reported.
QList<FormWindow::Control> ProjectForm::controls() const {
    QList<Control> controls;
    for (const QString& name : ProjectLayout::textBoxes())
        controls.append({Kind::TextBox, name});
    for (const QString& name : ProjectLayout::lists())
        controls.append({Kind::ListView, name});
    return controls;
}

QString ProjectForm::text(const QString& name) const {
    const TextField field = textField(name);
    return field ? m_project.*field : QString();
}

void ProjectForm::setText(const QString& name, const QString& text) {
    if (const TextField field = textField(name))
        m_project.*field = text;
}

QStringList ProjectForm::headers(const QString& name) const {
    return ProjectLayout::headers(name);
}

// An unknown list name gives no rows rather than a failure.
QList<FormWindow::Row> ProjectForm::rows(const QString& name) const {
    const ListLayout* layout = listLayout(name);
    return layout ? m_project.*(layout->field) : QList<Row>();
}

// Replaces the whole list at once; rows given for an unknown name are dropped.
void ProjectForm::setRows(const QString& name, const QList<Row>& rows) {
    if (const ListLayout* layout = listLayout(name))
        m_project.*(layout->field) = rows;
}

} // namespace kestrova
