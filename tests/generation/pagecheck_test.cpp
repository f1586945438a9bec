#include "generation/pagecheck.h"
#include "tests/support/testfiles.h"

#include <functional>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>

namespace kestrova::test {
namespace {

// A page with nothing to find: a title, a description, a picture with its alt text beside it.
QByteArray Page(const QByteArray& head, const QByteArray& body) {
    return "<!DOCTYPE html>\n<html><head>" + head + "</head><body>" + body + "</body></html>\n";
}
const QByteArray kHead = "<title>Thimbleclock</title><meta name=\"description\" content=\"Time.\">";

QByteArray WidePng() {
    QImage image(2100, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct CheckCase {
    const char* name;
    // Lays out the page and its files in the folder; returns the page's path.
    std::function<QString(const TestFolder&)> layOut;
    PageFinding::Severity severity;
    const char* says; // part of the one finding
};

QString Site(const TestFolder& folder, const QByteArray& head, const QByteArray& body) {
    folder.write(QStringLiteral("site/a.png"), TinyPng());
    return folder.write(QStringLiteral("site/index.htm"), Page(head, body));
}

using enum PageFinding::Severity;

const CheckCase kCases[] = {
    {"MissingPicture",
     [](const TestFolder& f) { return Site(f, kHead, "<img src=gone.png alt=x>"); }, Error,
     "<img> src=\"gone.png\" names"},
    {"MissingStyleSheet",
     [](const TestFolder& f) { return Site(f, kHead + "<link rel=stylesheet href=gone.css>", ""); },
     Error, "<link> href=\"gone.css\" names"},
    {"MissingScript",
     [](const TestFolder& f) { return Site(f, kHead, "<script src=\"js/gone.js\"></script>"); },
     Error, "<script> src=\"js/gone.js\" names"},
    {"MissingIcon",
     [](const TestFolder& f) { return Site(f, kHead + "<link rel=icon href=gone.ico>", ""); },
     Error, "<link> href=\"gone.ico\" names"},
    {"MissingSrcsetCandidate",
     [](const TestFolder& f) {
         return Site(f, kHead, "<img src=a.png srcset=\"a.png 1x, gone@2x.png 2x\" alt=\"\">");
     },
     Error, "<img> srcset=\"gone@2x.png\" names"},
    {"MissingFileOfAStyleSheet",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/css/style.css"), "body{background:url('../gone.png')}");
         return Site(f, kHead + "<link rel=stylesheet href=css/style.css>", "");
     },
     Error, "style.css url=\"../gone.png\" names"},
    {"MissingFileOfAStyleAttribute",
     [](const TestFolder& f) {
         return Site(f, kHead, "<div style=\"background: url(gone.jpg)\">x</div>");
     },
     Error, "style url=\"gone.jpg\" names"},
    {"FileAddress",
     [](const TestFolder& f) { return Site(f, kHead, "<img src=file:///home/me/a.png alt=x>"); },
     Error, "is an address on this computer"},
    {"WindowsPath",
     [](const TestFolder& f) { return Site(f, kHead, "<img src=\"C:\\pics\\a.png\" alt=x>"); },
     Error, "is a Windows path on this computer"},
    {"AbsolutePath",
     [](const TestFolder& f) {
         const QByteArray path = f.write(QStringLiteral("elsewhere/b.png"), TinyPng()).toUtf8();
         return Site(f, kHead, "<img src=\"" + path + "\" alt=x>");
     },
     Error, "is a path on this computer"},
    {"OutOfThePagesFolder",
     [](const TestFolder& f) {
         f.write(QStringLiteral("b.png"), TinyPng());
         return Site(f, kHead, "<img src=../b.png alt=x>");
     },
     Error, "climbs out of the page's folder"},
    {"PictureWithoutAlt", [](const TestFolder& f) { return Site(f, kHead, "<img src=a.png>"); },
     Error, "<img src=\"a.png\"> has no alt text"},
    {"NoTitle",
     [](const TestFolder& f) {
         return Site(f, "<meta name=description content=x><title> </title>", "");
     },
     Error, "the page has no <title>"},
    {"LinkToAMissingFragment",
     [](const TestFolder& f) { return Site(f, kHead, "<a href=#order>Buy</a><p id=buy>x</p>"); },
     Warning, "<a href=\"#order\"> leads nowhere"},
    {"NoDescription",
     [](const TestFolder& f) { return Site(f, "<title>Thimbleclock</title>", ""); }, Warning,
     "no <meta name=\"description\">"},
    {"WidePicture",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/wide.png"), WidePng());
         return Site(f, kHead, "<img src=wide.png alt=x>");
     },
     Warning, "wide.png is 2100 pixels wide"},
    {"HeavyPicture",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/heavy.jpg"), QByteArray(600 * 1024, 'j'));
         return Site(f, kHead, "<img src=heavy.jpg alt=x>");
     },
     Warning, "heavy.jpg weighs 600.0 kB"},
    {"HeavyPage",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/app.js"), QByteArray(2200 * 1024, ' '));
         return Site(f, kHead, "<script src=app.js></script>");
     },
     Warning, "the page and its files weigh 2.1 MB"},
    {"RelativeSharingPicture",
     [](const TestFolder& f) {
         return Site(f, kHead + "<meta property=og:image content=a.png>", "");
     },
     Warning, "<meta property=\"og:image\"> is \"a.png\""},
    {"FileTheListLacks",
     [](const TestFolder& f) {
         const QString page = Site(f, kHead, "<img src=a.png alt=x>");
         f.write(QStringLiteral("site/index.htm.files"), ":: list\r\n" + page.toUtf8() + "\r\n");
         return page;
     },
     Warning, "a.png is used by the page but missing from its dependency list"},
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class PageCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(PageCheck, FindsTheOneDefectSeededInThePage) {
    TestFolder folder;
    const QString page = GetParam().layOut(folder);
    const Result<QList<PageFinding>> findings = CheckPage(page);
    ASSERT_TRUE(findings) << findings.error().toStdString();
    ASSERT_EQ(findings->size(), 1) << [&] {
        std::string all;
        for (const PageFinding& finding : *findings)
            all += finding.line().toStdString() + "\n";
        return all;
    }();
    EXPECT_EQ(findings->first().severity, GetParam().severity);
    EXPECT_TRUE(findings->first().text.contains(QString::fromUtf8(GetParam().says)))
        << findings->first().line().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Defects, PageCheck, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageCheckOf, AGoodPageFindsNothingAndAMissingPageCannotBeChecked) {
    TestFolder folder;
    const QString page = Site(folder, kHead + "<link rel=stylesheet href=\"s%20s.css\">",
                              "<img src=a.png alt=\"\"><a href=\"https://example.org/\">x</a>"
                              "<a href=#top>top</a><a href=other.htm>next</a>");
    folder.write(QStringLiteral("site/s s.css"), "p{color:red}");
    const Result<QList<PageFinding>> findings = CheckPage(page);
    ASSERT_TRUE(findings);
    EXPECT_TRUE(findings->isEmpty()) << findings->first().line().toStdString();

    const Result<QList<PageFinding>> gone = CheckPage(folder.file(QStringLiteral("site/gone.htm")));
    EXPECT_FALSE(gone);
    EXPECT_TRUE(gone.error().contains(QStringLiteral("gone.htm cannot be read")));
}

} // namespace
} // namespace kestrova::test
