/*
 * Checks saving and loading a window's controls as an INI project file, using a fake window. Box
 * values go in [TEXT], with each line break written as _##_NEWLINE_##_. Each list gets its own
 * section with SIZE=rows x columns and one key per cell, named from the list, a column header, the
 * row and the column. The fixture gives each test a fresh folder that holds sites, and a protector
 * whose key is under config; masked boxes are stored only in sealed form. Loads report problems as
 * a notice, and fail without changing anything when the file is not text.
 */
#include "storage/datafolders.h"
#include "storage/formstate.h"
#include "storage/formwindow.h"
#include "storage/passwordprotector.h"
#include "tests/support/fakeformwindow.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using test::TestFolder;

using FakeWindow = test::FakeFormWindow;

// The trailing space of "Testimonial From " becomes part of every key built from that header.
const QStringList kTestimonialHeaders{"Testimonial From ", "More Info", "Testimonial"};
const QStringList kFeatureHeaders{"Name of the Feature", "Details"};
const QStringList kQuestionHeaders{"Frequently Asked Question", "Response"};

// The product of the project file's documentation: four boxes and the three lists.
FakeWindow acmeNotes() {
    FakeWindow window;
    // The keywords box holds CRLF, which the file stores as the escape.
    window.box("txtSoftwareName", "Acme Notes")
        .box("txtOneLiner", "Notes that find themselves")
        .box("txtKeywords", "notes, outliner\r\njournal")
        .box("txtMRP", "49")
        .list("lvwTestimonial", kTestimonialHeaders,
              {{"J. Smith", "Editor, Example Weekly", "It saved me hours.\r\nEvery week."}})
        .list("lvwFeatures", kFeatureHeaders)
        .list("lvwFAQ", kQuestionHeaders,
              {{"Does it run offline?", "Yes."}, {"Is there a trial?", ""}});
    return window;
}

// One key scheme: the first column of row r is list_header0_r, and column c (c ≥ 1) is
// list_header(c-1)_r_c, so the third testimonial column uses "More Info". An empty list still gets
// SIZE=0x2, and an empty answer is written with an empty value.
const QByteArray kAcmeNotesFile = "[TEXT]\r\n"
                                  "txtSoftwareName=Acme Notes\r\n"
                                  "txtOneLiner=Notes that find themselves\r\n"
                                  "txtKeywords=notes, outliner_##_NEWLINE_##_journal\r\n"
                                  "txtMRP=49\r\n"
                                  "[lvwTestimonial]\r\n"
                                  "SIZE=1x3\r\n"
                                  "lvwTestimonial_Testimonial From _1=J. Smith\r\n"
                                  "lvwTestimonial_Testimonial From _1_1=Editor, Example Weekly\r\n"
                                  "lvwTestimonial_More Info_1_2=It saved me hours."
                                  "_##_NEWLINE_##_Every week.\r\n"
                                  "[lvwFeatures]\r\n"
                                  "SIZE=0x2\r\n"
                                  "[lvwFAQ]\r\n"
                                  "SIZE=2x2\r\n"
                                  "lvwFAQ_Frequently Asked Question_1=Does it run offline?\r\n"
                                  "lvwFAQ_Frequently Asked Question_1_1=Yes.\r\n"
                                  "lvwFAQ_Frequently Asked Question_2=Is there a trial?\r\n"
                                  "lvwFAQ_Frequently Asked Question_2_1=\r\n";

class FormState : public testing::Test {
protected:
    // dir is declared first, so it is built before folders and protector, whose initialisers use
    // its path.
    FormState() : folders(dir.path()), protector(dir.file("config/password.key")) {
        dir.makeFolder("sites");
    }

    void save(const QString& name, const FormWindow& window) {
        // An ASSERT failure here ends only the helper; the calling test goes on.
        ASSERT_TRUE(SaveFormState(folders, name, window, protector));
    }
    // What the user is told after a load: why it failed, or what could not be loaded.
    QString load(const QString& name, FormWindow& window) {
        const Result<Done> loaded = LoadFormState(folders, name, window, protector);
        // An empty string means the load succeeded with nothing to report.
        return loaded ? loaded->notice : loaded.error();
    }

    TestFolder dir;
    DataFolders folders;
    PasswordProtector protector;
};

TEST_F(FormState, SavesTheDocumentedProjectFileByteForByte) {
    save("Acme Notes.ini", acmeNotes());
    EXPECT_EQ(TestFolder::read(dir.file("sites/Acme Notes.ini")), kAcmeNotesFile);
}

TEST_F(FormState, LoadsAHandWrittenFile) {
    dir.write("sites/Acme Notes.ini", kAcmeNotesFile);
    FakeWindow window;
    // The boxes start filled; m_changes shows the load first setting txtSoftwareName to "" and
    // then to the stored value.
    window.box("txtSoftwareName", "old").box("txtKeywords").box("txtOneLiner").box("txtMRP");
    // Stale rows are there to show that the load replaces a list's rows and does not append to
    // them.
    window.list("lvwTestimonial", kTestimonialHeaders, {{"stale"}})
        .list("lvwFeatures", kFeatureHeaders, {{"stale"}})
        .list("lvwFAQ", kQuestionHeaders);
    load("Acme Notes.ini", window);

    EXPECT_EQ(window.text("txtKeywords"), "notes, outliner\r\njournal");
    EXPECT_EQ(window.m_changes["txtSoftwareName"], QStringList({"", "Acme Notes"}));
    EXPECT_EQ(window.rows("lvwTestimonial"),
              QList<FormWindow::Row>(
                  {{"J. Smith", "Editor, Example Weekly", "It saved me hours.\r\nEvery week."}}));
    EXPECT_TRUE(window.rows("lvwFeatures").isEmpty());
    // An empty stored answer is not set: the item holds its question only.
    EXPECT_EQ(window.rows("lvwFAQ"),
              QList<FormWindow::Row>({{"Does it run offline?", "Yes."}, {"Is there a trial?"}}));
}

TEST_F(FormState, LineBreaksAndTheirEscapeRoundTrip) {
    FakeWindow window;
    // In b the escape typed by the user is not protected, so it comes back as a line break. In c a
    // lone LF and a lone CR are both saved as line breaks and come back as CRLF.
    window.box("a", "one\r\ntwo").box("b", "has _##_NEWLINE_##_ in it").box("c", "lone\nLF\rCR");
    save("p.ini", window);
    FakeWindow back;
    back.box("a").box("b").box("c");
    load("p.ini", back);
    EXPECT_EQ(back.text("a"), "one\r\ntwo");
    EXPECT_EQ(back.text("b"), "has \r\n in it");
    // A lone line end must not cut the value short in the file.
    EXPECT_EQ(back.text("c"), "lone\r\nLF\r\nCR");
}

TEST_F(FormState, ValuesComeBackTrimmedAndCut) {
    FakeWindow window;
    // "b" is saved as 4,990 x, then the 15-character escape, then "more". A read returns 4,999
    // characters: 4,990 + 9, so "_##_NEWLI" is kept and the rest is lost.
    window.box("a", "  padded  ").box("b", QString(4990, u'x') + "\r\nmore");
    save("p.ini", window);
    FakeWindow back;
    back.box("a").box("b");
    load("p.ini", back);
    EXPECT_EQ(back.text("a"), "padded");
    EXPECT_EQ(back.text("b"), QString(4990, u'x') + "_##_NEWLI"); // cut inside the escape
}

struct SizeCase {
    const char* size;
    int rows;
    // reported: whether the load notice names the list.
    int columns; // columns read back for the first row
    bool reported;
};

class FormStateSize : public FormState, public testing::WithParamInterface<SizeCase> {};

TEST_P(FormStateSize, ReadsTheRowAndColumnCount) {
    const SizeCase& c = GetParam();
    // The file holds keys for three rows however SIZE reads, and the box after the list in the
    // window is checked whatever happens to the list.
    dir.write("sites/p.ini", "[TEXT]\r\nafter=stored\r\n[L]\r\nSIZE=" + QByteArray(c.size) +
                                 "\r\nL_Q_1=q1\r\nL_Q_1_1=a1\r\nL_Q_2=q2\r\nL_Q_2_1=a2\r\n"
                                 "L_Q_3=q3\r\nL_Q_3_1=a3\r\n");
    FakeWindow window;
    window.list("L", {"Q", "A"}, {{"stale"}}).box("after", "kept");
    const QString problem = load("p.ini", window);
    const QList<FormWindow::Row> rows = window.rows("L");
    ASSERT_EQ(rows.size(), c.rows) << c.size;
    if (c.rows > 0) {
        EXPECT_EQ(rows[0].size(), c.columns) << c.size;
    }
    // Whatever the list holds, the controls after it are loaded; a size that cannot be read is
    // reported with the list's name.
    EXPECT_EQ(window.text("after"), "stored") << c.size;
    EXPECT_EQ(problem.contains("the list L"), c.reported) << problem.toStdString();
}

// "3" gives three rows with only the question column; "2x3x4" gives two one-column rows; text that
// parses to nothing gives an empty list without a notice; only the oversized count is reported.
INSTANTIATE_TEST_SUITE_P(Cases, FormStateSize,
                         testing::Values(SizeCase{"2x2", 2, 2, false}, SizeCase{"3", 3, 1, false},
                                         SizeCase{"2x3x4", 2, 1, false},
                                         SizeCase{"0x2", 0, 0, false},
                                         SizeCase{" 1 x 2", 1, 2, false},
                                         SizeCase{"1.5x2", 2, 2, false}, // halves to even
                                         SizeCase{"2.5x2", 2, 2, false},
                                         SizeCase{"abcx2", 0, 0, false}, SizeCase{"", 0, 0, false},
                                         SizeCase{"40000x2", 0, 0, true}));

TEST_F(FormState, ColumnsBeyondTheListAreLeftOutOnlyWhenTheyHoldSomething) {
    // SIZE claims four columns but the window has two; the keys for columns 2 and 3 are skipped.
    // The column-3 key has an empty header name.
    const QByteArray list = "[L]\r\nSIZE=1x4\r\nL_Q_1=q1\r\nL_Q_1_1=a1\r\nL_A_1_2=\r\n";
    dir.write("sites/empty.ini", list + "L__1_3=\r\n[TEXT]\r\nafter=stored\r\n");
    dir.write("sites/full.ini", list + "L__1_3=lost\r\n[TEXT]\r\nafter=stored\r\n");
    // The two files differ only in whether the skipped column holds a value, and only full.ini
    // gets a notice.
    for (const char* file : {"empty.ini", "full.ini"}) {
        FakeWindow window;
        window.list("L", {"Q", "A"}).box("after", "kept");
        const QString problem = load(file, window);
        EXPECT_EQ(window.rows("L"), QList<FormWindow::Row>({{"q1", "a1"}})) << file;
        EXPECT_EQ(window.text("after"), "stored") << file;
        EXPECT_EQ(problem.contains("columns of the list L"), QByteArray(file) == "full.ini")
            << problem.toStdString();
    }
}

// Every byte of a literal, the NULs inside it included.
template <std::size_t N> QByteArray withNuls(const char (&bytes)[N]) {
    // N - 1 drops the literal's closing NUL; building from a plain const char* would stop at the
    // first NUL inside it.
    return QByteArray(bytes, N - 1);
}

TEST_F(FormState, FileThatIsNoTextChangesNothingAndIsReported) {
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"binary", withNuls("\x7f"
                            "ELF\x02\x01\x00\x00[TEXT]\r\nafter=x\r\n")},
        {"utf16", withNuls("\xff\xfe[\0T\0E\0X\0T\0]\0\r\0\n\0")},
        {"cr only", "[TEXT]\rafter=x\r"},
    };
    for (const auto& file : files) {
        dir.write("sites/p.ini", file.bytes);
        FakeWindow window;
        window.box("after", "kept").list("L", {"Q"}, {{"row"}});
        // Called directly so that a failure can be told apart from a success with a notice.
        const Result<Done> loaded = LoadFormState(folders, "p.ini", window, protector);
        EXPECT_FALSE(loaded) << file.name;
        EXPECT_TRUE(loaded.error().contains("cannot be read")) << file.name;
        // The box and the list keep what they held, so a rejected file changes nothing.
        EXPECT_EQ(window.text("after"), "kept") << file.name;
        EXPECT_EQ(window.rows("L").size(), 1) << file.name;
    }
}

TEST_F(FormState, ShorterListKeepsOldKeysButLoadsItsOwnCount) {
    FakeWindow five;
    five.list("L", {"Q", "A"}, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}, {"5", "e"}});
    save("p.ini", five);
    FakeWindow three;
    three.list("L", {"Q", "A"}, {{"x", "y"}, {"y", "z"}, {"z", "w"}});
    // The second save keeps the file's other keys, so row 5's keys stay; the load follows SIZE=3
    // and gives back only three rows.
    save("p.ini", three);
    EXPECT_TRUE(TestFolder::read(dir.file("sites/p.ini")).contains("L_Q_5_1=e\r\n"));
    load("p.ini", five);
    EXPECT_EQ(five.rows("L"), three.rows("L"));
}

TEST_F(FormState, OtherHeadersFindNoItemKeys) {
    save("p.ini", acmeNotes());
    FakeWindow window;
    window.list("lvwFAQ", {"Question", "Answer"});
    load("p.ini", window);
    // No key matches the new headers, but SIZE=2x2 still gives two rows, each with only an empty
    // first cell.
    EXPECT_EQ(window.rows("lvwFAQ"), QList<FormWindow::Row>({{""}, {""}}));
}

TEST_F(FormState, MissingFileEmptiesEveryControlWithoutComplaint) {
    FakeWindow window;
    window.box("before", "typed").list("L", {"Q"}, {{"row"}}).box("after", "typed");
    // A missing file is not an error: the notice is empty and every control is cleared, lists
    // included.
    EXPECT_EQ(load("none.ini", window), "");
    EXPECT_EQ(window.text("before"), "");
    EXPECT_TRUE(window.rows("L").isEmpty());
    EXPECT_EQ(window.text("after"), "");
}

TEST_F(FormState, MaskedBoxIsStoredOnlyInProtectedForm) {
    FakeWindow window;
    window.box("txtUserId", "me").box("txtPassword", "s3cret pass", FormWindow::Kind::MaskedBox);
    save(":ftpinfo.ini", window);
    const QByteArray file = TestFolder::read(dir.file("ftpinfo.ini"));
    EXPECT_FALSE(file.contains("s3cret"));
    // Only the sealed form with the prefix checked here reaches the file.
    EXPECT_TRUE(file.contains("txtPassword=kvsb1:"));

    FakeWindow back;
    back.box("txtUserId").box("txtPassword", {}, FormWindow::Kind::MaskedBox);
    load(":ftpinfo.ini", back);
    EXPECT_EQ(back.text("txtPassword"), "s3cret pass");

    // Another user's key cannot open it: the box comes back empty rather than garbled, and the
    // user is asked for the password again.
    const Result<Done> loaded =
        LoadFormState(folders, ":ftpinfo.ini", back, PasswordProtector(dir.file("other.key")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(back.text("txtPassword"), "");
    EXPECT_TRUE(loaded->notice.contains("Enter the password again"))
        << loaded->notice.toStdString();
}

TEST_F(FormState, PlainPasswordOfAnOlderFileIsReadThenProtected) {
    // A value without the sealed prefix is read as a plain password, and the next save stores it
    // sealed.
    dir.write("ftpinfo.ini", "[TEXT]\r\ntxtPassword=oldplain\r\n");
    FakeWindow window;
    window.box("txtPassword", {}, FormWindow::Kind::MaskedBox);
    load(":ftpinfo.ini", window);
    EXPECT_EQ(window.text("txtPassword"), "oldplain");
    save(":ftpinfo.ini", window);
    EXPECT_FALSE(TestFolder::read(dir.file("ftpinfo.ini")).contains("oldplain"));
}

// Found by the form-state fuzz target. Disabled until the storage code decides: a password of
// more than 3,704 bytes is sealed into a value longer than the 4,999 characters a read returns, so
// the save reports success and the next load cannot open it (the user is asked for it again).
// A sealed password must fit what a read gives back: a longer one is refused, not stored
// unreadable.
TEST_F(FormState, PasswordTooLongToReadOnceSealedIsRefused) {
    // 3,000 characters fit and are saved; 3,800 must be refused. The 3,800 pass then loads the
    // file left by the 3,000 pass, which is why 3,000 p's are expected both times.
    for (const int length : {3000, 3800}) {
        FakeWindow window;
        window.box("txtPassword", QString(length, u'p'), FormWindow::Kind::MaskedBox);
        const Result<Done> saved = SaveFormState(folders, ":ftpinfo.ini", window, protector);
        EXPECT_EQ(saved.ok(), length == 3000) << length;
        EXPECT_EQ(saved.error().contains("too long"), length == 3800)
            << saved.error().toStdString();
        FakeWindow back;
        back.box("txtPassword", {}, FormWindow::Kind::MaskedBox);
        EXPECT_EQ(load(":ftpinfo.ini", back), "") << length;
        EXPECT_EQ(back.text("txtPassword"), QString(3000, u'p')) << length;
    }
}

TEST_F(FormState, SaveIntoAMissingSitesFolderStoresNothing) {
    TestFolder bare;
    // The save must fail and must not create the sites folder.
    EXPECT_FALSE(SaveFormState(DataFolders(bare.path()), "p.ini", acmeNotes(), protector));
    EXPECT_FALSE(QFileInfo::exists(bare.file("sites")));
}

} // namespace
} // namespace kestrova
