/*
 * Checks how a stored name turns into a path in the program folder: names that start with a colon
 * lie in the folder itself, while others lie in sites. It also checks how ListDataFolder lists a
 * folder by file ending, and the path helpers of DataFolders.
 */
#include "storage/datafolders.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using test::TestFolder;

TEST(ResolveDataPath, PlainNamesLieInSitesAndColonNamesInTheProgramFolder) {
    // A leading colon removes every colon (":a:b" gives "ab"); a colon further in stays, and the
    // name goes to sites. A leading space is kept.
    const QList<std::pair<QString, QString>> cases{{":ftpinfo.ini", "ftpinfo.ini"},
                                                   {":a:b", "ab"},
                                                   {"a:b", "sites/a:b"},
                                                   {"Acme Notes.ini", "sites/Acme Notes.ini"},
                                                   {" lead.ini", "sites/ lead.ini"}};
    for (const auto& [name, resolved] : cases) {
        QString variable = name;
        // ResolveDataPath both returns the resolved name and writes it back into its argument.
        EXPECT_EQ(ResolveDataPath(variable), resolved) << name.toStdString();
        EXPECT_EQ(variable, resolved) << "written back";
    }
}

TEST(ListDataFolder, ListsMatchingFilesWithoutTheirEnding) {
    TestFolder dir;
    // Notes.INI matches .ini whatever its case; Notes.ini.bak does not match; ".ini" gives an
    // empty name; sub/c.ini is not listed because subfolders are not entered.
    for (const char* name : {"sites/Notes.INI", "sites/Notes.ini.bak", "sites/.ini", "sites/b.ini",
                             "sites/sub/c.ini", "templates/a.bak.htm"})
        dir.write(name, "x");
    const DataFolders folders(dir.path());

    const FolderEntries sites = ListDataFolder(folders, "sites", ".ini");
    EXPECT_TRUE(sites.folderExists);
    // The order "", "b", "Notes" ignores case; a case-sensitive order would put "Notes" before
    // "b".
    EXPECT_EQ(sites.names, QStringList({"", "b", "Notes"}));
    // Only the final ending is removed, so a.bak.htm is listed as a.bak.
    EXPECT_EQ(ListDataFolder(folders, "templates", ".htm").names, QStringList({"a.bak"}));
    EXPECT_TRUE(ListDataFolder(folders, "templates", ".ini").names.isEmpty());

    const FolderEntries missing = ListDataFolder(folders, "nowhere", ".ini");
    // A missing folder gives folderExists false, and the message for it is built separately by
    // MissingFolderMessage.
    EXPECT_FALSE(missing.folderExists);
    EXPECT_EQ(MissingFolderMessage("sites"), "Unable to load sites. Folder does not exist");
}

TEST(DataFoldersTest, NamesThePlacesOfTheProgramFolder) {
    const DataFolders folders("/opt/k");
    EXPECT_EQ(folders.dataFilePath("Acme.ini"), "/opt/k/sites/Acme.ini");
    EXPECT_EQ(folders.dataFilePath(":ftpinfo.ini"), "/opt/k/ftpinfo.ini");
    EXPECT_EQ(folders.templateFile("Blue"), "/opt/k/templates/Blue.htm");
    EXPECT_EQ(folders.temporaryPage(), "/opt/k/~temp.htm");
    EXPECT_EQ(folders.userFilePath("sites/shot.png"), "/opt/k/sites/shot.png");
    // A relative user path is resolved against the program folder, an absolute one is kept as it
    // is, and an empty one stays empty.
    EXPECT_EQ(folders.userFilePath("/home/u/shot.png"), "/home/u/shot.png");
    EXPECT_EQ(folders.userFilePath(""), "");
}

} // namespace
} // namespace kestrova
