#include "generation/projectstore.h"
#include "generation/salespageproject.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using test::TestFolder;

QByteArray sampleBytes() {
    return TestFolder::read(test::sourceFolder() + QStringLiteral("/sites/Thimbleclock.ini"));
}

// The sample as it was saved before projects knew their site's address.
QByteArray olderBytes() {
    return sampleBytes().replace("txtSiteAddress=\r\n", "");
}

// Loading a project and saving it again leaves its file as it was: every key in its place, the
// misspelt "txtProlemSolution" included. An older file gains the site address's key alone, at the
// end of its text section.
TEST(ProjectStore, LoadsAndSavesProjectFilesByteForByte) {
    struct Case {
        const char* name;
        QByteArray file;
        QByteArray savedAgain;
    };
    QByteArray olderWithKey = olderBytes();
    olderWithKey.insert(olderWithKey.indexOf("[lvwTestimonial]"), "txtSiteAddress=\r\n");
    const Case cases[] = {
        {"the sample", sampleBytes(), sampleBytes()},
        {"an older file", olderBytes(), olderWithKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder program;
        program.write(QStringLiteral("sites/Thimbleclock.ini"), c.file);
        const ProjectStore store(DataFolders(program.path()),
                                 PasswordProtector(program.file(QStringLiteral("key"))));
        SalesPageProject project;
        const Result<Done> loaded = store.load(QStringLiteral("Thimbleclock.ini"), project);
        ASSERT_TRUE(loaded) << loaded.error().toStdString();
        ASSERT_EQ(loaded->notice, QString());
        EXPECT_EQ(project.txtSoftwareName, QStringLiteral("Thimbleclock"));
        EXPECT_TRUE(project.txtProlemSolution.contains(QStringLiteral("\r\n")));
        EXPECT_FALSE(project.lvwFAQ.isEmpty());
        EXPECT_FALSE(project.lvwTestimonial.isEmpty());

        ASSERT_TRUE(store.save(QStringLiteral("Thimbleclock.ini"), project));
        EXPECT_EQ(TestFolder::read(program.file(QStringLiteral("sites/Thimbleclock.ini"))),
                  c.savedAgain);
        // Written into a new file, the project comes out as the sample is.
        ASSERT_TRUE(store.save(QStringLiteral("Copy.ini"), project));
        EXPECT_EQ(TestFolder::read(program.file(QStringLiteral("sites/Copy.ini"))), sampleBytes());
    }
}

// A file that is no project text changes nothing of the project it was to be loaded into.
TEST(ProjectStore, AnUnreadableFileIsReportedAndChangesNothing) {
    TestFolder program;
    program.write(QStringLiteral("sites/Binary.ini"), QByteArray("\xff\xfe\0\0[TEXT]", 10));
    const ProjectStore store(DataFolders(program.path()),
                             PasswordProtector(program.file(QStringLiteral("key"))));
    SalesPageProject project;
    project.txtSoftwareName = QStringLiteral("Acme Notes");
    const Result<Done> loaded = store.load(QStringLiteral("Binary.ini"), project);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(loaded.error().contains(QStringLiteral("Binary.ini cannot be read")))
        << loaded.error().toStdString();
    EXPECT_EQ(project.txtSoftwareName, QStringLiteral("Acme Notes"));
}

} // namespace
} // namespace kestrova
