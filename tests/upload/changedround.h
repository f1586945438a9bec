#pragma once

#include "tests/upload/clirun.h"
#include "tests/upload/uploadfixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <QTimeZone>

namespace kestrova::test {

// Runs kestrova-cli upload to one server, the remote folder "www" and the server's own options
// already given, with these further arguments.
using UploadRun = std::function<CliRun(const QStringList& arguments)>;

// A publishing round with --changed-only --delete through `run`, on the local site and the
// server root of `places`: a dry run that changes nothing, the run that does what it planned,
// one that finds nothing to do, and then one after changes on both sides, after which the
// mirrored server folders equal the local ones byte for byte. Files outside the mirrored folders
// stay wherever they are.
// WriteChangedOnlyStart() writes the files of both sides first, for a server that must find
// them at its start.
inline void WriteChangedOnlyStart(const UploadPlaces& places) {
    places.writeSite();
    places.local.write(QStringLiteral("site/e.txt"), "e");
    places.serverRoot.write(QStringLiteral("www/gone.htm"), "gone");
    places.serverRoot.write(QStringLiteral("www/img/old.gif"), "old");
    places.serverRoot.write(QStringLiteral("www/stale/keep.htm"), "not mirrored");
    places.serverRoot.write(QStringLiteral("outside.htm"), "outside the remote folder");
}

inline void CheckChangedOnlyRound(const UploadPlaces& places, const UploadRun& run) {
    const QString site = places.local.file(QStringLiteral("site"));
    const QStringList options{"--changed-only", "--delete", site};

    const QMap<QString, QByteArray> before = TreeContents(places.serverRoot.path());
    const CliRun dry = run(QStringList{"--dry-run"} + options);
    ASSERT_EQ(dry.status, 0) << dry.err.toStdString();
    const QStringList plan{"delete gone.htm", "delete img/old.gif", "send a.htm",    "send b.gif",
                           "send css/d.css",  "send e.txt",         "send img/c.gif"};
    EXPECT_EQ(PlanLines(dry.out), plan) << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains("Plan: send 5 files (24 bytes), delete 2 files, 0 files "
                                 "unchanged.\n"))
        << dry.out.toStdString();
    EXPECT_EQ(TreeContents(places.serverRoot.path()), before) << "a dry run changes nothing";

    const CliRun first = run(options);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(PlanLines(first.out), plan) << "the run does what the dry run planned";
    EXPECT_TRUE(first.out.contains("Deleted 2 files.\n")) << first.out.toStdString();
    QMap<QString, QByteArray> expected = TreeContents(site);
    expected.insert(QStringLiteral("stale/keep.htm"), "not mirrored");
    EXPECT_EQ(TreeContents(places.serverRoot.file("www/")), expected);
    EXPECT_EQ(TestFolder::read(places.serverRoot.file("outside.htm")), "outside the remote folder");

    const CliRun again = run(options);
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(PlanLines(again.out), QStringList()) << "nothing changed, nothing goes";
    EXPECT_TRUE(again.out.contains("Sent 0 files, 0 bytes.\n")) << again.out.toStdString();

    // Changed here keeping its size and time stamp; on the server a file of another size, one
    // of the same size with another stamp, one removed; one file gone from here.
    Rewrite(places.local.file("site/a.htm"), "<p>A</p>");
    places.serverRoot.write(QStringLiteral("www/b.gif"), "GIF89a and more");
    const QString serverCopy = places.serverRoot.write(QStringLiteral("www/img/c.gif"), "GIF89X");
    QFile touched(serverCopy);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc()),
                                    QFileDevice::FileModificationTime));
    touched.close();
    QFile::remove(places.serverRoot.file("www/css/d.css"));
    QFile::remove(places.local.file("site/e.txt"));

    const CliRun changed = run(options);
    ASSERT_EQ(changed.status, 0) << changed.err.toStdString();
    EXPECT_EQ(PlanLines(changed.out), (QStringList{"delete e.txt", "send a.htm", "send b.gif",
                                                   "send css/d.css", "send img/c.gif"}))
        << changed.out.toStdString();
    expected = TreeContents(site);
    expected.insert(QStringLiteral("stale/keep.htm"), "not mirrored");
    EXPECT_EQ(TreeContents(places.serverRoot.file("www/")), expected);
}

} // namespace kestrova::test
