/*
 * Checks that each way of replacing a stored file either finishes or leaves the old file
 * untouched, with no temporary file left beside it. It also checks what the password key code does
 * with whatever stands at the key's path. Two tables drive the loops: kWriters holds the writers
 * run against a small file system that is filled to the brim, and kKeyCases plants one state of
 * the key and gives the expected result. filesIn is the shared check that nothing was left behind.
 */
#include "storage/atomicfile.h"
#include "storage/inidocument.h"
#include "storage/inistore.h"
#include "storage/passwordprotector.h"
#include "tests/support/smallfilesystem.h"
#include "tests/support/testfiles.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrova {
namespace {

using test::FileSizeLimit;
using test::SmallFileSystem;
using test::TestFolder;

// Every file of the folder but the filler: what a failed write must not leave behind.
QStringList filesIn(const QString& folder) {
    // Hidden files are listed too, so a temporary file whose name starts with a dot still counts
    // as left behind.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("filler"));
    return names;
}

// Each way the program replaces a stored file, as a call that writes `path` and gives the reason
// when it failed.
struct Writer {
    const char* name;
    std::function<QString(const QString& path)> write;
};

// Both writers write 200 * 1024 = 204,800 bytes or characters, far more than a filled disk can
// take, so each write must fail partway.
const Writer kWriters[] = {
    {"whole text file",
     [](const QString& path) { return WriteTextFile(QByteArray(200 * 1024, 'n'), path).error(); }},
    {"INI value",
     [](const QString& path) {
         // Loads the existing file first, so the save has to replace the whole document, old value
         // included.
         IniDocument doc = IniDocument::load(path);
         doc.setValue("TEXT", "txtProblem", QString(200 * 1024, u'p'));
         return doc.save(path).error();
     }},
};

TEST(AtomicFile, FullDiskKeepsTheOldFileAndSaysWhy) {
    for (const Writer& writer : kWriters) {
        // Each writer gets a fresh disk so that one writer's leftovers cannot affect the next;
        // where it cannot be mounted the test is skipped with the reason.
        SmallFileSystem disk;
        if (!disk.mounted())
            GTEST_SKIP() << disk.reason().toStdString();
        const QString path = disk.file("project.ini");
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[TEXT]\r\ntxtSoftwareName=Acme\r\n");
        old.close();
        // Filling comes after the old file is written, so the old file exists and there is no room
        // for its replacement.
        disk.fill();

        const QString error = writer.write(path);
        EXPECT_TRUE(error.contains("No space left on device"))
            << writer.name << ": " << error.toStdString();
        EXPECT_EQ(TestFolder::read(path), "[TEXT]\r\ntxtSoftwareName=Acme\r\n") << writer.name;
        // Only the old file may remain; any temporary from the failed write would appear here.
        EXPECT_EQ(filesIn(disk.path()), QStringList{"project.ini"}) << writer.name;
    }
}

TEST(AtomicFile, WriteCutShortByTheSystemKeepsTheOldFile) {
    TestFolder dir;
    const QString path = dir.write("page.htm", "old page");
    {
        // The limit lasts until the end of this block, so a 5,000-byte write is cut at 1,000 bytes
        // by the system, and the reads below run without the limit.
        const FileSizeLimit limit(1000);
        const Result<void> written = WriteFileAtomically(path, QByteArray(5000, 'x'));
        EXPECT_FALSE(written);
        EXPECT_FALSE(written.error().isEmpty());
    }
    EXPECT_EQ(TestFolder::read(path), "old page");
    EXPECT_EQ(filesIn(dir.path()), QStringList{"page.htm"});
}

TEST(AtomicFile, ReplacesALinkInsteadOfWritingThroughIt) {
    TestFolder dir;
    const QString elsewhere = dir.write("elsewhere/secret.txt", "not yours");
    const QString page = dir.file("page.htm");
    // page is a link to a file in another folder; the write must replace the link itself and leave
    // the target untouched.
    ASSERT_TRUE(QFile::link(elsewhere, page));
    ASSERT_TRUE(WriteFileAtomically(page, "new page"));
    EXPECT_FALSE(QFileInfo(page).isSymLink());
    EXPECT_EQ(TestFolder::read(page), "new page");
    EXPECT_EQ(TestFolder::read(elsewhere), "not yours");
}

TEST(AtomicFile, PermissionsAreKeptOrLimitedNeverWidened) {
    TestFolder dir;
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString kept = dir.write("kept.ini", "old");
    // An owner-only file must stay owner-only after it is replaced, and writable by its owner.
    ASSERT_TRUE(QFile::setPermissions(kept, ownerOnly));
    ASSERT_TRUE(WriteFileAtomically(kept, "new"));
    EXPECT_EQ(QFile::permissions(kept) & 0x0077, 0); // neither group nor others
    EXPECT_TRUE(QFile::permissions(kept) & QFileDevice::WriteOwner);

    const QString limited = dir.file("copy.png");
    // The third argument gives the rights of a new file; the result may be no wider than them.
    ASSERT_TRUE(WriteFileAtomically(limited, "png", ownerOnly));
    EXPECT_EQ(QFile::permissions(limited) & 0x0077, 0);
}

// The password key: what stands where the key should be, and what sealing a password does then.
struct KeyCase {
    const char* name;
    // Puts the chosen state at the key path before the protector first reads it.
    std::function<void(const QString& key)> plant;
    bool sealed;        // a password can be sealed
    bool keyReplaced;   // ... with a fresh key that replaced the old one
    // An empty notice matches any text, so the case only checks the seal and the key.
    const char* notice; // part of what the user is told, or "" for nothing
};

// An ASSERT failure here ends only this helper, not the test that called it; the rights are set
// after the bytes are written.
void plant(const QString& path, const QByteArray& bytes,
           QFileDevice::Permissions permissions = QFileDevice::ReadOwner |
                                                  QFileDevice::WriteOwner) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.setPermissions(permissions);
}

// The first four states are unusable and get a fresh key with a notice; the last two are unsafe
// and are refused, with the key left as it was.
const KeyCase kKeyCases[] = {
    {"no key yet", [](const QString&) {}, true, true, ""},
    {"empty key", [](const QString& key) { plant(key, ""); }, true, true, "could not be used"},
    {"short key", [](const QString& key) { plant(key, "short"); }, true, true, "holds 5 bytes"},
    {"empty folder", [](const QString& key) { QDir().mkpath(key); }, true, true, "a folder"},
    {"key others may read",
     [](const QString& key) {
         // Read rights for others, on top of the owner's, make the key readable by other users.
         plant(key, QByteArray(32, 'k'),
               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
     },
     false, false, "can be read or changed by other users"},
    {"link to a key",
     [](const QString& key) {
         // The real key sits beside the path with owner-only rights, and the key path is a link to
         // it.
         plant(key + ".real", QByteArray(32, 'k'));
         QFile::link(key + ".real", key);
     },
     false, false, "symbolic link"},
};

TEST(PasswordKey, UnusableKeysAreReplacedUnsafeOnesRefused) {
    for (const KeyCase& c : kKeyCases) {
        TestFolder dir;
        const QString key = dir.file("config/password.key");
        // The config folder is made so that each state can be planted inside it.
        QDir().mkpath(dir.file("config"));
        c.plant(key);
        const QByteArray before = TestFolder::read(key);
        const PasswordProtector protector(key);
        const Result<PasswordProtector::Sealed> sealed = protector.protect("s3cret");
        EXPECT_EQ(sealed.ok(), c.sealed) << c.name;
        // On success the notice comes with the sealed value and on failure it is the error, so one
        // check covers both.
        const QString notice = sealed ? sealed->notice : sealed.error();
        EXPECT_TRUE(notice.contains(c.notice)) << c.name << ": " << notice.toStdString();
        if (c.sealed) {
            EXPECT_FALSE(sealed->stored.isEmpty()) << c.name;
            // The sealed value must open again with the same protector and give the password back.
            const Result<QString> opened = protector.unprotect(sealed->stored);
            EXPECT_TRUE(opened && *opened == "s3cret") << c.name;
            // A usable key is 32 bytes with no rights for group or others.
            EXPECT_EQ(TestFolder::read(key).size(), 32) << c.name;
            EXPECT_EQ(QFile::permissions(key) & 0x0077, 0) << c.name;
        }
        // Refused cases must leave the key's bytes as they were before.
        if (!c.keyReplaced) {
            EXPECT_EQ(TestFolder::read(key), before) << c.name;
        }
    }
}

TEST(PasswordKey, FullDiskSavesNoPasswordAndLeavesNoEmptyKey) {
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    disk.fill();
    const QString key = disk.file("password.key");
    // The key does not exist yet on a full disk, so protect must fail while creating it.
    const Result<PasswordProtector::Sealed> sealed = PasswordProtector(key).protect("s3cret");
    EXPECT_FALSE(sealed);
    EXPECT_TRUE(sealed.error().contains("No space left on device")) << sealed.error().toStdString();
    // No key is left behind, not even an empty one, and no temporary file either.
    EXPECT_FALSE(QFileInfo::exists(key));
    EXPECT_EQ(filesIn(disk.path()), QStringList());
}

} // namespace
} // namespace kestrova
