#include "app/checkcommand.h"

#include "app/clisupport.h"
#include "generation/pagecheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace kestrova::cli {

namespace {

const char* const kHelp = QT_TRANSLATE_NOOP("kestrova-cli", R"(Usage: kestrova-cli check PAGE

Checks a page on disk before it is published, and prints one line per finding:
"error: ..." for what breaks the page online (a local file it names that does not exist,
an address on this computer, a path out of the page's folder, a picture without an alt
text, no title), "warning: ..." for what weakens it (a link to a missing #fragment, no
description, a picture over 2,000 pixels wide or 500 KB, a page over 2 MB with its files,
an og:image that is not an absolute https:// address, a file the page uses that its
dependency list PAGE.files lacks).

Options:
  -h, --help   show this help

Exit status: 0 when there is no error (warnings allowed), 1 when there is at least one
error, 2 when the page cannot be checked.
)");

constexpr int kErrorsFound = 1;

} // namespace

int runCheck(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    parser.addOption(help);
    if (!parser.parse(arguments))
        return usageError(err, parser.errorText(), QStringLiteral("check"));
    if (parser.isSet(help)) {
        out << QCoreApplication::translate("kestrova-cli", kHelp);
        return kSuccess;
    }
    if (parser.positionalArguments().size() != 1)
        return usageError(
            err, QCoreApplication::translate("kestrova-cli", "give exactly one PAGE to check"),
            QStringLiteral("check"));

    const Result<QList<PageFinding>> findings =
        CheckPage(parser.positionalArguments().constFirst());
    if (!findings)
        return failure(err, findings.error());
    bool errors = false;
    for (const PageFinding& finding : *findings) {
        out << finding.line() << '\n';
        errors = errors || finding.severity == PageFinding::Severity::Error;
    }
    return errors ? kErrorsFound : kSuccess;
}

} // namespace kestrova::cli
