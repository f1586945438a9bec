/*
 * Runs the command-line program as a separate process and checks its exit status, both output
 * streams and the files it leaves behind. A fixture builds a home folder with a project, an image
 * and a template, and gives an empty web folder for output. cli starts the program, waits up to 30
 * seconds and gathers what it printed. The tests cover a normal generate, a site address read as a
 * folder, relative output, refusals that must leave the web folder empty, help and usage errors,
 * and the statuses of the check command.
 */
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace kestrova {
namespace {

using test::TestFolder;
using test::TinyPng;

// What one run left behind: its status and both streams, decoded as UTF-8.
struct CliRun {
    int status;
    QString out, err;
};

CliRun cli(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(KESTROVA_CLI), arguments);
    process.waitForFinished(30000);
    // A crash or kill yields -1, so it can never match an expected 0 or 2.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class GenerateCommand : public testing::Test {
protected:
    GenerateCommand() {
        // Only the FAQ list has entries, one question and its answer. The image path is given
        // relative to the home folder, and the generate test expects the image copied beside the
        // page.
        home.write("sites/Acme Notes.ini",
                   "[TEXT]\r\ntxtSoftwareName=Acme Notes\r\ntxtProductImage=sites/shot.png\r\n"
                   "[lvwTestimonial]\r\nSIZE=0x3\r\n[lvwFeatures]\r\nSIZE=0x2\r\n"
                   "[lvwFAQ]\r\nSIZE=1x2\r\nlvwFAQ_Frequently Asked Question_1=Offline?\r\n"
                   "lvwFAQ_Frequently Asked Question_1_1=Yes.\r\n");
        home.write("sites/shot.png", TinyPng());
        // The template fills the software name and a FAQ block. The expected page keeps the
        // block's own tags and fills the question and answer inside them.
        home.write("templates/Blue.htm",
                   "<title><VELLORAN_DATA_SOFTWARENAME></title><VELLORAN_DATA_FAQ>"
                   "<p><VELLORAN_DATA_FAQ_QUESTION> <VELLORAN_DATA_FAQ_ANSWER></p>"
                   "</VELLORAN_DATA_FAQ>");
        // The stylesheet beside the template is expected next to the page, as the first test
        // checks.
        home.write("templates/Blue_style.css", "css");
    }

    // Builds a generate call against the fixture's home. The values are passed untouched, so a
    // case can give names the program must refuse.
    QStringList arguments(const QString& project, const QString& templ, const QString& page) {
        return {"generate",   "--home", home.path(), "--project", project,
                "--template", templ,    "--out",     page};
    }

    // Each test gets fresh folders: home for input and web for output, whose emptiness the refusal
    // tests check.
    TestFolder home, web;
};

TEST_F(GenerateCommand, WritesThePageItsListAndCopies) {
    const QString page = web.file("index.htm");
    const CliRun run = cli(arguments("Acme Notes", "Blue", page));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The three files are the page, the image and the stylesheet; the page itself is among them,
    // as the relative-path test shows.
    EXPECT_EQ(run.out, QStringLiteral("Wrote %1 and its dependency list %1.files (3 files "
                                      "listed).\n")
                           .arg(page));
    EXPECT_EQ(TestFolder::read(page),
              "<title>Acme Notes</title><VELLORAN_DATA_FAQ><p>Offline? Yes.</p>"
              "</VELLORAN_DATA_FAQ>");
    // The list ends with a total line and uses CRLF line ends.
    EXPECT_TRUE(TestFolder::read(page + ".files").endsWith(":: Total files to upload : 3\r\n"));
    EXPECT_EQ(TestFolder::read(web.file("shot.png")), TinyPng());
    EXPECT_EQ(TestFolder::read(web.file("Blue_style.css")), "css");
}

// A site address that ends in the page's own name is read as its folder, and the user is told.
TEST_F(GenerateCommand, ASiteAddressThatNamesAFileIsReadAsItsFolder) {
    home.write("sites/Tallyhen.ini", "[TEXT]\r\ntxtSoftwareName=Tallyhen\r\n"
                                     "txtSiteAddress=https://tallyhen.example/product/index.htm\r\n"
                                     "[lvwTestimonial]\r\nSIZE=0x3\r\n[lvwFeatures]\r\nSIZE=0x2\r\n"
                                     "[lvwFAQ]\r\nSIZE=0x2\r\n");
    // The template prints the page's address inside a SITE block, so the site address shows up in
    // the page.
    home.write("templates/Canon.htm", "<VELLORAN_DATA_SITE>[<VELLORAN_DATA_PAGEURL>]"
                                      "</VELLORAN_DATA_SITE>");
    const QString page = web.file("index.htm");
    const CliRun run = cli(arguments("Tallyhen", "Canon", page));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The page address keeps its file name, while the warning states the folder that the site
    // address is read as.
    EXPECT_TRUE(TestFolder::read(page).contains("[https://tallyhen.example/product/index.htm]"));
    EXPECT_TRUE(run.err.startsWith("kestrova-cli: warning: The web address of the page's site, "
                                   "\"https://tallyhen.example/product/index.htm\", ends in the "
                                   "name of a file, index.htm, so it is read as that file's "
                                   "folder, https://tallyhen.example/product/"))
        << run.err.toStdString();
}

TEST_F(GenerateCommand, RelativePageIsWrittenFromTheWorkingFolder) {
    QProcess process;
    process.setWorkingDirectory(web.path());
    // A bare page name, with the web folder as working folder, checks that a relative output path
    // is resolved against the working folder.
    process.start(QStringLiteral(KESTROVA_CLI), arguments("Acme Notes", "Blue", "page.htm"));
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    // The list names the page by its full path, so the upload finds it from anywhere.
    EXPECT_TRUE(TestFolder::read(web.file("page.htm.files"))
                    .contains("\r\n\r\n" + web.file("page.htm").toUtf8() + "\r\n"));
}

TEST_F(GenerateCommand, RefusesWhatItCannotDoAndWritesNothing) {
    struct Case {
        const char* label;
        QString project, templ, page, message;
    };
    const QString page = web.file("index.htm");
    // A project file of bytes that are not text, which the program must refuse to read.
    home.write("sites/Binary.ini", QByteArray("\x7f"
                                              "ELF\x02\x01\x01\x00\x00\x00",
                                              10));
    // Each case names the one input at fault and a piece of the message that must appear, often
    // the file or folder the program looked for.
    const QList<Case> cases{
        {"missing project", "Nobody", "Blue", page, home.file("sites/Nobody.ini")},
        {"missing template", "Acme Notes", "Red", page, home.file("templates/Red.htm")},
        {"missing folder", "Acme Notes", "Blue", web.file("none/index.htm"), web.file("none")},
        {"project with a folder", "../Acme Notes", "Blue", page, "without \"/\", \"..\""},
        {"project in the program folder", ":ftpinfo", "Blue", page, "or a leading \":\""},
        {"project that is no text", "Binary", "Blue", page, "Binary.ini cannot be read"},
        // The page's name fits, its list's does not: not even the page is written.
        {"name too long for the list", "Acme Notes", "Blue",
         web.file("index" + QString(245, u'x') + ".htm"), "Cannot write the page"},
        {"project dot-dot", "..", "Blue", page, "plain name inside sites"},
        {"template with a folder", "Acme Notes", "x/Blue", page, "plain name inside templates"},
    };
    // Every refusal must exit with status 2, start its message with the program's name and print
    // nothing to standard output.
    for (const Case& c : cases) {
        const CliRun run = cli(arguments(c.project, c.templ, c.page));
        EXPECT_EQ(run.status, 2) << c.label;
        EXPECT_TRUE(run.err.startsWith("kestrova-cli: ")) << c.label;
        EXPECT_TRUE(run.err.contains(c.message)) << c.label << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.label;
    }
    // Checked once after all the cases: none of them may have left a page, a list or a copied
    // file.
    EXPECT_TRUE(QDir(web.path()).isEmpty());
}

TEST_F(GenerateCommand, NameInAnotherEncodingIsRefusedNotChanged) {
    // The shell passes the bytes as they are: "caf\xE9.htm" in Latin-1.
    QProcess process;
    process.setWorkingDirectory(web.path());
    // The shell builds the name with printf so its bytes reach the program unchanged; $0 and $1
    // are the program and home passed after the script.
    process.start("/bin/sh", {"-c",
                              "exec \"$0\" generate --home \"$1\" --project 'Acme Notes' "
                              "--template Blue --out \"$(printf 'caf\\351.htm')\"",
                              QStringLiteral(KESTROVA_CLI), home.path()});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
    // The name is refused rather than converted, and nothing is written.
    EXPECT_TRUE(process.readAllStandardError().contains("is not UTF-8 text"));
    EXPECT_TRUE(QDir(web.path()).isEmpty());
}

TEST_F(GenerateCommand, UnwritablePageIsAFailure) {
    // A folder in the page's place makes the page unwritable, and its list must then not be
    // written either.
    const QString page = web.makeFolder("index.htm");
    const CliRun run = cli(arguments("Acme Notes", "Blue", page));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("Cannot write the page")) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(page + ".files"));
}

TEST(CommandLine, HelpAndUsageErrors) {
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("generate"));

    const CliRun generateHelp = cli({"generate", "--help"});
    EXPECT_EQ(generateHelp.status, 0);
    for (const char* option : {"--home", "--project", "--template", "--out"})
        EXPECT_TRUE(generateHelp.out.contains(option)) << option;

    // A missing required option and an unknown command both exit 2, the same status as other
    // refusals, while help exits 0.
    const CliRun missing = cli({"generate", "--project", "x"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("--template is required"));

    const CliRun unknown = cli({"frobnicate"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains("unknown command"));
}

// `check` prints one line per finding and tells by its status whether the page may go online.
TEST(CheckCommand, PrintsEachFindingAndExitsByTheWorstOfThem) {
    TestFolder web;
    // The three pages differ by one thing each: good has everything, weak lacks a description meta
    // and broken points at an image that is not there.
    const QString good =
        web.write("good.htm", "<html lang=en><title>Acme</title><meta name=description "
                              "content=x><img src=shot.png width=1 height=1 alt=Acme>");
    web.write("shot.png", TinyPng());
    const QString weak =
        web.write("weak.htm",
                  "<html lang=en><title>Acme</title><img src=shot.png width=1 height=1 alt=Acme>");
    const QString broken =
        web.write("broken.htm", "<html lang=en><title>Acme</title><meta name=description "
                                "content=x><img src=gone.png width=1 height=1 alt=Acme>");
    struct Case {
        QString page;
        int status;
        QString out;
    };
    // A warning still exits 0, an error exits 1, and an unreadable page exits 2. Only the start of
    // standard output is compared.
    const Case cases[] = {
        {good, 0, good + ": no problems found; 1 file\n"},
        {weak, 0, "warning: the page has no <meta name=\"description\">"},
        {broken, 1, "error: <img> src=\"gone.png\" names " + web.file("gone.png")},
    };
    for (const Case& c : cases) {
        const CliRun run = cli({"check", c.page});
        EXPECT_EQ(run.status, c.status) << c.page.toStdString();
        EXPECT_TRUE(run.out.startsWith(c.out)) << run.out.toStdString();
    }
    const CliRun missing = cli({"check", web.file("gone.htm")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("gone.htm cannot be read")) << missing.err.toStdString();
}

} // namespace
} // namespace kestrova
