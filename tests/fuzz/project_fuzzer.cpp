// Loads any bytes as a project file, as the wizard and kestrova-cli do, and fills every shipped
// template from it.

#include "generation/salespageproject.h"
#include "generation/siteaddress.h"
#include "generation/templateengine.h"
#include "storage/formstate.h"
#include "storage/inistore.h"
#include "tests/fuzz/fuzzsupport.h"

#include <array>
#include <QDir>
#include <QJsonDocument>
#include <tuple>

using namespace kestrova;
using fuzz::require;

namespace {

const std::array<QByteArray, 8> kBlockNames{
    "VELLORAN_DATA_TESTIMONIAL_1", "VELLORAN_DATA_TESTIMONIAL_2", "VELLORAN_DATA_IMAGE",
    "VELLORAN_DATA_FAQ",           "VELLORAN_DATA_FEATURES",      "VELLORAN_DATA_TRY",
    "VELLORAN_DATA_NOT_CONVINCED", "VELLORAN_DATA_ORDER_NOW"};

QList<QByteArray> shippedTemplates() {
    const QDir folder(fuzz::checkoutFolder() + QStringLiteral("/templates"));
    QList<QByteArray> templates;
    for (const QString& name : folder.entryList({QStringLiteral("*.htm")}, QDir::Files))
        templates.append(ReadTextFile(folder.filePath(name)));
    require(!templates.isEmpty(), "the shipped templates are found");
    return templates;
}

// A user's text that no later step of the filling can touch: it holds no mark of its own.
bool plain(const QString& text) {
    return !text.contains(u'<') && !text.contains(u'>');
}

QByteArray withBreaks(const QString& text) {
    return text.toUtf8().replace("\r\n", "<BR>");
}

// Every plain entry of a list shows in the page, in every slot it may go to.
void requireEntriesShown(const QByteArray& page, const QList<QStringList>& entries,
                         const QList<int>& withBreaksColumns, const char* property) {
    for (const QStringList& entry : entries)
        for (qsizetype column = 0; column < entry.size(); ++column)
            if (plain(entry[column]))
                require(page.contains(withBreaksColumns.contains(column) ? withBreaks(entry[column])
                                                                         : entry[column].toUtf8()),
                        property);
}

// The text of the page's JSON-LD script, up to the first end of a script.
QByteArray jsonLdOf(const QByteArray& page) {
    const QByteArray start = "<script type=\"application/ld+json\">";
    const qsizetype from = page.indexOf(start);
    const qsizetype to = page.indexOf("</script", from);
    return from < 0 || to < 0 ? QByteArray()
                              : page.mid(from + start.size(), to - from - start.size());
}

void checkPage(const QByteArray& templateText, const QByteArray& page,
               const SalesPageProject& project) {
    require(fuzz::isValidUtf8(page), "a page filled from a shipped template is valid UTF-8");
    for (const QByteArray& name : kBlockNames)
        for (const QByteArray& marker : {'<' + name + '>', "</" + name + '>'})
            require(fuzz::countIgnoringCase(page, marker) >=
                        fuzz::countIgnoringCase(templateText, marker),
                    "every block marker of the template stays in the page");
    if (plain(project.txtSoftwareName))
        require(page.contains(project.txtSoftwareName.toUtf8()), "the product's name shows");
    requireEntriesShown(page, project.lvwFAQ, {0, 1}, "every question and answer shows");
    requireEntriesShown(page, project.lvwFeatures, {0, 1}, "every feature shows");
    requireEntriesShown(page, project.lvwTestimonial, {2}, "every testimonial shows");
    if (const Result<std::optional<QUrl>> site = ReadSiteAddress(project.txtSiteAddress);
        site && *site)
        require(QJsonDocument::fromJson(jsonLdOf(page)).isObject(),
                "a page named in its site tells search engines of the product in valid JSON");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFolder scratch;
    static const QList<QByteArray> templates = shippedTemplates();
    scratch.write(QStringLiteral("fuzz.ini"), fuzz::bytesOf(data, size));

    SalesPageProject project;
    ProjectForm form(project);
    // Whatever the load makes of the input is filled in; what it could not load is no matter here.
    std::ignore =
        LoadFormState(scratch.folders(), QStringLiteral("fuzz.ini"), form, scratch.protector());
    for (const QByteArray& templateText : templates) {
        bool tooLarge = false;
        const QByteArray page = FillTemplateText(templateText, project, QString(), &tooLarge);
        if (tooLarge)
            require(page.isEmpty(), "a page too large to make is not made");
        else
            checkPage(templateText, page, project);
    }
    return 0;
}
