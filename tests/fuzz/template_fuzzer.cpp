// Fills any bytes as a page template, from the sample project and from an empty one.

#include "generation/salespageproject.h"
#include "generation/templateengine.h"
#include "storage/formstate.h"
#include "tests/fuzz/fuzzsupport.h"

using namespace kestrova;
using fuzz::require;

namespace {

SalesPageProject sampleProject() {
    SalesPageProject project;
    ProjectForm form(project);
    const Result<Done> loaded =
        LoadFormState(DataFolders(fuzz::checkoutFolder()), QStringLiteral("Thimbleclock.ini"), form,
                      PasswordProtector(QString()));
    require(loaded.ok() && !project.lvwFAQ.isEmpty(), "the sample project loads");
    return project;
}

// Whether `part` can be had from `whole` by taking stretches out.
bool isSubsequence(const QByteArray& part, const QByteArray& whole) {
    qsizetype at = 0;
    for (const char c : part) {
        at = whole.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const SalesPageProject sample = sampleProject();
    const QByteArray templateText = fuzz::bytesOf(data, size);

    const QByteArray page = FillTemplateText(templateText, sample);
    if (!templateText.toLower().contains("<velloran"))
        require(page == templateText, "a template without marks comes back unchanged");
    if (fuzz::isValidUtf8(templateText))
        require(fuzz::isValidUtf8(page), "a page filled from valid UTF-8 is valid UTF-8");

    // Every field and list empty: each placeholder and block goes, and nothing comes in but the
    // page language, English ("en") even then. One pass taking out every "en" takes out each one
    // put in (whatever stands beside it), and leaves text only taken from the template.
    QByteArray bare = FillTemplateText(templateText, SalesPageProject{});
    require(isSubsequence(bare.replace("en", ""), templateText),
            "an empty project only takes text out");
    return 0;
}
