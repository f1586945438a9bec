#include <gtest/gtest.h>
#include <QCoreApplication>

// The FTP class lets the application's events run while it waits, so the tests run inside one.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
