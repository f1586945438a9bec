// Kestrova speaks the system's language: the windows, their messages, Qt's own buttons and the
// command-line companion, with the translations installed as the programs install them. CTest
// runs this once under a German locale and once under LANG=C, naming the language it expects.

#include "editor/frmmain.h"
#include "editor/previewview.h"
#include "tests/support/ftpserver.h"
#include "tests/support/waitfor.h"
#include "tests/wizard/wizardfixture.h"
#include "uploadwindow/frmuploadinfo.h"

#include <gtest/gtest.h>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace kestrova::test {
namespace {

// Any value other than "de", unset included, means the English texts are expected.
bool german() {
    return qgetenv("KESTROVA_EXPECTED_LANGUAGE") == "de";
}

// The English text, or its German translation when the test runs under a German locale.
QString expected(const char* english, const char* deutsch) {
    // Both texts are read as UTF-8 so that the German umlauts come through intact.
    return QString::fromUtf8(german() ? deutsch : english);
}

// With the name box emptied, Save is refused. The only notice recorded is the request for a name,
// and its text must be translated.
TEST_F(WizardTest, CaptionAndNoticeSpeakTheSystemLanguage) {
    type("txtSoftwareName", QString());
    wizard().show();
    EXPECT_EQ(wizard().windowTitle(), expected("Wizard", "Assistent"));
    click("xpcmdSave");
    EXPECT_EQ(
        dialogs().notices,
        QStringList{expected("Please enter a name of the software to save",
                             "Bitte geben Sie zum Speichern einen Namen für die Software ein")});
}

// The window drawn from its designer form as well as its own texts and messages.
TEST(UploadWindowLanguage, CaptionFormAndMessageSpeakTheSystemLanguage) {
    const TestFolder home;
    FrmUploadInfo window(DataFolders(home.path()),
                         PasswordProtector(home.file(QStringLiteral("key"))));
    QStringList messages;
    // The sink gathers each message's text in place of a message box, so the test can compare the
    // texts without a dialog blocking.
    window.setMessageSink(
        [&messages](QMessageBox::Icon, const QString& text) { messages.append(text); });
    EXPECT_EQ(window.windowTitle(),
              expected("Kestrova : Upload Files", "Kestrova : Dateien hochladen"));
    auto* uploadTicked = window.findChild<QPushButton*>(QStringLiteral("cmdUploadCheck"));
    ASSERT_NE(uploadTicked, nullptr);
    EXPECT_EQ(uploadTicked->text(), expected("Upload Selected", "Auswahl hochladen"));
    // No file row has been added, so nothing is ticked and the click yields only the reminder to
    // tick files first.
    uploadTicked->click();
    EXPECT_EQ(messages,
              QStringList{expected("Tick the files to upload first.",
                                   "Kreuzen Sie zuerst die Dateien an, die hochgeladen werden "
                                   "sollen.")});
}

// The failures of an upload are told in the language shown: the reason, the names of the report's
// fields, and Qt's own Details button.
TEST(UploadWindowLanguage, FailuresAreToldInTheSystemLanguage) {
    // Three separate temporary folders: the program's home, the local files to send, and the FTP
    // server's root. The remote folder is named refused, and the test expects the server's 550
    // refusal for it.
    const TestFolder home, local, serverRoot;
    serverRoot.makeFolder(QStringLiteral("refused"));
    const FtpTestServer server(serverRoot.path());
    ASSERT_TRUE(server.isRunning());
    FrmUploadInfo window(DataFolders(home.path()),
                         PasswordProtector(home.file(QStringLiteral("key"))));
    // The explicit std::pair on the first entry fixes every element's type as a const char* box
    // name paired with a QString text.
    for (const auto& [box, text] : {std::pair{"txtServerName", QStringLiteral("127.0.0.1")},
                                    {"txtServerPort", QString::number(server.port())},
                                    {"txtUserId", QStringLiteral("tester")},
                                    {"txtPassword", QStringLiteral("secret")},
                                    {"txtRemoteDir", QStringLiteral("refused")}})
        window.findChild<QLineEdit*>(QString::fromLatin1(box))->setText(text);
    window.addFileRow(local.write(QStringLiteral("a.txt"), "a"));
    window.findChild<QPushButton*>(QStringLiteral("cmdUploadAll"))->click();
    // The upload runs asynchronously, so the report is read only after isUploading() turns false.
    ASSERT_TRUE(waitFor([&] { return !window.isUploading(); }));

    const auto* failures = window.findChild<QMessageBox*>(QStringLiteral("uploadFailures"));
    ASSERT_NE(failures, nullptr);
    EXPECT_EQ(failures->informativeText(),
              expected("The server refused to write into /refused: check that this login may "
                       "write there.\nNot sent: a.txt",
                       "Der Server verweigert das Schreiben in /refused: Prüfen Sie, ob diese "
                       "Anmeldung dort schreiben darf.\nNicht gesendet: a.txt"));
    EXPECT_TRUE(
        failures->detailedText().startsWith(expected("Error Msg: 550 ", "Fehlermeldung: 550 ")))
        << failures->detailedText().toStdString();
    EXPECT_TRUE(
        failures->detailedText().contains(expected("\nProcedure: FTPPut", "\nVorgang: FTPPut")));
    // Only the end of the transfer line is compared, because the local file's full path lies in an
    // unpredictable temporary folder.
    EXPECT_TRUE(failures->detailedText().contains(
        expected(".txt to /refused/a.txt", ".txt nach /refused/a.txt")));
    // Stop, as the button reads during the upload, is Cancel again.
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(),
              expected("Cancel", "Abbrechen"));
    QStringList buttons;
    for (const QAbstractButton* button : failures->buttons())
        buttons.append(button->text());
    // "Show Details..." is the label of Qt's own Details button, so this checks that Qt's
    // translations were loaded alongside the program's.
    EXPECT_TRUE(buttons.contains(expected("Show Details...", "Details einblenden...")))
        << buttons.join(u'|').toStdString();
}

// The stored files name list columns in English whatever the language shown, so that a file
// written in one language loads in every other.
TEST_F(WizardTest, ListHeadersAreShownTranslatedAndStoredInEnglish) {
    // The header carries a trailing space, and the stored key keeps it: list name, header and
    // 1-based row, giving lvwTestimonial_Testimonial From _1.
    EXPECT_EQ(list("lvwTestimonial")->headerItem()->text(0),
              expected("Testimonial From ", "Kundenstimme von "));
    type("txtTestimonialName", QStringLiteral("Ada"));
    type("txtTestimonialAdditionalInfo", QStringLiteral("Ada Labs"));
    type("txtTestimonial", QStringLiteral("Keeps time."));
    click("xpcmdTestimonialAdd");
    // The project name sets the file name, so saving writes sites/Acme.ini under the fixture's
    // folder.
    type("txtSoftwareName", QStringLiteral("Acme"));
    click("xpcmdSave");
    const QByteArray stored = TestFolder::read(m_folder.file(QStringLiteral("sites/Acme.ini")));
    EXPECT_TRUE(stored.contains("lvwTestimonial_Testimonial From _1=Ada")) << stored.constData();
}

TEST(UploadWindowLanguage, TheQueueIsStoredUnderEnglishHeaders) {
    const TestFolder home;
    const QString file = home.write(QStringLiteral("page.htm"), "<html></html>");
    {
        FrmUploadInfo window(DataFolders(home.path()),
                             PasswordProtector(home.file(QStringLiteral("key"))));
        window.addFileRow(file);
        window.reject();
    }
    // The queue file is read only after the window's scope closes, once reject() has run and the
    // window has been destroyed.
    EXPECT_TRUE(TestFolder::read(home.file(QStringLiteral("ftpinfo.ini")))
                    .contains("lstFiles_File or Folder Name_1=page.htm"));
}

TEST(EditorLanguage, TheWelcomePageSpeaksTheSystemLanguage) {
    const TestFolder program;
    frmMain editor(DataFolders(program.path()));
    editor.show();
    // The welcome page loads asynchronously, so the test waits for its title instead of reading it
    // right after show().
    EXPECT_TRUE(waitFor([&] {
        return editor.previewView()->title() ==
               expected("Welcome to Kestrova", "Willkommen bei Kestrova");
    })) << editor.previewView()->title().toStdString();
}

TEST(StandardDialogLanguage, QtButtonsSpeakTheSystemLanguage) {
    // Under German the test depends on Qt's own qtbase_de.qm. Under English no translation file is
    // needed, so only the German run can skip.
    if (german() && !QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                   QStringLiteral("/qtbase_de.qm")))
        GTEST_SKIP() << "Qt's own German (Debian qt6-translations-l10n) is not installed";
    const QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), expected("Cancel", "Abbrechen"));
}

TEST(CliLanguage, MessagesSpeakTheSystemLanguage) {
    QProcess cli;
    // KESTROVA_CLI is a macro naming the companion program. "publish" is an unknown command, so
    // the program reports only the error line on standard error, and trimmed() strips its line
    // end.
    cli.start(QStringLiteral(KESTROVA_CLI), {QStringLiteral("publish")});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(cli.readAllStandardError()).trimmed(),
              expected("kestrova-cli: unknown command \"publish\". Run 'kestrova-cli --help'.",
                       "kestrova-cli: unbekannter Befehl \"publish\". Rufen Sie 'kestrova-cli "
                       "--help' auf."));
}

} // namespace
} // namespace kestrova::test
