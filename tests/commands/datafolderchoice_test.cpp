/*
 * Checks how DataFolders::choose picks the folder for data, given the shipped program folder,
 * whether that folder is writable, and a user folder. The fixture puts a template, a file in the
 * template's own folder and a site file into the shipped folder. When the program folder is
 * writable it stays the data folder and nothing is copied. When it is read-only, the user folder
 * takes its place and is seeded with copies, and seeding a second time adds newly shipped files
 * without overwriting the user's edits.
 */
#include "storage/datafolders.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using test::TestFolder;

class DataFolderChoiceTest : public ::testing::Test {
protected:
    DataFolderChoiceTest() {
        m_shipped.write(QStringLiteral("templates/Mini.htm"), "<html>shipped</html>");
        m_shipped.write(QStringLiteral("templates/Mini_files/style.css"), "body{}");
        m_shipped.write(QStringLiteral("sites/Sample.ini"), "[TEXT]\r\n");
    }
    TestFolder m_shipped;
    TestFolder m_user;
};

TEST_F(DataFolderChoiceTest, AWritableProgramFolderKeepsTheDataAndSeedsNothing) {
    const DataFolders folders = DataFolders::choose(m_shipped.path(), true, m_user.path());
    EXPECT_EQ(folders.programFolder(), m_shipped.path());
    // No templates folder in the user folder shows that nothing was copied.
    EXPECT_FALSE(QFileInfo::exists(m_user.file(QStringLiteral("templates"))));
}

TEST_F(DataFolderChoiceTest, AReadOnlyProgramFolderMovesTheDataToTheSeededUserFolder) {
    const DataFolders folders = DataFolders::choose(m_shipped.path(), false, m_user.path());
    EXPECT_EQ(folders.programFolder(), m_user.path());
    EXPECT_EQ(folders.temporaryPage(), m_user.file(QStringLiteral("~temp.htm")));
    EXPECT_EQ(TestFolder::read(folders.templateFile(QStringLiteral("Mini"))),
              "<html>shipped</html>");
    EXPECT_EQ(TestFolder::read(m_user.file(QStringLiteral("templates/Mini_files/style.css"))),
              "body{}");
    // ListDataFolder finds the copied site and lists it by name, without the ".ini" extension.
    EXPECT_EQ(ListDataFolder(folders, QStringLiteral("sites"), QStringLiteral(".ini")).names,
              QStringList{QStringLiteral("Sample")});
}

TEST_F(DataFolderChoiceTest, SeedingAgainKeepsTheUsersOwnChanges) {
    // The first choose seeds the user folder; then the user edits a copied file and a new template
    // is shipped.
    DataFolders::choose(m_shipped.path(), false, m_user.path());
    m_user.write(QStringLiteral("sites/Sample.ini"), "[TEXT]\r\ntxtSoftwareName=Mine\r\n");
    m_shipped.write(QStringLiteral("templates/Extra.htm"), "<html>new</html>");

    // The second seeding copies the new shipped template but leaves the edited site file as the
    // user wrote it.
    DataFolders::choose(m_shipped.path(), false, m_user.path());
    EXPECT_EQ(TestFolder::read(m_user.file(QStringLiteral("sites/Sample.ini"))),
              "[TEXT]\r\ntxtSoftwareName=Mine\r\n");
    EXPECT_TRUE(QFileInfo::exists(m_user.file(QStringLiteral("templates/Extra.htm"))));
}

} // namespace
} // namespace kestrova
