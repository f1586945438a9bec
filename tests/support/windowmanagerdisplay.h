#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

namespace kestrova::test {

// An X server (Xvfb) on a display of its own with a screen of the given size, and the openbox
// window manager on it, for the life of a test program: windows tested there are placed, framed
// and maximised as on a desktop, which the offscreen platform only pretends. start() points
// DISPLAY at it; the program then makes its QApplication on the xcb platform. Header only: the
// test support library is built without Qt Widgets.
class WindowManagerDisplay final {
public:
    bool start(QSize screen, QString* whyNot);
    ~WindowManagerDisplay();

private:
    QProcess m_server;
    QProcess m_manager;
};

inline bool WindowManagerDisplay::start(QSize screen, QString* whyNot) {
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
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

inline WindowManagerDisplay::~WindowManagerDisplay() {
    for (QProcess* process : {&m_manager, &m_server}) {
        process->terminate();
        process->waitForFinished(5000);
    }
}

// The main() of a test program whose windows need such a display: runs its tests there, with the
// user's settings in a temporary folder; `prepare` readies the application first.
inline int RunTestsUnderWindowManager(int argc, char** argv, QSize screen,
                                      const std::function<void(QApplication&)>& prepare = {}) {
    ::testing::InitGoogleTest(&argc, argv);
    WindowManagerDisplay display;
    QString whyNot;
    if (!display.start(screen, &whyNot)) {
        ADD_FAILURE() << whyNot.toStdString() << ": run scripts/install-deps";
        return 1;
    }
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (prepare)
        prepare(app);
    return RUN_ALL_TESTS();
}

} // namespace kestrova::test
