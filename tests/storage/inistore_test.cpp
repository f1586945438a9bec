/*
 * Checks the storage layer's INI and plain-file functions against real files. Each test writes
 * bytes into a fresh TestFolder, calls ReadIniValue, WriteIniValue, IniDocument, ReadTextFile or
 * WriteTextFile, and compares either the returned value or the file's raw bytes. The parameterised
 * suite covers single lookups. The other tests follow writes, byte-for-byte layout, legacy
 * encodings and failing writes.
 */
#include "storage/inidocument.h"
#include "storage/inistore.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

namespace kestrova {
namespace {

using test::TestFolder;

// One lookup case: the file's raw bytes, the section and key to ask for, and the value expected
// back. The label is only printed on failure, because the suite names cases by index.
struct ReadCase {
    const char* label;
    QByteArray file;
    QString section, key, expected;
};

class IniRead : public testing::TestWithParam<ReadCase> {};

// A fresh folder per case, so no file is left over from an earlier case.
TEST_P(IniRead, GivesTheStoredValueAsTheProfileFunctionsDo) {
    const ReadCase& c = GetParam();
    TestFolder folder;
    const QString file = folder.write("a.ini", c.file);
    EXPECT_EQ(ReadIniValue(c.section, c.key, file), c.expected) << c.label;
}

// Among the cases: section and key match whatever their case, only the first '=' splits the line,
// quotes are stripped only when both ends match, the first of two equal keys wins, and a missing
// key or section reads as an empty string rather than an error. The name generator gives "case0",
// "case1" and so on, since the labels hold spaces that test names cannot.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    testing::Values(
        ReadCase{"blanks trimmed", "[TEXT]\r\nname=  Acme Notes \t\r\n", "TEXT", "name",
                 "Acme Notes"},
        ReadCase{"single quotes", "[TEXT]\r\nname='abc'\r\n", "TEXT", "name", "abc"},
        ReadCase{"double quotes", "[TEXT]\r\nname=\"abc\"\r\n", "TEXT", "name", "abc"},
        ReadCase{"mixed quotes kept", "[TEXT]\r\nname='abc\"\r\n", "TEXT", "name", "'abc\""},
        ReadCase{"key and section without case", "[text]\r\ntxtSoftwareName=x\r\n", "TEXT",
                 "TXTSOFTWARENAME", "x"},
        ReadCase{"text after the first =", "[TEXT]\r\na=b=c\r\n", "TEXT", "a", "b=c"},
        ReadCase{"LF line ends", "[TEXT]\na=1\nb=2\n", "TEXT", "b", "2"},
        ReadCase{"missing key", "[TEXT]\r\na=1\r\n", "TEXT", "b", ""},
        ReadCase{"missing section", "[TEXT]\r\na=1\r\n", "OTHER", "a", ""},
        ReadCase{"first of two keys", "[TEXT]\r\na=1\r\na=2\r\n", "TEXT", "a", "1"},
        ReadCase{"key in a later section", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n", "B", "k", "2"},
        ReadCase{"UTF-8", "[TEXT]\r\nname=Caf\xc3\xa9\r\n", "TEXT", "name", u"Café"_qs}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A file that does not exist reads the same as a missing key: an empty string.
TEST(IniRead, MissingFileReadsEmpty) {
    TestFolder folder;
    EXPECT_EQ(ReadIniValue("TEXT", "a", folder.file("none.ini")), QString());
}

// The write keeps all 6000 characters, but the read stops at 4999. In the second value, 4998 'a'
// plus the first emoji make 4999 characters, so the second emoji is dropped whole.
TEST(IniRead, LongValueComesBackCutTo4999Characters) {
    TestFolder folder;
    const QString file = folder.file("a.ini");
    ASSERT_TRUE(WriteIniValue("TEXT", "long", QString(6000, u'x'), file));
    EXPECT_EQ(ReadIniValue("TEXT", "long", file), QString(4999, u'x'));

    // A character outside the basic plane counts once and is never cut in half.
    const QString wide = QString(4998, u'a') + u"\U0001F600\U0001F600"_qs;
    ASSERT_TRUE(WriteIniValue("TEXT", "wide", wide, file));
    EXPECT_EQ(ReadIniValue("TEXT", "wide", file), QString(4998, u'a') + u"\U0001F600"_qs);
}

// A replaced key stays on its own line but takes the spelling passed to the write ("Second"
// becomes "SECOND"). A new key goes after its section's last key and before the blank line. A new
// section is appended at the end. The value " 3 " is stored with its blanks, yet reads back
// trimmed.
TEST(IniWrite, ReplacesAnExistingKeyInItsPlaceAndAppendsNewKeysAndSections) {
    TestFolder folder;
    const QString file =
        folder.write("a.ini", "; settings\r\n[A]\r\nfirst=1\r\nSecond=2\r\n\r\n[B]\r\nx=9\r\n");
    ASSERT_TRUE(WriteIniValue("a", "SECOND", "two", file));
    ASSERT_TRUE(WriteIniValue("A", "third", " 3 ", file));
    ASSERT_TRUE(WriteIniValue("C", "new", "n", file));
    EXPECT_EQ(TestFolder::read(file), "; settings\r\n[A]\r\nfirst=1\r\nSECOND=two\r\nthird= 3 "
                                      "\r\n\r\n[B]\r\nx=9\r\n[C]\r\nnew=n\r\n");
    EXPECT_EQ(ReadIniValue("A", "third", file), "3");
}

// A new file gets the section header and the key as CRLF lines. A missing parent folder makes the
// write fail, and the folder is not created.
TEST(IniWrite, CreatesAMissingFileButNoMissingFolder) {
    TestFolder folder;
    EXPECT_TRUE(WriteIniValue("TEXT", "a", "1", folder.file("new.ini")));
    EXPECT_EQ(TestFolder::read(folder.file("new.ini")), "[TEXT]\r\na=1\r\n");

    EXPECT_FALSE(WriteIniValue("TEXT", "a", "1", folder.file("missing/new.ini")));
    EXPECT_FALSE(QFileInfo::exists(folder.file("missing")));
}

// The same four writes (a new key, a replaced value, a key differing only in case, a new section)
// go to one file value by value and to an identical copy through one IniDocument saved once. The
// two files must then match byte for byte.
TEST(IniDocumentTest, WholeDocumentGivesTheSameBytesAsValueByValueWrites) {
    TestFolder folder;
    const QString oneByOne = folder.write("one.ini", "[L]\r\nSIZE=9x9\r\n[TEXT]\r\nb=old\r\n");
    const QString whole = folder.write("whole.ini", TestFolder::read(oneByOne));
    const QList<std::array<QString, 3>> writes{
        {"TEXT", "a", "1"}, {"L", "SIZE", "1x2"}, {"TEXT", "B", "new"}, {"M", "k", "v"}};
    IniDocument doc = IniDocument::load(whole);
    for (const auto& [section, key, value] : writes) {
        ASSERT_TRUE(WriteIniValue(section, key, value, oneByOne));
        doc.setValue(section, key, value);
    }
    ASSERT_TRUE(doc.save(whole));
    EXPECT_EQ(TestFolder::read(whole), TestFolder::read(oneByOne));
}

// One file mixes Windows-1252 values with a UTF-8 value, and each must read back as the intended
// Unicode text.
TEST(IniDocumentTest, OlderWindowsFileKeepsItsAccentsAndUntouchedLines) {
    TestFolder folder;
    // Windows-1252: é, the euro sign and curly quotes; one line in UTF-8 beside them.
    const QByteArray file = "; caf\xE9 notes\r\n[TEXT]\r\ntxtA=caf\xE9\r\n"
                            "txtB=\x80 5 \x93quoted\x94\r\ntxtC=na\xC3\xAFve\r\n";
    const QString path = folder.write("old.ini", file);
    EXPECT_EQ(ReadIniValue("TEXT", "txtA", path), QString::fromUtf8("café"));
    EXPECT_EQ(ReadIniValue("TEXT", "txtB", path), QString::fromUtf8("€ 5 “quoted”"));
    EXPECT_EQ(ReadIniValue("TEXT", "txtC", path), QString::fromUtf8("naïve"));

    // Writing one key, or a key with the value it has, leaves every other byte as it was.
    ASSERT_TRUE(WriteIniValue("TEXT", "txtB", QString::fromUtf8("€ 5 “quoted”"), path));
    ASSERT_TRUE(WriteIniValue("TEXT", "txtC", QString::fromUtf8("déjà"), path));
    EXPECT_EQ(TestFolder::read(path), "; caf\xE9 notes\r\n[TEXT]\r\ntxtA=caf\xE9\r\n"
                                      "txtB=\x80 5 \x93quoted\x94\r\ntxtC=d\xC3\xA9j\xC3\xA0\r\n");
}

// Bytes that are not valid UTF-8 and mixed line ends must come back exactly as written. Writing an
// empty array truncates the file to zero bytes, and a missing file reads as empty, like an empty
// one.
TEST(TextFile, ReadsAndWritesBytesUnchanged) {
    TestFolder folder;
    const QByteArray bytes("caf\xe9 \xff\r\nline\n", 14); // not UTF-8: passed through as it is
    ASSERT_TRUE(WriteTextFile(bytes, folder.file("t.htm")));
    EXPECT_EQ(ReadTextFile(folder.file("t.htm")), bytes);

    EXPECT_TRUE(WriteTextFile({}, folder.file("t.htm")));
    EXPECT_EQ(QFileInfo(folder.file("t.htm")).size(), 0);
    EXPECT_EQ(ReadTextFile(folder.file("t.htm")), QByteArray());
    EXPECT_EQ(ReadTextFile(folder.file("missing.htm")), QByteArray());
}

// A failed write converts to false and carries a non-empty message. When a folder occupies the
// target path, the write gives its own message and leaves the folder in place.
TEST(TextFile, FailedWriteNamesTheReasonAndLeavesTheOldFile) {
    TestFolder folder;
    const Result<void> missing = WriteTextFile("x", folder.file("missing/t.htm"));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().isEmpty());

    // A folder standing where the file should be is left as it is.
    const QString occupied = folder.makeFolder("page.htm");
    const Result<void> refused = WriteTextFile("x", occupied);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error(), "a folder of that name is in the way");
    EXPECT_TRUE(QFileInfo(occupied).isDir());
}

} // namespace
} // namespace kestrova
