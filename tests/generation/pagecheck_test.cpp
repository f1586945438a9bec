/*
 * Tests for CheckPage and the dependency list. The PageCheck suite builds a site folder holding
 * one seeded defect and expects exactly one finding, with the given severity and a fragment of its
 * text. A separate test checks that a sound page yields no findings and the right file count, and
 * that an unreadable page yields an error. The PageReading suite feeds unusual pages to the check:
 * links that escape the folder, deep nesting, NUL bytes, UTF-16 text, chained style sheets and
 * manifests. For each page it requires that the findings, fileCount and the list written by
 * UpdateDependencyList agree, and that checking again once the list exists gives the same
 * findings.
 */
#include "generation/dependencylist.h"
#include "generation/pagecheck.h"
#include "tests/support/testfiles.h"

#include <functional>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QStringEncoder>

namespace kestrova::test {
namespace {

// A page with nothing to find: a title, a description, a picture with its alt text beside it.
QByteArray Page(const QByteArray& head, const QByteArray& body) {
    // The page always carries lang="en", so only the head and body passed in can hold a defect.
    return "<!DOCTYPE html>\n<html lang=\"en\"><head>" + head + "</head><body>" + body +
           "</body></html>\n";
}
// Supplies both a title and a description, so cases that drop either one (NoTitle, NoDescription)
// pass their own head.
const QByteArray kHead = "<title>Thimbleclock</title><meta name=\"description\" content=\"Time.\">";

QByteArray WidePng() {
    // At 2100 pixels the width is what the WidePicture case expects in its finding text. A height
    // of 4 keeps the encoded file small, so the width warning can stay the case's single finding.
    QImage image(2100, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    // The QBuffer writes straight into bytes, so the encoded PNG is returned without touching the
    // disk.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct CheckCase {
    const char* name;
    // Lays out the page and its files in the folder; returns the page's path.
    std::function<QString(const TestFolder&)> layOut;
    // Expected severity of the single finding the page must produce.
    PageFinding::Severity severity;
    const char* says; // part of the one finding
};

// Every site gets site/a.png, so a page can point at a picture that exists. The returned path is
// that of site/index.htm, as folder.write reports it.
QString Site(const TestFolder& folder, const QByteArray& head, const QByteArray& body) {
    folder.write(QStringLiteral("site/a.png"), TinyPng());
    return folder.write(QStringLiteral("site/index.htm"), Page(head, body));
}

using enum PageFinding::Severity;

// Apart from its seeded defect, each page is sound: pictures carry width, height and alt, so the
// size and alt checks stay quiet unless a case omits them on purpose.
const CheckCase kCases[] = {
    {"MissingPicture",
     [](const TestFolder& f) {
         // gone.png is never written, while a.png exists from Site.
         return Site(f, kHead, "<img width=1 height=1 src=gone.png alt=x>");
     },
     Error, "<img> src=\"gone.png\" names"},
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
         // The first candidate exists and the second does not. alt="" is empty but present, and
         // the case expects no alt finding for it.
         return Site(
             f, kHead,
             "<img width=1 height=1 src=a.png srcset=\"a.png 1x, gone@2x.png 2x\" alt=\"\">");
     },
     Error, "<img> srcset=\"gone@2x.png\" names"},
    {"MissingFileOfAStyleSheet",
     [](const TestFolder& f) {
         // The url is resolved against the sheet, not the page: css/style.css plus ../gone.png
         // gives site/gone.png, which is absent.
         f.write(QStringLiteral("site/css/style.css"), "body{background:url('../gone.png')}");
         return Site(f, kHead + "<link rel=stylesheet href=css/style.css>", "");
     },
     Error, "style.css url=\"../gone.png\" names"},
    {"MissingFileOfAStyleAttribute",
     [](const TestFolder& f) {
         // A url inside an inline style attribute is checked like one in a sheet.
         return Site(f, kHead, "<div style=\"background: url(gone.jpg)\">x</div>");
     },
     Error, "style url=\"gone.jpg\" names"},
    {"FileAddress",
     [](const TestFolder& f) {
         return Site(f, kHead, "<img width=1 height=1 src=file:///home/me/a.png alt=x>");
     },
     Error, "is an address on this computer"},
    {"WindowsPath",
     [](const TestFolder& f) {
         // Quoted so the backslashes reach the page. Written in C++ as "C:\\pics\\a.png", it
         // appears in the file as C:\pics\a.png.
         return Site(f, kHead, "<img width=1 height=1 src=\"C:\\pics\\a.png\" alt=x>");
     },
     Error, "is a Windows path on this computer"},
    {"AbsolutePath",
     [](const TestFolder& f) {
         // This absolute path names a file that does exist, just outside site/. It is still
         // reported as a path on this computer.
         const QByteArray path = f.write(QStringLiteral("elsewhere/b.png"), TinyPng()).toUtf8();
         return Site(f, kHead, "<img width=1 height=1 src=\"" + path + "\" alt=x>");
     },
     Error, "is a path on this computer"},
    {"OutOfThePagesFolder",
     [](const TestFolder& f) {
         // b.png sits one level above site/, so ../b.png resolves to a real file outside the
         // page's folder.
         f.write(QStringLiteral("b.png"), TinyPng());
         return Site(f, kHead, "<img width=1 height=1 src=../b.png alt=x>");
     },
     Error, "climbs out of the page's folder"},
    {"PictureWithoutAlt",
     [](const TestFolder& f) { return Site(f, kHead, "<img width=1 height=1 src=a.png>"); }, Error,
     "<img src=\"a.png\"> has no alt text"},
    {"NoTitle",
     [](const TestFolder& f) {
         // A title holding only a space counts as no title. The description is present, so this is
         // the one finding.
         return Site(f, "<meta name=description content=x><title> </title>", "");
     },
     Error, "the page has no <title>"},
    {"LinkToAMissingFragment",
     [](const TestFolder& f) { return Site(f, kHead, "<a href=#order>Buy</a><p id=buy>x</p>"); },
     Warning, "<a href=\"#order\"> leads nowhere"},
    {"NoLanguage",
     [](const TestFolder& f) {
         // Written without Page, so there is no html element and no lang at all.
         return f.write(QStringLiteral("site/index.htm"), "<title>T</title><meta name=description "
                                                          "content=x><p>Words without a tongue");
     },
     Warning, "the page names no language"},
    {"BlankLanguage",
     [](const TestFolder& f) {
         // An upper-case HTML and LANG whose value is only a space must give the same warning as
         // no lang.
         return f.write(QStringLiteral("site/index.htm"),
                        "<!DOCTYPE html><HTML LANG=\" \"><head>" + kHead + "</head></HTML>");
     },
     Warning, "the page names no language"},
    {"NoDescription",
     [](const TestFolder& f) { return Site(f, "<title>Thimbleclock</title>", ""); }, Warning,
     "no <meta name=\"description\">"},
    {"WidePicture",
     [](const TestFolder& f) {
         // The page references wide.png, written from WidePng.
         f.write(QStringLiteral("site/wide.png"), WidePng());
         return Site(f, kHead, "<img width=1 height=1 src=wide.png alt=x>");
     },
     Warning, "wide.png is 2100 pixels wide"},
    {"HeavyPicture",
     [](const TestFolder& f) {
         // 600 × 1024 = 614400 bytes, reported as 600.0 kB, so a kB here is 1024 bytes. The bytes
         // are not a real JPEG; only the size matters.
         f.write(QStringLiteral("site/heavy.jpg"), QByteArray(600 * 1024, 'j'));
         return Site(f, kHead, "<img width=1 height=1 src=heavy.jpg alt=x>");
     },
     Warning, "heavy.jpg weighs 600.0 kB"},
    {"HeavyPictureInOneSize",
     [](const TestFolder& f) {
         // 250 × 1024 bytes gives 250.0 kB. With no smaller size offered the case warns, while the
         // good-page test below offers one and gets nothing.
         f.write(QStringLiteral("site/photo.jpg"), QByteArray(250 * 1024, 'j'));
         return Site(f, kHead, "<img width=1 height=1 src=photo.jpg alt=x>");
     },
     Warning, "photo.jpg weighs 250.0 kB and the page offers no smaller size of it"},
    {"PictureWithoutSize",
     [](const TestFolder& f) { return Site(f, kHead, "<img src=a.png height=1 alt=x>"); }, Warning,
     "<img src=\"a.png\"> does not give its width and height"},
    {"HeavyPage",
     [](const TestFolder& f) {
         // 2200 × 1024 = 2252800 bytes. Taking 1 MB as 1024 kB, 2200 / 1024 ≈ 2.148, which the
         // finding rounds to 2.1 MB.
         f.write(QStringLiteral("site/app.js"), QByteArray(2200 * 1024, ' '));
         return Site(f, kHead, "<script src=app.js></script>");
     },
     Warning, "the page and its files weigh 2.1 MB"},
    {"RelativeSharingPicture",
     [](const TestFolder& f) {
         // a.png exists, so the only finding is that a sharing picture is given as a relative
         // address.
         return Site(f, kHead + "<meta property=og:image content=a.png>", "");
     },
     Warning, "<meta property=\"og:image\"> is \"a.png\""},
    {"FileTheListLacks",
     [](const TestFolder& f) {
         const QString page = Site(f, kHead, "<img width=1 height=1 src=a.png alt=x>");
         // The list is written after the page so the page's full path is known. It has a ":: list"
         // header and CRLF line ends, and it names only the page, leaving out a.png.
         f.write(QStringLiteral("site/index.htm.files"), ":: list\r\n" + page.toUtf8() + "\r\n");
         return page;
     },
     Warning, "a.png is used by the page but missing from its dependency list"},
};

// gtest finds PrintTo by argument lookup, so failure messages show the case's name instead of the
// struct's raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class PageCheck : public testing::TestWithParam<CheckCase> {};

// Joins each finding's line() with newlines, so a failed assertion shows every finding the check
// made.
std::string Lines(const QList<PageFinding>& findings) {
    std::string all;
    for (const PageFinding& finding : findings)
        all += finding.line().toStdString() + "\n";
    return all;
}

TEST_P(PageCheck, FindsTheOneDefectSeededInThePage) {
    TestFolder folder;
    const QString page = GetParam().layOut(folder);
    const Result<CheckedPage> checked = CheckPage(page);
    // Stops the test if the page could not be checked at all, and prints the reason.
    ASSERT_TRUE(checked) << checked.error().toStdString();
    const QList<PageFinding>& findings = checked->findings;
    // Exactly one finding; if there are more or fewer, all of them are printed.
    ASSERT_EQ(findings.size(), 1) << Lines(findings);
    EXPECT_EQ(findings.first().severity, GetParam().severity);
    // The expected text need only be contained in the finding, not equal to it.
    EXPECT_TRUE(findings.first().text.contains(QString::fromUtf8(GetParam().says)))
        << findings.first().line().toStdString();
}

// Test names come from the case names, so each name must be unique and a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(Defects, PageCheck, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageCheckOf, AGoodPageFindsNothingAndAMissingPageCannotBeChecked) {
    TestFolder folder;
    // A photo over 200 kB is fine where phones get a smaller size of it.
    folder.write(QStringLiteral("site/photo.jpg"), QByteArray(250 * 1024, 'j'));
    // The bytes "RIFF" stand for a small WebP. Only its existence and the 480w srcset entry make
    // it the smaller size of photo.jpg.
    folder.write(QStringLiteral("site/photo-480.webp"), "RIFF");
    // The page also holds an external https link, a #top fragment, a link to the unwritten
    // other.htm and an empty alt. The test expects none of these to be reported, and the %20 in
    // the sheet's href must resolve to "s s.css".
    const QString page =
        Site(folder, kHead + "<link rel=stylesheet href=\"s%20s.css\">",
             "<img width=1 height=1 src=a.png alt=\"\"><a href=\"https://example.org/\">x</a>"
             "<a href=#top>top</a><a href=other.htm>next</a>"
             "<picture><source type=image/webp srcset=\"photo-480.webp 480w\">"
             "<img src=photo.jpg width=4 height=3 alt=x></picture>");
    // Written after the page; it only has to exist by the time CheckPage runs.
    folder.write(QStringLiteral("site/s s.css"), "p{color:red}");
    const Result<CheckedPage> checked = CheckPage(page);
    ASSERT_TRUE(checked);
    EXPECT_TRUE(checked->findings.isEmpty()) << Lines(checked->findings);
    // 4 = s s.css, a.png, photo-480.webp and photo.jpg; the page itself is not counted.
    EXPECT_EQ(checked->fileCount, 4); // the style sheet and the pictures

    // gone.htm was never written.
    const Result<CheckedPage> gone = CheckPage(folder.file(QStringLiteral("site/gone.htm")));
    EXPECT_FALSE(gone);
    EXPECT_TRUE(gone.error().contains(QStringLiteral("gone.htm cannot be read")));
}

// Pages as other editors and attackers write them. Each case names what the check must find
// (every finding, in part) and the files the page's dependency list must hold beside the page;
// the check and the list always agree.
struct ReadingCase {
    const char* name;
    // Writes the files the page uses below the folder; returns the page's text.
    std::function<QByteArray(const TestFolder&)> layOut;
    // Every entry must be contained in some finding, and the number of findings must equal the
    // number of entries.
    QList<const char*> says;
    // Compared against the written list in this order, after the page itself.
    QStringList listed; // below site/
};

// A real folder outside the page's, holding a private key, and a link to it inside the page's.
void LinkOut(const TestFolder& f) {
    // outside/ lies beside site/, not inside it. site/theme is a link to outside/, so paths
    // through theme look inside the folder but lead out of it.
    f.write(QStringLiteral("outside/.ssh/id_ed25519"), "PRIVATE KEY");
    f.makeFolder(QStringLiteral("site"));
    ASSERT_TRUE(
        QFile::link(f.file(QStringLiteral("outside")), f.file(QStringLiteral("site/theme"))));
}

QByteArray Nested(const QByteArray& open, const QByteArray& close, const QByteArray& inner,
                  int depth) {
    // For example, depth 2 with open "<div>" gives "<div><div>" + inner + "</div></div>".
    return open.repeated(depth) + inner + close.repeated(depth);
}

const ReadingCase kReadingCases[] = {
    {"KeyThroughALinkOutOfTheFolder",
     [](const TestFolder& f) {
         LinkOut(f);
         // Written as text, the path stays within site/, but it resolves through the link to
         // outside/. The key must be reported and must never appear in the list, hence the empty
         // listed.
         return Page(kHead + "<link rel=icon href=\"theme/.ssh/id_ed25519\">", "");
     },
     {"<link> href=\"theme/.ssh/id_ed25519\" climbs out of the page's folder"},
     {}},
    {"LinkedFileThroughALinkOutOfTheFolder",
     [](const TestFolder& f) {
         LinkOut(f);
         // A plain <a> link through the same link must be reported too.
         return Page(kHead, "<a href=\"theme/.ssh/id_ed25519\">key</a>");
     },
     {"<a> href=\"theme/.ssh/id_ed25519\" climbs out of the page's folder"},
     {}},
    {"StyleThroughALinkOutOfTheFolder",
     [](const TestFolder& f) {
         LinkOut(f);
         // The same escape through a url in a style element.
         return Page(kHead + "<style>p{background:url(theme/.ssh/id_ed25519)}</style>", "");
     },
     {"style url=\"theme/.ssh/id_ed25519\" climbs out of the page's folder"},
     {}},
    {"UpTheFolderTree",
     [](const TestFolder& f) {
         f.write(QStringLiteral("b.png"), TinyPng());
         // pics/.. returns to site/, and the second .. leaves it. The folder pics need not exist.
         return Page(kHead, "<img width=1 height=1 src=\"pics/../../b.png\" alt=x>");
     },
     {"<img> src=\"pics/../../b.png\" climbs out of the page's folder"},
     {}},
    {"LinkThatStaysInsideTheFolder",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/pictures/a.png"), TinyPng());
         // EXPECT is used because ASSERT_* cannot appear in a lambda that returns a value.
         EXPECT_TRUE(QFile::link(f.file(QStringLiteral("site/pictures")),
                                 f.file(QStringLiteral("site/img"))));
         // The link and its target both lie inside site/, so nothing is reported. The list keeps
         // the path as the page names it, img/a.png.
         return Page(kHead, "<img width=1 height=1 src=img/a.png alt=x>");
     },
     {},
     {"img/a.png"}},
    {"ThreeHundredNestedDivisions",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.png"), TinyPng());
         // The picture 300 divisions deep must still be found and listed, and the missing one
         // after them reported.
         return Page(kHead,
                     Nested("<div>", "</div>", "<img width=1 height=1 src=a.png alt=x>", 300) +
                         "<img width=1 height=1 src=gone.png alt=x>");
     },
     {"<img> src=\"gone.png\" names"},
     {"a.png"}},
    {"ThreeHundredUnclosedFonts",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.png"), TinyPng());
         // 300 font elements are opened and never closed before the two pictures.
         return Page(
             kHead,
             QByteArray("<font>x").repeated(300) +
                 "<img width=1 height=1 src=a.png alt=x><img width=1 height=1 src=gone.png alt=x>");
     },
     {"<img> src=\"gone.png\" names"},
     {"a.png"}},
    {"NulByteInTheText",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.png"), TinyPng());
         // Building with QByteArray keeps the NUL byte; joined as string literals, the text would
         // end at it.
         return Page(kHead, QByteArray("<img width=1 height=1 src=a.png alt=x><p>") + '\0' +
                                "</p><img width=1 height=1 src=gone.png alt=x>");
     },
     {"<img> src=\"gone.png\" names"},
     {"a.png"}},
    {"PageSavedAsUtf16",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.png"), TinyPng());
         // The whole page, BOM included, is encoded as UTF-16 little-endian before it is written.
         QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
         return QByteArray(encoder(QString::fromUtf8(Page(
             kHead,
             "<img width=1 height=1 src=a.png alt=x><img width=1 height=1 src=gone.png alt=x>"))));
     },
     {"<img> src=\"gone.png\" names"},
     {"a.png"}},
    {"ImportInAStyleElement",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.css"), "p{}");
         // Both quote styles of @import must be read; only the existing a.css is listed.
         return Page(kHead + "<style>@import \"a.css\"; @import 'gone.css';</style>", "");
     },
     {"style @import=\"gone.css\" names"},
     {"a.css"}},
    {"ImportsOfStyleSheetsReadInTurn",
     [](const TestFolder& f) {
         // A chain: a.css imports css/b.css, which imports css/c.less. Each url is resolved
         // against its own sheet, so b.css's ../bg.png is site/bg.png and c.less's gone.png is
         // site/css/gone.png.
         f.write(QStringLiteral("site/a.css"), "@import url(css/b.css);");
         f.write(QStringLiteral("site/css/b.css"),
                 "@import url(\"c.less\") screen; p{background:url(../bg.png)}");
         f.write(QStringLiteral("site/css/c.less"), "q{background:url(gone.png)}");
         f.write(QStringLiteral("site/bg.png"), TinyPng());
         return Page(kHead + "<link rel=stylesheet href=a.css>", "");
     },
     {"c.less url=\"gone.png\" names"},
     {"a.css", "css/b.css", "css/c.less", "bg.png"}},
    {"ImageSet",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.png"), TinyPng());
         f.write(QStringLiteral("site/b.png"), TinyPng());
         // image-set accepts both a quoted string and url(); the -webkit- form is read the same
         // way.
         return Page(kHead + "<style>p{background:image-set('a.png' 1x, url(b.png) 2x)}"
                             "q{background:-webkit-image-set(\"gone.png\" 1x)}</style>",
                     "");
     },
     {"style image-set=\"gone.png\" names"},
     {"a.png", "b.png"}},
    {"ObjectData",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.svg"), "<svg/>");
         return Page(kHead, "<object data=a.svg></object><object data=gone.svg></object>");
     },
     {"<object> data=\"gone.svg\" names"},
     {"a.svg"}},
    {"PictureButton",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.png"), TinyPng());
         // The upper-case INPUT TYPE=IMAGE SRC must be read like the lower-case one.
         return Page(kHead, "<form><input type=image src=a.png alt=Buy>"
                            "<INPUT TYPE=IMAGE SRC=gone.png ALT=Buy></form>");
     },
     {"<input> src=\"gone.png\" names"},
     {"a.png"}},
    {"BackgroundAttribute",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.png"), TinyPng());
         // No Page wrapper, so the body element carries the background attribute itself.
         return QByteArray("<html lang=\"en\"><head>" + kHead +
                           "</head><body background=a.png><table>"
                           "<tr><td background=gone.png>x</td></tr></table></body></html>");
     },
     {"<td> background=\"gone.png\" names"},
     {"a.png"}},
    {"SvgPictures",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.png"), TinyPng());
         // Both href and xlink:href on an SVG image name files.
         return Page(kHead, "<svg><image href=a.png /><image xlink:href=gone.png /></svg>");
     },
     {"<image> xlink:href=\"gone.png\" names"},
     {"a.png"}},
    {"PreloadedPictureCandidates",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a,1.png"), TinyPng());
         // Candidates split at the comma that follows a descriptor, so the comma inside a,1.png
         // stays part of its name.
         return Page(kHead + "<link rel=preload as=image imagesrcset=\"a,1.png 1x,gone.png 2x\">",
                     "");
     },
     {"<link> imagesrcset=\"gone.png\" names"},
     {"a,1.png"}},
    {"SharedLinkPictures",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.png"), TinyPng());
         // Expects two findings: the relative og:image, which exists and is listed, and the
         // missing twitter:image. The https address is neither reported nor listed.
         return Page(kHead + "<meta property=og:image content=a.png>"
                             "<meta name=twitter:image content=gone.png>"
                             "<meta name=twitter:image content=\"https://example.org/x.png\">",
                     "");
     },
     {"<meta property=\"og:image\"> is \"a.png\"", "<meta> content=\"gone.png\" names"},
     {"a.png"}},
    {"ManifestAndItsIcons",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/icons/a.png"), TinyPng());
         // The icon paths resolve against the manifest, and the manifest itself is listed ahead of
         // its icon.
         f.write(QStringLiteral("site/app.webmanifest"),
                 R"({"name":"x","icons":[{"src":"icons/a.png"},{"src":"icons/gone.png"}]})");
         return Page(kHead + "<link rel=manifest href=app.webmanifest>", "");
     },
     {"app.webmanifest icons=\"icons/gone.png\" names"},
     {"app.webmanifest", "icons/a.png"}},
    {"StyleLineOfAMegabyteAndAQuarter",
     [](const TestFolder& f) {
         f.write(QStringLiteral("site/a.png"), TinyPng());
         // 1250 × 1024 / 6 = 213333 repeats of the 6-byte "url(x " make 1279998 bytes of
         // attribute, after the two real urls.
         return Page(kHead, "<p style=\"background:url(a.png);background:url(gone.png);" +
                                QByteArray("url(x ").repeated(1250 * 1024 / 6) + "\">x</p>");
     },
     {"style url=\"gone.png\" names"},
     {"a.png"}},
    {"AddressFromTheServersRoot",
     [](const TestFolder&) {
         // Nothing is written: the address starts at the server's root, and the finding says its
         // file is not uploaded.
         return Page(kHead, "<img width=1 height=1 src=/images/x.png alt=x>");
     },
     {"<img> src=\"/images/x.png\" starts at the server's root, so x.png is not uploaded"},
     {}},
    {"PathOfAnotherComputer",
     [](const TestFolder&) {
         // Unlike the AbsolutePath case, this path names no file on this computer, so it is read
         // as starting at the server's root.
         return Page(kHead,
                     "<img width=1 height=1 src=\"/home/someone/Pictures/holiday.png\" alt=x>");
     },
     {"starts at the server's root, so holiday.png is not uploaded"},
     {}},
};

void PrintTo(const ReadingCase& c, std::ostream* out) {
    *out << c.name;
}

class PageReading : public testing::TestWithParam<ReadingCase> {};

TEST_P(PageReading, TheCheckAndTheDependencyListAgreeOnWhatThePageNames) {
    TestFolder f;
    // The case's text is written as site/index.htm. The expected list starts with the page, then
    // the full path of each listed file.
    const QString page = f.write(QStringLiteral("site/index.htm"), GetParam().layOut(f));
    QStringList listed{page};
    for (const QString& file : GetParam().listed)
        listed.append(f.file(QStringLiteral("site/") + file));

    const Result<CheckedPage> checked = CheckPage(page);
    ASSERT_TRUE(checked) << checked.error().toStdString();
    const QList<PageFinding>& findings = checked->findings;
    EXPECT_EQ(findings.size(), GetParam().says.size()) << Lines(findings);
    for (const char* says : GetParam().says)
        EXPECT_TRUE(std::any_of(findings.cbegin(), findings.cend(),
                                [&](const PageFinding& finding) {
                                    return finding.text.contains(QString::fromUtf8(says));
                                }))
            << says << " not in\n"
            << Lines(findings);
    // fileCount leaves out the page itself, hence the minus one.
    EXPECT_EQ(checked->fileCount, listed.size() - 1);

    ASSERT_TRUE(UpdateDependencyList(page));
    // The list lives beside the page, under the page's path plus ".files".
    const std::optional<ListedFiles> list = ReadDependencyList(page + QStringLiteral(".files"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->files, listed);
    EXPECT_TRUE(list->findings.isEmpty());
    // With the list up to date, the check finds nothing more and nothing less.
    const Result<CheckedPage> again = CheckPage(page);
    ASSERT_TRUE(again);
    // Compares the findings as text, so a list that is now present must neither add findings nor
    // hide any.
    EXPECT_EQ(Lines(again->findings), Lines(findings));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageReading, testing::ValuesIn(kReadingCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrova::test
