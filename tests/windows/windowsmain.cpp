// One application object for the checks of every window, speaking the system's language as the
// program does.

#include "app/translations.h"
#include "tests/support/secretservice.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // The user's settings go to a temporary folder: the tests never touch the real ones.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    // Nor the user's keyring: a password saved by the upload window stays in the settings.
    kestrova::test::WithoutSessionBus();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    kestrova::InstallTranslations(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
