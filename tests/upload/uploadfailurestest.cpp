/*
 * Checks how UploadFailures turns the text reports of the upload engine into short reasons for the
 * user and a details text. Each parameterised case builds one report with Report and Sent and adds
 * it to an UploadFailures made for a remote folder. It then compares reasons() with the expected
 * sentence, and details() with the report itself, its CRLF line ends turned into LF. The last test
 * adds thirteen reports with one reply code in two folders and checks how reasons group their
 * files while details keeps every report.
 */
#include "uploadwindow/uploadfailures.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

// A report as the upload engine writes one.
QString Report(const QString& message, const char* procedure, const QString& file = {},
               const QString& description = {}) {
    // Lines are joined by CRLF, with a blank line before Error Source. The Description and File
    // lines are appended only when given, so a case without a file checks the wording used when no
    // server path is known.
    QString report = "Error Msg: " + message + "\r\nProcedure: " + QString::fromLatin1(procedure) +
                     "\r\n\r\nError Source: FTP Class";
    if (!description.isEmpty())
        report += "\r\nDescription: " + description;
    if (!file.isEmpty())
        report += "\r\nFile: " + file;
    return report;
}

QString Sent(const QString& serverPath) {
    // Builds the File line's value: a local path under /home/me/site/ ending in the last segment
    // of serverPath, then " to " and the server path, so "/www/img/a.gif" gives
    // "/home/me/site/a.gif to /www/img/a.gif".
    return "/home/me/site/" + serverPath.section(u'/', -1) + " to " + serverPath;
}

// name becomes the test's name suffix, remoteFolder goes to the UploadFailures constructor, and
// reasons is the whole expected reasons() text.
struct ReasonCase {
    const char* name;
    QString report;
    QString remoteFolder;
    QString reasons;
};

class PlainReason : public testing::TestWithParam<ReasonCase> {};

TEST_P(PlainReason, SaysWhatWentWrongAndWhatToDoWithoutContradictingTheReport) {
    UploadFailures failures(GetParam().remoteFolder);
    failures.add(GetParam().report);
    EXPECT_EQ(failures.reasons(), GetParam().reasons);
    // The copy is needed because replace changes the string it is called on, and GetParam() gives
    // a const case.
    EXPECT_EQ(failures.details(), QString(GetParam().report).replace("\r\n", "\n"));
}

// The cases fill %1 with the folder of the refused file's server path, or "/" for a file in the
// root. When the report has no File line and the remote folder is empty, they fill it with a
// phrase naming the login's starting folder.
const QString kRefused =
    QStringLiteral("The server refused to write into %1: check that this login may write there.");

// The cases cover replies 553, 550, 452, 451, 421, 502, 530 and 554 under the procedures FTPPut,
// FTPLogin, FTPDelete and FTPChangeRemoteFolder. A message with no reply code is shown as it
// stands, and a Description line takes the place of the message. FolderNotOpened names the remote
// folder without a leading slash.
INSTANTIATE_TEST_SUITE_P(
    Reports, PlainReason,
    testing::Values(
        ReasonCase{"WriteRefused",
                   Report("553 Could not create file.", "FTPPut", Sent("/www/index.htm")), "www",
                   kRefused.arg("/www") + "\nNot sent: index.htm"},
        ReasonCase{"PermissionDeniedInTheRoot",
                   Report("550 Permission denied.", "FTPPut", Sent("/index.htm")), "",
                   kRefused.arg("/") + "\nNot sent: index.htm"},
        ReasonCase{"NoFileLineNamesTheRemoteFolder", Report("553 Could not create file.", "FTPPut"),
                   "", kRefused.arg("the folder the login starts in")},
        ReasonCase{"QuotaIn550", Report("550 Disk quota exceeded.", "FTPPut", Sent("/www/a.gif")),
                   "www",
                   "The server has no room left in /www: free some space there, or ask your host "
                   "for more.\nNot sent: a.gif"},
        ReasonCase{"NoRoom452", Report("452 Insufficient storage.", "FTPPut", Sent("/w/a.gif")),
                   "w",
                   "The server has no room left in /w: free some space there, or ask your host "
                   "for more.\nNot sent: a.gif"},
        ReasonCase{"FolderGone",
                   Report("550 No such file or directory.", "FTPPut", Sent("/www/img/a.gif")),
                   "www",
                   "The server reports a missing folder at /www/img: check the Remote "
                   "Directory.\nNot sent: a.gif"},
        ReasonCase{"PassingFault", Report("451 Local error.", "FTPPut", Sent("/www/a.gif")), "www",
                   "The server could not do it just now, a passing fault on its side: try again "
                   "later.\nNot sent: a.gif"},
        ReasonCase{"TooManyConnections", Report("421 Too many connections", "FTPLogin"), "",
                   "The server closed the connection, as servers do when they are busy or when a "
                   "login opens too many connections: set Connections to 1, or try again later."},
        ReasonCase{"NotUnderstood",
                   Report("502 Command not implemented.", "FTPPut", Sent("/a.gif")), "",
                   "The server does not understand a command the upload needs: ask the server's "
                   "administrator, with the details below.\nNot sent: a.gif"},
        ReasonCase{"DeleteRefused",
                   Report("550 Not enough privileges.", "FTPDelete", "/www/old.htm"), "www",
                   "The server refused to delete files in /www: check that this login may delete "
                   "there.\nNot deleted: old.htm"},
        ReasonCase{"FolderNotOpened", Report("550 Not enough privileges.", "FTPChangeRemoteFolder"),
                   "shop",
                   "The server would not open shop: check the Remote Directory, and that this "
                   "login may use that folder."},
        ReasonCase{"LoginRefused", Report("530 Login incorrect.", "FTPLogin"), "",
                   "The server refused the login: check the user name and password."},
        ReasonCase{"OtherRefusal", Report("554 Transaction failed.", "FTPPut", Sent("/a.gif")), "",
                   "The server refused a step of the upload: ask the server's administrator what "
                   "its answer in the details below means.\nNot sent: a.gif"},
        ReasonCase{"OwnWordsAsTheyAre",
                   Report("Cannot connect to the server: refused. Check the server name and port, "
                          "and that the server is running.",
                          "FTPLogin"),
                   "",
                   "Cannot connect to the server: refused. Check the server name and port, and "
                   "that the server is running."},
        ReasonCase{"DescriptionOfALocalFailure",
                   Report("Error during FTP Put operation.", "FTPPut", Sent("/a.gif"),
                          "Cannot read the file /home/me/a.gif: Permission denied."),
                   "", "Cannot read the file /home/me/a.gif: Permission denied.\nNot sent: a.gif"},
        ReasonCase{"NoFilesFound", QStringLiteral("No files found."), "",
                   "A folder in the queue, or one inside it, holds no files of its own, so the "
                   "upload of its folders stopped there: add the folders that hold files to the "
                   "queue instead, or remove the empty one."}),
    [](const testing::TestParamInfo<ReasonCase>& info) { return info.param.name; });

// With one reply code, the twelve files in /www share one reason listing ten names and "and 2
// more". c.gif in /www/img gets a reason of its own, after a blank line.
TEST(UploadFailures, OneReasonIsToldOnceWithAllItsFiles) {
    UploadFailures failures(QStringLiteral("www"));
    for (int i = 1; i <= 12; ++i)
        failures.add(Report("553 Could not create file.", "FTPPut",
                            Sent(QStringLiteral("/www/f%1.gif").arg(i))));
    failures.add(Report("553 Could not create file.", "FTPPut", Sent("/www/img/c.gif")));
    EXPECT_EQ(failures.reasons(),
              kRefused.arg("/www") +
                  "\nNot sent: f1.gif, f2.gif, f3.gif, f4.gif, f5.gif, f6.gif, f7.gif, f8.gif, "
                  "f9.gif, f10.gif and 2 more\n\n" +
                  kRefused.arg("/www/img") + "\nNot sent: c.gif");
    // Details keep all thirteen reports, including f12.gif, which the reasons list cut off.
    EXPECT_EQ(failures.details().count("Procedure: FTPPut"), 13);
    EXPECT_TRUE(failures.details().contains("f12.gif"));
}

} // namespace
} // namespace kestrova
