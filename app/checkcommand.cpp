/*
 * Runs the check subcommand. It parses the arguments, hands the single page path to CheckPage, and
 * turns the findings it returns into output lines and an exit status. Parser errors and a wrong
 * argument count end in usageError, and a page that cannot be checked ends in failure; both give
 * status 2. Otherwise each finding is printed in the order given, and the status is 1 when any
 * finding is an error, else 0.
 */
#include "app/checkcommand.h"

#include "app/clisupport.h"
#include "generation/pagecheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace kestrova::cli {

namespace {

const char* const kHelp = QT_TRANSLATE_NOOP("kestrova-cli", R"(Usage: kestrova-cli check PAGE

Checks a page on disk before it is published, and prints one line per finding:
"error: ..." for what breaks the page online (a local file it names that does not exist,
an address on this computer, a path out of the page's folder, also through a symbolic
link, a page that could be read only in part, a picture without an alt text, no title),
"warning: ..." for what weakens it (a file named from the server's root, which is not
uploaded with the page; a link to a missing #fragment, no description, a picture over
2,000 pixels wide or 500 KB, a page over 2 MB with its files, an og:image that is not an
absolute https:// address, a file the page uses that its dependency list PAGE.files
lacks). A page without findings gets one line that says so, with the number of local
files it names.

The files are those its elements name (pictures, srcset candidates, style sheets,
scripts, icons, objects, posters, backgrounds, SVG pictures, og:image and twitter:image),
those named by its style (url(), @import and image-set(), in style elements, style
attributes and every local style sheet, followed through their imports) and the icons of
its web app manifest.

Options:
  -h, --help   show this help

Exit status: 0 when there is no error (warnings allowed), 1 when there is at least one
error, 2 when the page cannot be checked.
)");

// Status for a page with at least one error finding. It differs from kSuccess (0) and kFailure
// (2), so a script can tell a page with problems from one that could not be checked.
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
    // Zero paths, or two or more, are refused; for example "check a.htm b.htm" stops here without
    // checking either page.
    if (parser.positionalArguments().size() != 1)
        return usageError(
            err, QCoreApplication::translate("kestrova-cli", "give exactly one PAGE to check"),
            QStringLiteral("check"));

    const QString page = parser.positionalArguments().constFirst();
    const Result<CheckedPage> checked = CheckPage(page);
    if (!checked)
        return failure(err, checked.error());
    bool errors = false;
    for (const PageFinding& finding : checked->findings) {
        out << finding.line() << '\n';
        // Warnings alone leave the flag false: one warning and one error give status 1, while two
        // warnings give 0.
        errors = errors || finding.severity == PageFinding::Severity::Error;
    }
    // A clean page says so, so that no one wonders whether the check ran.
    if (checked->findings.isEmpty()) {
        const QString name = QDir::toNativeSeparators(page);
        // A file count of exactly 1 picks the singular text; any other count, 0 included, picks
        // the plural.
        out << (checked->fileCount == 1
                    ? QCoreApplication::translate("kestrova-cli", "%1: no problems found; 1 file")
                          .arg(name)
                    : QCoreApplication::translate("kestrova-cli", "%1: no problems found; %2 files")
                          .arg(name)
                          .arg(checked->fileCount))
            << '\n';
    }
    return errors ? kErrorsFound : kSuccess;
}

} // namespace kestrova::cli
