// Started as root, as scripts that install packages start it, the program opens its window: the
// browser engine refuses to run as root with its sandbox on, so the program turns it off and says
// so in one line.

#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <unistd.h>

namespace kestrova {
namespace {

TEST(ProgramStart, AsRootTheWindowOpensWithTheEngineSandboxOff) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root meets the browser engine's refusal";
    // A program folder of its own, so that the program writes nothing beside the build's.
    const test::TestFolder program;
    program.makeFolder(QStringLiteral("templates"));
    program.makeFolder(QStringLiteral("sites"));
    const QString executable = program.file(QStringLiteral("kestrova"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESTROVA_PROGRAM), executable));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), program.file(QStringLiteral("config")));
    QProcess started;
    started.setProcessEnvironment(environment);
    started.start(executable);
    ASSERT_TRUE(started.waitForStarted(10000));

    // The window claims its recovery folder once its browser views stand; a refused engine ends
    // the program before that.
    const QDir recovery(program.file(QStringLiteral("recovery")));
    for (int waited = 0; waited < 60000 && started.state() == QProcess::Running; waited += 100) {
        if (!recovery.isEmpty())
            break;
        started.waitForFinished(100);
    }
    const bool running = started.state() == QProcess::Running;
    started.terminate();
    if (!started.waitForFinished(10000))
        started.kill();
    started.waitForFinished(10000);
    const QString errors = QString::fromLocal8Bit(started.readAllStandardError());

    EXPECT_TRUE(running) << errors.toStdString();
    EXPECT_FALSE(recovery.isEmpty());
    EXPECT_EQ(errors.count(QStringLiteral("kestrova: ")), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral(
        "kestrova: started as root, so the browser engine runs without its sandbox. Start "
        "Kestrova as an ordinary user to keep it.\n")))
        << errors.toStdString();
}

} // namespace
} // namespace kestrova

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
