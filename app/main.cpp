// Kestrova: builds, edits and uploads the one-page sales page of a software product.

#include "app/editorwizard.h"
#include "app/enginesandbox.h"
#include "app/translations.h"
#include "editor/enginespelling.h"
#include "editor/frmmain.h"
#include "storage/datafolders.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char* argv[]) {
    // The browser views share the window's graphics context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    kestrova::InstallTranslations(app);
    kestrova::AllowEngineAsRoot();
    kestrova::UseShippedDictionaries();

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Makes the sales page of a software product and uploads it."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QCoreApplication::translate("main",
                                    "A page to edit, or a project (.ini) to open in the wizard."),
        QCoreApplication::translate("main", "[file]"));
    parser.process(app);

    const kestrova::DataFolders folders = kestrova::DataFolders::ofUser();
    kestrova::frmMain window(folders);
    kestrova::ConnectWizard(window, folders);
    QApplication::setWindowIcon(window.windowIcon());
    window.show();
    // Opened once the event loop runs: a project opens in the wizard, a dialog of its own.
    if (!parser.positionalArguments().isEmpty())
        QTimer::singleShot(0, &window, [&window, file = parser.positionalArguments().constFirst()] {
            window.openFile(file);
        });
    return app.exec();
}
