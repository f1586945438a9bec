// The upload window publishing to a git repository: the Branch box, shown for git addresses only.
#include "storage/datafolders.h"
#include "storage/passwordprotector.h"
#include "tests/support/gitrepository.h"
#include "tests/support/pagecheckanswer.h"
#include "tests/support/testfiles.h"
#include "tests/support/waitfor.h"
#include "uploadwindow/frmuploadinfo.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>

namespace kestrova {
namespace {

using test::TestFolder;
using Message = std::pair<QMessageBox::Icon, QString>;

TEST(GitWindow, TheBranchBoxShowsForGitAddressesAndNamesTheBranchPublished) {
    TestFolder home, keys, local;
    test::GitTestRepository repository;
    local.write("site/a.htm", "<p>a</p><img src=b.gif alt=\"\">");
    local.write("site/b.gif", "GIF89a");
    const QString list = local.write("site/a.htm.files",
                                     "::files of the page\r\n" + local.file("site/a.htm").toUtf8() +
                                         "\r\n" + local.file("site/b.gif").toUtf8() + "\r\n");
    FrmUploadInfo window(DataFolders(home.path()), PasswordProtector(keys.file("upload.key")));
    QList<Message> messages;
    window.setMessageSink([&messages](QMessageBox::Icon icon, const QString& text) {
        messages.append({icon, text});
    });
    window.show();
    const auto box = [&window](const char* name) {
        return window.findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    const struct {
        QString address;
        bool git;
    } addresses[] = {{"ftp.example.com", false},
                     {"ftp.example.com:2121", false},
                     {"[::1]", false},
                     {"fe80::1", false},
                     {"sftp://example.com", false},
                     {"https://example.com/", false},
                     {"git@github.com:me/site.git", true},
                     {"git@example.com:/srv/site.git", true},
                     {"https://codeberg.org/me/pages.git", true},
                     {repository.fileUrl(), true}};
    for (const auto& [address, git] : addresses) {
        box("txtServerName")->setText(address);
        EXPECT_EQ(box("txtBranch")->isVisible(), git) << address.toStdString();
    }

    window.AddFilesToList(list);
    box("txtBranch")->setText("pages");
    box("txtRemoteDir")->setText("docs");
    window.findChild<QPushButton*>("cmdUploadAll")->click();
    EXPECT_FALSE(test::UploadAnyway(window).isEmpty());
    EXPECT_TRUE(test::waitFor([&window] { return !window.isUploading(); }));
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, QStringLiteral("Upload Over")}}));
    EXPECT_EQ(repository.files("pages"),
              (QMap<QString, QByteArray>{{"docs/a.htm", "<p>a</p><img src=b.gif alt=\"\">"},
                                         {"docs/b.gif", "GIF89a"}}));
    EXPECT_EQ(repository.lastMessage("pages"), "Publish a.htm from Kestrova");
}

} // namespace
} // namespace kestrova
