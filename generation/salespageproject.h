#pragma once

#include "storage/formwindow.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrova {

// One product's sales material. Every field carries the name of the wizard control that edits it,
// which is also its key in the project file. Multi-line texts hold their line breaks as CR LF.
// A list row holds the entry's text, then its sub-items (question, answer; name, details;
// person, more information, testimonial).
struct SalesPageProject {
    // Step 1
    QString txtSoftwareName, txtOneLiner, txtKeywords, txtSupportURL, txtAffiliateURL,
        txtExplainIn30Secs, txtCopyRightInfo;
    // The web address of the site the page goes to, from which the page names itself and its
    // picture in full for search engines and social networks; may be empty.
    QString txtSiteAddress;
    // Step 2
    QString txtProblem, txtProlemSolution, txtBenefits, txtComparison;
    // Step 3
    QString txtProductImage, txtProductCaption;
    // Step 6
    QString txtDownloadURL, txtDownloadMessage, txtDownloadHelp, txtDownloadRequirements;
    // Step 8
    QString txtPurchaseURL, txtOrderNowIncentive, txtOrderLaterIncentive, txtMRP, txtSpecialPrice,
        txtOrderWithinHours;
    // Step 10
    QString txtGeneratedPage;
    // The list editors' entry fields (steps 4, 5 and 7)
    QString txtFAQQuestion, txtFAQAnswer, txtFeatureName, txtFeatureDetail, txtTestimonialName,
        txtTestimonialAdditionalInfo, txtTestimonial;
    // No box of the wizard: the SHA-256 of the page as it was last generated, so that generating
    // again can tell whether the page was edited since.
    QString GeneratedPageSHA256;
    // The template chosen on the wizard's step 9, by name; empty in project files from before it
    // was kept.
    QString cmbTemplates;
    // The language of the page, chosen on the wizard's step 1 by its code ("de"); empty in
    // project files from before it was kept, which read as English (PageLanguageCode).
    QString cmbPageLanguage;

    QList<QStringList> lvwFAQ, lvwFeatures, lvwTestimonial;
};

// The wizard's layout of the project, shared by the wizard window and the command-line companion
// so that both write the same project file.
namespace ProjectLayout {
// The text boxes, in the wizard's walk order, then the record of the generated page.
QStringList textBoxes();
// The lists, in the wizard's walk order (after every text box).
QStringList lists();
// A list's column headers, which are part of the project file's keys.
QStringList headers(const QString& list);
// The same headers in the language the program is shown in.
QStringList shownHeaders(const QString& list);
} // namespace ProjectLayout

// The project record seen as the wizard window, for the form-state file.
class ProjectForm final : public FormWindow {
public:
    explicit ProjectForm(SalesPageProject& project) : m_project(project) {}

    QList<Control> controls() const override;
    QString text(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;
    QStringList headers(const QString& name) const override;
    QList<Row> rows(const QString& name) const override;
    void setRows(const QString& name, const QList<Row>& rows) override;

private:
    SalesPageProject& m_project;
};

} // namespace kestrova
