// The editor's first start under a real window manager: an X server (Xvfb) and openbox, started
// here, with the window on them rather than offscreen, where maximising is only pretended.

#include "editor/frmmain.h"
#include "storage/passwordprotector.h"
#include "tests/support/editorwaits.h"
#include "tests/support/testfiles.h"
#include "tests/support/waitfor.h"
#include "wizard/frmwizard.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

namespace kestrova {
namespace {

TEST(MaximisedStart, TheFirstStartFillsTheScreenUnderAWindowManager) {
    test::TestFolder program;
    frmMain window(DataFolders(program.path()));
    window.show();
    // The window manager settles the window after it is mapped; a state it drops goes then.
    ASSERT_TRUE(test::waitFor([&] { return window.isMaximized(); }, 10000));
    test::waitFor([] { return false; }, 1500);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(window.frameGeometry().width(), window.screen()->availableGeometry().width());
}

// Closed maximised, the editor comes back maximised, not as a small window in a corner.
TEST(MaximisedStart, ClosedMaximisedItComesBackMaximised) {
    test::TestFolder program;
    {
        frmMain first(DataFolders(program.path()));
        first.show();
        ASSERT_TRUE(test::waitFor([&] { return first.isMaximized(); }, 10000));
        test::waitFor([] { return false; }, 500);
        ASSERT_TRUE(test::CloseWindow(first));
    }
    frmMain again(DataFolders(program.path()));
    again.show();
    ASSERT_TRUE(test::waitFor([&] { return again.isMaximized(); }, 10000));
    test::waitFor([] { return false; }, 1500);
    EXPECT_TRUE(again.isMaximized());
    EXPECT_EQ(again.frameGeometry().width(), again.screen()->availableGeometry().width());
}

// Sales copy is written in the wizard: its maximise button makes it fill the screen.
TEST(MaximisedStart, TheWizardMaximisesUnderAWindowManager) {
    test::TestFolder program;
    program.makeFolder(QStringLiteral("sites"));
    program.makeFolder(QStringLiteral("templates"));
    frmWizard wizard(DataFolders(program.path()),
                     PasswordProtector(program.file(QStringLiteral("key"))), nullptr);
    wizard.show();
    // Maximised as a user does it: once the window manager has the window on the screen.
    ASSERT_TRUE(test::waitFor([&] { return wizard.isActiveWindow(); }, 10000));
    wizard.setWindowState(wizard.windowState() | Qt::WindowMaximized);
    const QRect screen = wizard.screen()->availableGeometry();
    EXPECT_TRUE(test::waitFor(
        [&] { return wizard.isMaximized() && wizard.frameGeometry().width() == screen.width(); },
        10000));
    EXPECT_GT(wizard.findChild<QWidget*>(QStringLiteral("txtExplainIn30Secs"))->height(), 200);
}

// An X server on a display of its own and openbox on it, for the life of the test program.
class WindowManagerDisplay final {
public:
    bool start(QString* whyNot) {
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        if (!m_server.waitForStarted(10000) || !m_server.waitForReadyRead(10000)) {
            *whyNot = QStringLiteral("Xvfb cannot be started");
            return false;
        }
        const QByteArray display = ':' + m_server.readLine().trimmed();
        qputenv("DISPLAY", display);
        m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_manager.waitForStarted(10000)) {
            *whyNot = QStringLiteral("openbox cannot be started");
            return false;
        }
        // openbox announces itself on the root window once it manages windows, which on a busy
        // machine takes some seconds.
        for (int tries = 0; tries < 400; ++tries) {
            QProcess probe;
            probe.start(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            probe.waitForFinished(5000);
            if (probe.readAllStandardOutput().contains("window id"))
                return true;
            QThread::msleep(50);
        }
        *whyNot = QStringLiteral("openbox did not take over the display");
        return false;
    }
    ~WindowManagerDisplay() {
        for (QProcess* process : {&m_manager, &m_server}) {
            process->terminate();
            process->waitForFinished(5000);
        }
    }

private:
    QProcess m_server;
    QProcess m_manager;
};

} // namespace
} // namespace kestrova

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    kestrova::WindowManagerDisplay display;
    QString whyNot;
    if (!display.start(&whyNot)) {
        ADD_FAILURE() << whyNot.toStdString() << ": run scripts/install-deps";
        return 1;
    }
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
