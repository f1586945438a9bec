// Reading a page's dependency list back for an upload: only files inside the list's folder, lines
// read from that folder, a copied site folder sending its own files, and a list brought up to
// date from its page first.

#include "generation/dependencylist.h"
#include "generation/pagecheck.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace kestrova::test {
namespace {

QByteArray Lines(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QStringList Texts(const QList<PageFinding>& findings) {
    QStringList texts;
    for (const PageFinding& finding : findings)
        texts.append(finding.line());
    return texts;
}

TEST(DependencyListReading, ReadsLinesFromItsFolderAndNothingOutOfIt) {
    TestFolder f;
    const QString page = f.write(QStringLiteral("site/index.htm"), "<title>x</title>");
    f.write(QStringLiteral("site/img/b.png"), TinyPng());
    const QString above = f.write(QStringLiteral("c.png"), TinyPng());
    const QString secret = f.write(QStringLiteral("outside/secret.txt"), "secret");
    ASSERT_TRUE(
        QFile::link(f.file(QStringLiteral("outside")), f.file(QStringLiteral("site/theme"))));
    const QString list =
        f.write(QStringLiteral("site/index.htm.files"),
                Lines({":: List of dependency files for " + page, "", page, "img/b.png", "../c.png",
                       secret, "theme/secret.txt", f.file(QStringLiteral("site/gone.png"))}));

    const std::optional<ListedFiles> listed = ReadDependencyList(list);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->files, (QStringList{page, f.file(QStringLiteral("site/img/b.png"))}));
    const QStringList findings = Texts(listed->findings);
    ASSERT_EQ(findings.size(), 3) << findings.join(u'\n').toStdString();
    for (const QString& out : {above, secret, f.file(QStringLiteral("site/theme/secret.txt"))})
        EXPECT_TRUE(findings.contains("error: the list names " + out +
                                      ", which climbs out of the page's folder, so it is not sent: "
                                      "put the file in the page's folder and save the page again"))
            << out.toStdString();

    EXPECT_FALSE(ReadDependencyList(f.file(QStringLiteral("site/none.htm.files"))));
}

// The list holds full paths; a site folder copied elsewhere sends the copy's files, and the check
// of the copy finds its list complete.
TEST(DependencyListReading, ACopiedSiteFolderSendsItsOwnFiles) {
    TestFolder original, copy;
    const QByteArray text = "<title>x</title><meta name=description content=x>"
                            "<link rel=stylesheet href=css/style.css><img src=a.png alt=x>"
                            "<img src=\"img/b c.png\" alt=x>";
    const QStringList files{"index.htm", "css/style.css", "a.png", "img/b c.png", "extra.png"};
    for (const TestFolder* folder : {&original, &copy})
        for (const QString& file : files)
            folder->write(QStringLiteral("site/") + file,
                          file == u"index.htm" ? text : QByteArray("p{}"));
    const QString page = original.file(QStringLiteral("site/index.htm"));
    ASSERT_TRUE(UpdateDependencyList(page));
    // A file only the original folder has, listed by hand, stays behind.
    const QString only = original.write(QStringLiteral("site/only-here.png"), TinyPng());
    QFile::remove(copy.file(QStringLiteral("site/extra.png")));
    const QByteArray list = TestFolder::read(page + QStringLiteral(".files"));
    const QString copiedList =
        copy.write(QStringLiteral("site/index.htm.files"),
                   list + Lines({original.file(QStringLiteral("site/extra.png")), only}));

    const std::optional<ListedFiles> listed = ReadDependencyList(copiedList);
    ASSERT_TRUE(listed);
    QStringList expected;
    for (const QString& file : files.first(4))
        expected.append(copy.file(QStringLiteral("site/") + file));
    EXPECT_EQ(listed->files, expected);
    EXPECT_EQ(Texts(listed->findings).size(), 2); // extra.png and only-here.png: not sent

    const Result<CheckedPage> checked = CheckPage(copy.file(QStringLiteral("site/index.htm")));
    ASSERT_TRUE(checked);
    for (const PageFinding& finding : checked->findings)
        EXPECT_FALSE(finding.text.contains(QStringLiteral("missing from its dependency list")))
            << finding.line().toStdString();
}

// A page edited in another editor: uploading it through its list sends what it names now, and
// leaves the list up to date. A list without a page beside it is read as it stands.
TEST(DependencyListReading, AnUploadBringsThePagesListUpToDateFirst) {
    TestFolder f;
    const QString page = f.write(QStringLiteral("site/index.htm"), "<img src=a.png alt=x>");
    f.write(QStringLiteral("site/a.png"), TinyPng());
    ASSERT_TRUE(UpdateDependencyList(page));
    f.write(QStringLiteral("site/index.htm"), "<img src=img/later.png alt=x><img src=beside.png "
                                              "alt=x>");
    const QString later = f.write(QStringLiteral("site/img/later.png"), TinyPng());
    const QString beside = f.write(QStringLiteral("site/beside.png"), TinyPng());

    const std::optional<ListedFiles> sent = FilesToUpload(page + QStringLiteral(".files"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->files, (QStringList{page, later, beside}));
    EXPECT_TRUE(sent->findings.isEmpty());
    EXPECT_EQ(ReadDependencyList(page + QStringLiteral(".files"))->files, sent->files);

    const QString loose = f.write(QStringLiteral("site/notes.txt.files"), Lines({"a.png"}));
    EXPECT_EQ(FilesToUpload(loose)->files, QStringList{f.file(QStringLiteral("site/a.png"))});
    EXPECT_FALSE(FilesToUpload(f.file(QStringLiteral("site/gone.htm.files"))));
}

} // namespace
} // namespace kestrova::test
