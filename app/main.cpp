// Kestrova: builds, edits and uploads the one-page sales page of a software product.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kestrova"));
    window.showMaximized();
    return app.exec();
}
