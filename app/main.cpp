// Kestrova: builds, edits and uploads the one-page sales page of a software product.

#include "editor/frmmain.h"
#include "storage/datafolders.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The browser views share the window's graphics context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    kestrova::frmMain window(kestrova::DataFolders::ofUser());
    QApplication::setWindowIcon(window.windowIcon());
    window.show();
    return app.exec();
}
