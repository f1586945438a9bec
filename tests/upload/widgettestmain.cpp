// The one application object that window tests need.

#include "tests/support/secretservice.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char* argv[]) {
    // The user's settings go to a temporary folder: the tests never touch the real ones.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    // Nor the user's keyring: the tests that need one start a keyring of their own.
    kestrova::test::WithoutSessionBus();
    // Off screen also when CTest lists the tests of a program that runs each on its own.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
