// Reads any bytes as a page and its style sheet, as the check before publishing and the
// dependency list do, in a site folder that holds a link to a private folder outside it. The
// same bytes also build a page whose every reference is known, to find a reference the reading
// misses.
//
// Input: the page, then optionally "\n--style.css--\n" and the text of style.css beside it.

#include "generation/cssreferences.h"
#include "generation/dependencylist.h"
#include "generation/pagecheck.h"
#include "generation/pagefolder.h"
#include "generation/pagereading.h"
#include "tests/fuzz/fuzzsupport.h"

#include <algorithm>
#include <array>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

using namespace kestrova;
using fuzz::require;

namespace {

const QByteArray kStyleSeparator = "\n--style.css--\n";

// A site folder and what lies around it: files inside, a link that stays inside, a link out to
// a private folder, a file above the site.
class Site final {
public:
    Site() : m_dir(fuzz::scratchTemplate()) {
        require(m_dir.isValid(), "the scratch folder can be made");
        const QByteArray png = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJ"
            "RU5ErkJggg==");
        for (const char* name :
             {"site/a.png", "site/img/b.png", "site/c d.png", "up.png", "outside/secret.png"})
            write(QString::fromLatin1(name), png);
        write(QStringLiteral("site/known.css"), "p{background:url(a.png)}@import 'more.css';");
        write(QStringLiteral("site/more.css"), "q{background:url(img/b.png)}");
        write(QStringLiteral("site/app.webmanifest"), R"({"icons":[{"src":"img/b.png"}]})");
        require(QFile::link(file(QStringLiteral("site/img")), file(QStringLiteral("site/in"))) &&
                    QFile::link(file(QStringLiteral("outside")), file(QStringLiteral("site/out"))),
                "the links can be made");
    }

    QString file(const QString& relative) const { return m_dir.filePath(relative); }
    QString page() const { return file(QStringLiteral("site/index.htm")); }

    void write(const QString& relative, const QByteArray& bytes) const {
        const QString path = file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        require(out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    out.write(bytes) == bytes.size(),
                "the input can be written");
    }

    // Writes the page (and its style sheet), with no list beside it yet.
    void lay(const QByteArray& page, const QByteArray& style) const {
        QFile::remove(this->page() + QStringLiteral(".files"));
        write(QStringLiteral("site/index.htm"), page);
        write(QStringLiteral("site/style.css"), style);
    }

private:
    QTemporaryDir m_dir;
};

qsizetype countContaining(const QList<PageFinding>& findings, const QString& text) {
    return std::count_if(findings.cbegin(), findings.cend(),
                         [&](const PageFinding& finding) { return finding.text.contains(text); });
}

// What every reading of a page keeps, whatever the page holds.
void requireSound(const Site& site) {
    const Result<PageReading> reading = ReadPage(site.page());
    require(reading.ok(), "a page that exists can be read");
    const PageFolder folder(QFileInfo(site.page()).absolutePath());
    for (const QString& file : reading->files)
        require(QFileInfo(file).isFile() && folder.holds(file) &&
                    !QFileInfo(file).canonicalFilePath().contains(QStringLiteral("/outside/")),
                "every file read from the page lies inside the page's folder");

    const Result<CheckedPage> checked = CheckPage(site.page());
    require(checked.ok() && checked->fileCount == reading->files.size(),
            "the check counts the files the reading found");
    const Result<void> updated = UpdateDependencyList(site.page());
    require(updated.ok() == reading->complete, "the list is written for a page read to its end");
    if (!updated)
        return;
    const std::optional<ListedFiles> listed =
        ReadDependencyList(site.page() + QStringLiteral(".files"));
    require(listed && listed->findings.isEmpty() &&
                listed->files == QStringList{site.page()} + reading->files,
            "the list holds the page and the files the check saw");
    // A page that names its own list finds it only once it is written: no list can agree.
    if (reading->bytes.toLower().contains(".files"))
        return;
    const Result<CheckedPage> again = CheckPage(site.page());
    require(again.ok() && countContaining(again->findings, QStringLiteral("dependency list")) == 0,
            "the check finds the list it agrees with complete");
}

// One reference the built page makes, and what the reading must make of it.
struct Form {
    const char* before;
    const char* after;
    bool mustExist;
    bool manifest = false;
};

const std::array<Form, 18> kForms{{
    {"<img alt=x src=\"", "\">", true},
    {"<link rel=stylesheet href=\"", "\">", true},
    {"<script src=\"", "\"></script>", true},
    {"<object data=\"", "\"></object>", true},
    {"<input type=image alt=x src=\"", "\">", true},
    {"<div background=\"", "\">x</div>", true},
    {"<svg><image href=\"", "\"></image></svg>", true},
    {"<svg><image xlink:href=\"", "\"></image></svg>", true},
    {"<link rel=preload as=image imagesrcset=\"", " 2x\">", true},
    {"<meta property=og:image content=\"", "\">", true},
    {"<video poster=\"", "\"></video>", true},
    {"<picture><source srcset=\"", " 1x, https://example.org/x.png 2x\"></picture>", true},
    {"<a href=\"", "\">x</a>", false},
    {"<span style=\"background:url(", ")\">x</span>", true},
    {"<style>@import \"", "\";</style>", true},
    {"<style>p{background:image-set(\"", "\" 1x)}</style>", true},
    {"<link rel=manifest href=\"", "\">", true, true},
    {"<meta name=twitter:image content=\"", "\">", true},
}};

enum class Lands { Inside, Missing, Outside, Rooted, Web };

struct Target {
    const char* address;
    Lands lands;
    const char* file = nullptr; // below site/, for a file inside
};

const std::array<Target, 12> kTargets{{
    {"a.png", Lands::Inside, "a.png"},
    {"img/b.png", Lands::Inside, "img/b.png"},
    {"in/b.png", Lands::Inside, "in/b.png"},
    {"c%20d.png", Lands::Inside, "c d.png"},
    {"./img/../a.png?v=2#top", Lands::Inside, "a.png"},
    {"known.css", Lands::Inside, "known.css"},
    {"app.webmanifest", Lands::Inside, "app.webmanifest"},
    {"gone.png", Lands::Missing},
    {"out/secret.png", Lands::Outside},
    {"../up.png", Lands::Outside},
    {"/rooted/x.png", Lands::Rooted},
    {"https://example.org/x.png", Lands::Web},
}};

constexpr qsizetype kDeepest = 600;
constexpr qsizetype kLongestProgram = 4096; // bytes read as the building program

const std::array<const char*, 8> kContainers{"div", "font", "span", "section",
                                             "b",   "li",   "p",    "em"};

// A page built from the bytes: elements opened (deeply, at times) and closed, text, and
// references through every form to every kind of target, with what the reading must find.
struct BuiltPage {
    QByteArray text = "<!DOCTYPE html><html><head><title>x</title></head><body>";
    QSet<QString> files; // below site/
    qsizetype outside = 0, missing = 0, rooted = 0;
};

BuiltPage build(const QByteArray& bytes) {
    BuiltPage page;
    QList<const char*> open;
    for (qsizetype i = 0; i + 1 < std::min(bytes.size(), kLongestProgram); i += 2) {
        const auto op = uchar(bytes[i]);
        const auto arg = uchar(bytes[i + 1]);
        switch (op % 4) {
        case 0: { // open elements, hundreds at once at times
            const int count = (1 + arg % 4) * (arg >= 192 ? 150 : 1);
            for (int n = 0; n < count && open.size() < kDeepest; ++n) {
                open.append(kContainers[(arg + n) % kContainers.size()]);
                page.text += '<' + QByteArray(open.last()) + '>';
            }
            break;
        }
        case 1: // close the innermost, or an element never opened
            if (!open.isEmpty() && arg % 2)
                page.text += "</" + QByteArray(open.takeLast()) + '>';
            else
                page.text += "</" + QByteArray(kContainers[arg % kContainers.size()]) + '>';
            break;
        case 2:
            page.text += "word & more ";
            break;
        default: {
            const Form& form = kForms[arg % kForms.size()];
            const Target& target = kTargets[(op / 4) % kTargets.size()];
            page.text += form.before + QByteArray(target.address) + form.after;
            switch (target.lands) {
            case Lands::Inside:
                page.files.insert(QString::fromLatin1(target.file));
                if (QByteArray(target.file) == "known.css")
                    page.files += {"a.png", "more.css", "img/b.png"};
                if (form.manifest && QByteArray(target.file) == "app.webmanifest")
                    page.files.insert(QStringLiteral("img/b.png"));
                break;
            case Lands::Missing:
                page.missing += form.mustExist;
                break;
            case Lands::Outside:
                ++page.outside;
                break;
            case Lands::Rooted:
                page.rooted += form.mustExist;
                break;
            case Lands::Web:
                break;
            }
        }
        }
    }
    return page;
}

// Every reference of the built page is read: its files listed, its faults found, nothing more.
void requireEveryReferenceRead(const Site& site, const QByteArray& bytes) {
    const BuiltPage built = build(bytes);
    site.lay(built.text, {});
    const Result<PageReading> reading = ReadPage(site.page());
    require(reading.ok() && reading->complete, "a built page is read to its end");
    QSet<QString> files;
    for (const QString& file : reading->files)
        files.insert(QDir(site.file(QStringLiteral("site"))).relativeFilePath(file));
    require(files == built.files, "the reading lists every file the page names, and no other");
    const QList<PageFinding>& findings = reading->findings;
    require(countContaining(findings, QStringLiteral("climbs out")) == built.outside,
            "every reference out of the page's folder is an error");
    require(countContaining(findings, QStringLiteral("which does not exist")) == built.missing,
            "every missing file is an error");
    require(countContaining(findings, QStringLiteral("starts at the server's root")) ==
                built.rooted,
            "every file named from the server's root is a warning");
}

// The style scanner's time grows with the text alone: the style, repeated to 64 KB, is read in
// a moment (a scan that went back over the text took seconds here).
void requireStyleReadInLinearTime(const QByteArray& style) {
    if (style.isEmpty())
        return;
    const QString text = QString::fromUtf8(style.repeated(64 * 1024 / style.size() + 1));
    QElapsedTimer timer;
    timer.start();
    const QList<CssReference> found = CssReferences(text);
    require(timer.elapsed() < 1000, "64 KB of style is read within a second");
    require(found.size() <= text.size(), "no more addresses than characters");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Site site;
    const QByteArray input = fuzz::bytesOf(data, size);
    const qsizetype split = input.indexOf(kStyleSeparator);
    const QByteArray page = split < 0 ? input : input.first(split);
    const QByteArray style =
        split < 0 ? QByteArray() : input.sliced(split + kStyleSeparator.size());

    site.lay(page, style);
    requireSound(site);
    requireEveryReferenceRead(site, input);
    requireStyleReadInLinearTime(style);
    return 0;
}
