// kestrova-cli: generates and uploads sales pages without a window, for scripts.

#include "app/checkcommand.h"
#include "app/clisupport.h"
#include "app/generatecommand.h"
#include "app/translations.h"
#include "app/uploadcommand.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Printed for "help", "--help" and "-h", and also when no command is given; only the last case is
// treated as an error.
const char* const kHelp = QT_TRANSLATE_NOOP("kestrova-cli", R"(Usage: kestrova-cli COMMAND [OPTIONS]

The command-line companion of Kestrova, for scripts.

Commands:
  generate   write a sales page from a saved project and a template
  check      check a page before it is published
  upload     send pages, files and folders to an FTP server
  help       show this help

Run 'kestrova-cli COMMAND --help' for the options of a command.
)");

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrova-cli"));
    // Translations are installed before any text below is translated, the help and the error
    // messages included.
    kestrova::InstallTranslations(app);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // A name in another encoding would silently become another name: refuse it instead.
    for (int i = 1; i < argc; ++i)
        if (const kestrova::Result<void> readable = kestrova::cli::checkEncoding(argv[i]);
            !readable)
            return kestrova::cli::failure(err, readable.error());

    // Read only after the loop above has checked every raw argument. That loop returns on the
    // first argument that is not UTF-8, so this list holds only arguments that decoded.
    QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.value(1);
    if (command.isEmpty() || command == u"help" || command == u"--help" || command == u"-h") {
        out << QCoreApplication::translate("kestrova-cli", kHelp);
        // With no command the help is printed and kFailure (2) is returned, so a script that
        // forgot the command does not pass. An explicit request for help returns kSuccess.
        return command.isEmpty() ? kestrova::cli::kFailure : kestrova::cli::kSuccess;
    }
    arguments.removeAt(1); // the parser of a command sees the program name, then its options
    if (command == u"generate")
        return kestrova::cli::runGenerate(arguments, out, err);
    if (command == u"check")
        return kestrova::cli::runCheck(arguments, out, err);
    if (command == u"upload")
        return kestrova::cli::runUpload(arguments, out, err);
    // Any other first argument, an option such as --version included, is reported as an unknown
    // command with status 2.
    return kestrova::cli::failure(
        err, QCoreApplication::translate("kestrova-cli",
                                         "unknown command \"%1\". Run 'kestrova-cli --help'.")
                 .arg(command));
}
