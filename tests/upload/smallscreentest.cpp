// The upload window on the smallest screen the program is made for, 1024 x 600, under a real window
// manager (Xvfb and openbox, started here): the window and its frame stay on the screen, and so do
// the buttons that start and stop an upload, before and after a preview fills the plan list. CTest
// runs it once in English and once in German, whose labels are wider.

#include "app/translations.h"
#include "storage/datafolders.h"
#include "storage/passwordprotector.h"
#include "tests/support/waitfor.h"
#include "tests/support/windowmanagerdisplay.h"
#include "tests/upload/uploadfixture.h"
#include "uploadwindow/frmuploadinfo.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace kestrova {
namespace {

const QSize kSmallScreen(1024, 600);

class UploadWindowOnASmallScreen : public testing::Test, protected test::UploadPlaces {
protected:
    UploadWindowOnASmallScreen() {
        writeSite();
        for (int i = 0; i < 40; ++i) // a plan longer than any list can show
            local.write(QStringLiteral("site/more/file%1.txt").arg(i), "more");
    }

    // The window manager places and frames a window after it is mapped: wait until it has.
    static void waitUntilSettled(const QWidget& window) {
        ASSERT_TRUE(test::waitFor(
            [&] { return window.isVisible() && window.frameGeometry() != window.geometry(); },
            10000));
        test::waitFor([] { return false; }, 700);
    }

    static void expectOnTheScreen(const FrmUploadInfo& window) {
        const QRect screen = window.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window.frameGeometry()))
            << "window " << Text(window.frameGeometry()) << " on " << Text(screen);
        for (const char* name : {"cmdPreview", "cmdUploadAll", "cmdCancel", "txtStatus"}) {
            const auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
            const QRect shown(control->mapToGlobal(QPoint(0, 0)), control->size());
            EXPECT_TRUE(screen.contains(shown)) << name << ' ' << Text(shown);
        }
    }

    static std::string Text(const QRect& rect) {
        return QStringLiteral("%1x%2+%3+%4")
            .arg(rect.width())
            .arg(rect.height())
            .arg(rect.x())
            .arg(rect.y())
            .toStdString();
    }

    test::TestFolder home;
};

TEST_F(UploadWindowOnASmallScreen, PreviewSharesTheSpaceAndTheButtonsStayOnTheScreen) {
    const std::unique_ptr<test::FtpTestServer> server = serveRoot(QStringLiteral("secret"));
    ASSERT_TRUE(server->isRunning());
    // The editor behind it, maximised as it starts.
    QMainWindow editor;
    editor.showMaximized();
    ASSERT_TRUE(test::waitFor([&] { return editor.isMaximized(); }, 10000));

    FrmUploadInfo window(DataFolders(home.path()), PasswordProtector(home.file("key")), &editor);
    window.setMessageSink([](QMessageBox::Icon, const QString&) {});
    for (const auto& [box, text] : {std::pair{"txtServerName", QStringLiteral("127.0.0.1")},
                                    {"txtServerPort", QString::number(server->port())},
                                    {"txtUserId", QStringLiteral("tester")},
                                    {"txtPassword", QStringLiteral("secret")},
                                    {"txtRemoteDir", QStringLiteral("www")}})
        window.findChild<QLineEdit*>(QString::fromLatin1(box))->setText(text);
    window.addFolderRow(local.file(QStringLiteral("site")));
    window.addFileRow(local.file(QStringLiteral("single.txt")));
    window.show();
    waitUntilSettled(window);
    expectOnTheScreen(window);
    const QSize before = window.size();

    window.findChild<QPushButton*>(QStringLiteral("cmdPreview"))->click();
    ASSERT_TRUE(test::waitFor([&] { return !window.isUploading(); }));
    const auto* plan = window.findChild<QTreeWidget*>(QStringLiteral("lstPlan"));
    ASSERT_TRUE(plan->isVisible());
    test::waitFor([] { return false; }, 700);
    EXPECT_EQ(window.size(), before) << "the plan takes its room from the queue";
    expectOnTheScreen(window);
    // Both lists keep a few rows in sight.
    const auto* queue = window.findChild<QTreeWidget*>(QStringLiteral("lstFiles"));
    for (const QTreeWidget* list : {queue, plan})
        EXPECT_GE(list->viewport()->height(), 3 * list->sizeHintForRow(0))
            << list->objectName().toStdString();
}

} // namespace
} // namespace kestrova

int main(int argc, char** argv) {
    return kestrova::test::RunTestsUnderWindowManager(argc, argv, kestrova::kSmallScreen,
                                                      kestrova::InstallTranslations);
}
