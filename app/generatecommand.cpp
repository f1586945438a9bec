/*
 * Implements generate. It parses the options and checks every name, file and folder before
 * anything is read. It then loads the project through ProjectStore and passes it, with the
 * template name and the absolute page path, to GenerateTemplateBasedPage. Each failing check ends
 * the command with status 2 and one message on standard error. Warnings from loading or generating
 * are printed there too but do not change the status. Only a completed generation prints the
 * written paths and the listed-file count on standard output.
 */
#include "app/generatecommand.h"

#include "app/clisupport.h"
#include "generation/pagegeneration.h"
#include "generation/projectstore.h"
#include "generation/salespageproject.h"
#include "storage/datafolders.h"
#include "storage/passwordprotector.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace kestrova::cli {

namespace {

const char* const kHelp = QT_TRANSLATE_NOOP(
    "kestrova-cli",
    R"(Usage: kestrova-cli generate --project NAME --template TEMPLATE --out PAGE [--home HOME]

Writes the sales page of a saved project, exactly as the wizard's Generate Page does:
the page PAGE, its dependency list PAGE.files, and beside the page the product picture
in web sizes (WebP for each screen, upright, without camera data) and copies of the
template's own files.

Options:
  --home HOME          the folder that holds sites/ and templates/ (default: the one
                       the program uses: beside kestrova-cli in a build,
                       ~/.local/share/Kestrova once installed)
  --project NAME       the project HOME/sites/NAME.ini, as saved by the wizard
  --template TEMPLATE  the template HOME/templates/TEMPLATE.htm
  --out PAGE           the page file to write; its folder must exist
  -h, --help           show this help

Exit status: 0 when the page and its list were written, 2 otherwise.
)");

} // namespace

int runGenerate(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("HOME"));
    const QCommandLineOption project(QStringLiteral("project"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption templ(QStringLiteral("template"), QString(),
                                   QStringLiteral("TEMPLATE"));
    const QCommandLineOption page(QStringLiteral("out"), QString(), QStringLiteral("PAGE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    parser.addOptions({home, project, templ, page, help});

    if (!parser.parse(arguments))
        return usageError(err, parser.errorText(), QStringLiteral("generate"));
    if (parser.isSet(help)) {
        out << QCoreApplication::translate("kestrova-cli", kHelp);
        return kSuccess;
    }
    // The command takes no positional arguments, and only the first stray one is named; for
    // example "generate shop" reports unexpected argument "shop".
    if (!parser.positionalArguments().isEmpty())
        return usageError(err,
                          QCoreApplication::translate("kestrova-cli", "unexpected argument \"%1\"")
                              .arg(parser.positionalArguments().first()),
                          QStringLiteral("generate"));
    // Checked in this order, so when none of the three is given the message names --project.
    for (const QCommandLineOption* required : {&project, &templ, &page})
        if (!parser.isSet(*required))
            return usageError(err,
                              QCoreApplication::translate("kestrova-cli", "--%1 is required")
                                  .arg(required->names().first()),
                              QStringLiteral("generate"));

    const QString projectName = parser.value(project);
    const QString templateName = parser.value(templ);
    // Both names are later joined to folder paths, so a name with a separator or ".." is refused
    // before any path is built from it.
    if (const Result<void> plain =
            checkPlainName(projectName, QStringLiteral("project"), QStringLiteral("sites"));
        !plain)
        return failure(err, plain.error());
    if (const Result<void> plain =
            checkPlainName(templateName, QStringLiteral("template"), QStringLiteral("templates"));
        !plain)
        return failure(err, plain.error());

    // A relative --home is made absolute against the current folder. Without --home, the program
    // folder of DataFolders::ofUser() is used.
    const DataFolders folders(parser.isSet(home) ? QFileInfo(parser.value(home)).absoluteFilePath()
                                                 : DataFolders::ofUser().programFolder());
    const QString projectFile = folders.dataFilePath(projectName + QStringLiteral(".ini"));
    // For example, --project shop is looked for as shop.ini. A folder of that name fails isFile
    // just as a missing file does, and gets the same message.
    if (!QFileInfo(projectFile).isFile())
        return failure(
            err, QCoreApplication::translate("kestrova-cli",
                                             "the project file %1 does not exist. Save the project "
                                             "from the wizard, or check --home and --project.")
                     .arg(QDir::toNativeSeparators(projectFile)));
    const QString templateFile = folders.templateFile(templateName);
    if (!QFileInfo(templateFile).isFile())
        return failure(err, QCoreApplication::translate(
                                "kestrova-cli", "the template file %1 does not exist. Check --home "
                                                "and --template.")
                                .arg(QDir::toNativeSeparators(templateFile)));
    // Made absolute here, so the generator and the final message both get the same full path,
    // whatever the current folder.
    const QString pagePath = QFileInfo(parser.value(page)).absoluteFilePath();
    const QString pageFolder = QFileInfo(pagePath).absolutePath();
    // Only the page's folder must exist; an existing page file at this path is not refused.
    if (!QFileInfo(pageFolder).isDir())
        return failure(err,
                       QCoreApplication::translate(
                           "kestrova-cli", "the folder %1 for the page does not exist. Create it, "
                                           "or choose another --out.")
                           .arg(QDir::toNativeSeparators(pageFolder)));

    SalesPageProject loaded;
    const ProjectStore store(folders, PasswordProtector(PasswordProtector::defaultKeyFile()));
    // A file that is no project at all would make an empty page.
    const Result<Done> read = store.load(projectName + QStringLiteral(".ini"), loaded);
    if (!read)
        return failure(err, read.error());
    // A non-empty notice is only a warning: generation still runs with what was loaded.
    if (!read->notice.isEmpty())
        err << "kestrova-cli: warning: " << read->notice << '\n';
    const Result<GeneratedPage> result =
        GenerateTemplateBasedPage(folders, loaded, templateName, pagePath);
    if (!result)
        return failure(err, result.error());
    if (!result->warning.isEmpty())
        err << "kestrova-cli: warning: " << result->warning << '\n';
    // The two-string arg fills %1 and %2, and the count then fills %3. Both paths are shown with
    // the platform's separators.
    out << QCoreApplication::translate("kestrova-cli",
                                       "Wrote %1 and its dependency list %2 (%3 files listed).\n")
               .arg(QDir::toNativeSeparators(pagePath), QDir::toNativeSeparators(result->listPath))
               .arg(result->fileCount);
    return kSuccess;
}

} // namespace kestrova::cli
