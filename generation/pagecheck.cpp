/*
 * Checks a page before it goes online. CheckPage starts from what ReadPage found in the page (its
 * facts, its findings and the local files it uses) and appends errors and warnings about alt
 * texts, titles, fragments, language, description, og:image and weight. The weight pass visits
 * each used file once, reads picture headers and compares the files with the page's dependency
 * list when there is one. CheckQueuedPages runs CheckPage on each page of a queue, and
 * FindingLines turns the findings into lines and raises a shared error flag.
 */
#include "generation/pagecheck.h"

#include "generation/dependencylist.h"
#include "generation/pagereading.h"
#include "pictures/pictureheader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QUrl>

namespace kestrova {

namespace {

constexpr int kWidestPicture = 2000;
// 500 KiB (512000 bytes): the limit for a picture that offers smaller sizes.
constexpr qint64 kHeaviestPicture = 500 * 1024;
// Above this, a phone should get a smaller size of the picture.
constexpr qint64 kHeaviestSingleSizePicture = 200 * 1024;
// 2 MiB (2097152 bytes), counting the page's own bytes plus each distinct file it uses.
constexpr qint64 kHeaviestPage = 2 * 1024 * 1024;

// Sizes in units of 1024 with one decimal, in the C locale so the text does not follow the user's
// settings.
QString Size(qint64 bytes) {
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

// The flag is only ever set, never cleared, so one variable can gather errors over many files.
// Each line starts with the path in native separators, as in "C:\site\index.html: warning: ...".
QStringList FindingLines(const QString& path, const QList<PageFinding>& findings, bool* errors) {
    QStringList lines;
    for (const PageFinding& finding : findings) {
        lines.append(QDir::toNativeSeparators(path) + QStringLiteral(": ") + finding.line());
        *errors = *errors || finding.severity == PageFinding::Severity::Error;
    }
    return lines;
}

// The findings start as those of ReadPage (missing files, a partial reading, addresses that cannot
// work online), and every check below only appends through the two lambdas.
Result<CheckedPage> CheckPage(const QString& pagePath) {
    Result<PageReading> reading = ReadPage(pagePath);
    if (!reading)
        return Failure{reading.error()};
    const PageFacts& facts = reading->facts;
    // fileCount counts distinct local files, not references: a picture named three times counts
    // once.
    CheckedPage checked{reading->findings, reading->files.size()};
    QList<PageFinding>& findings = checked.findings;
    const auto error = [&](const QString& text) {
        findings.append({PageFinding::Severity::Error, text});
    };
    const auto warning = [&](const QString& text) {
        findings.append({PageFinding::Severity::Warning, text});
    };

    for (const QString& source : facts.picturesWithoutAlt)
        error(QCoreApplication::translate(
                  "kestrova::Generation",
                  "<img src=\"%1\"> has no alt text: describe the picture for those "
                  "who cannot see it (alt=\"\" for a picture that only decorates)")
                  .arg(source));
    for (const QString& source : facts.picturesWithoutSize)
        warning(QCoreApplication::translate(
                    "kestrova::Generation",
                    "<img src=\"%1\"> does not give its width and height: give both, so the page "
                    "does not shift as the picture arrives")
                    .arg(source));
    if (!facts.title || facts.title->isEmpty())
        error(QCoreApplication::translate(
            "kestrova::Generation",
            "the page has no <title>: give it one, as search results show it"));

    // An empty fragment and "#top" need no target, so they are skipped. The fragment is
    // percent-decoded before the lookup, so href="#caf%C3%A9" finds id="café".
    for (const QString& fragment : facts.fragmentLinks)
        if (!fragment.isEmpty() && fragment.compare(QLatin1String("top"), Qt::CaseInsensitive) &&
            !facts.anchors.contains(QUrl::fromPercentEncoding(fragment.toUtf8())))
            warning(QCoreApplication::translate(
                        "kestrova::Generation",
                        "<a href=\"#%1\"> leads nowhere: no element has the id or name "
                        "\"%1\"")
                        .arg(fragment));
    if (facts.language.isEmpty())
        warning(QCoreApplication::translate(
            "kestrova::Generation",
            "the page names no language: give it one, as in <html lang=\"en\">, so that screen "
            "readers speak it in that language and search engines show it to its readers"));
    if (!facts.hasDescription)
        warning(QCoreApplication::translate(
            "kestrova::Generation",
            "the page has no <meta name=\"description\">: search results show "
            "it under the title"));
    if (facts.ogImage && !facts.ogImage->startsWith(QLatin1String("https://")))
        warning(QCoreApplication::translate(
                    "kestrova::Generation",
                    "<meta property=\"og:image\"> is \"%1\": social networks load only "
                    "an absolute https:// address")
                    .arg(*facts.ogImage));

    qint64 total = reading->bytes.size();
    QSet<QString> counted;
    // Nothing when no PAGE.files lies beside the page; then the comparison with the list is
    // skipped.
    const std::optional<ListedFiles> listed =
        ReadDependencyList(pagePath + QStringLiteral(".files"));
    const QSet<QString> inList(listed ? QSet<QString>(listed->files.cbegin(), listed->files.cend())
                                      : QSet<QString>());
    // The pictures some <img> shows without offering a smaller size of them.
    QSet<QString> inOneSize;
    // A path enters this set when at least one <img src> shows it without a srcset or <picture>
    // sources; other references to the same file do not take it out.
    for (const auto& [reference, path] : reading->used)
        if (reference.element == u"<img>" && reference.attribute == u"src" &&
            !reference.hasSmallerSizes)
            inOneSize.insert(path);
    // used can name a file once per reference; only its first reference decides whether it is
    // weighed as a picture.
    for (const auto& [reference, path] : reading->used) {
        if (counted.contains(path))
            continue;
        counted.insert(path);
        const QFileInfo info(path);
        total += info.size();
        if (reference.picture) {
            // An unreadable header gives an empty QSize, whose width of -1 never passes the limit.
            const std::optional<PictureHeader> header = ReadPictureHeader(path);
            const QSize size = header ? header->size : QSize();
            if (size.width() > kWidestPicture)
                warning(QCoreApplication::translate(
                            "kestrova::Generation",
                            "%1 is %2 pixels wide: scale it down to %3 pixels or less")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(size.width())
                            .arg(kWidestPicture));
            // At most one weight warning per picture: at 300 KiB only a picture in one size is
            // warned of, and at 600 KiB it gets the first warning if shown in one size and the
            // second otherwise.
            if (info.size() > kHeaviestSingleSizePicture && inOneSize.contains(path))
                warning(QCoreApplication::translate(
                            "kestrova::Generation",
                            "%1 weighs %2 and the page offers no smaller size of it: insert it "
                            "again with the picture button, or generate the page again, so "
                            "that phones get web sizes")
                            .arg(QDir::toNativeSeparators(path), Size(info.size())));
            else if (info.size() > kHeaviestPicture)
                warning(QCoreApplication::translate("kestrova::Generation",
                                                    "%1 weighs %2: make it lighter than %3")
                            .arg(QDir::toNativeSeparators(path), Size(info.size()),
                                 Size(kHeaviestPicture)));
        }
        if (listed && !inList.contains(path))
            warning(QCoreApplication::translate(
                        "kestrova::Generation",
                        "%1 is used by the page but missing from its dependency list, "
                        "so uploading the page leaves it behind")
                        .arg(QDir::toNativeSeparators(path)));
    }
    // Strictly above: a page and files of exactly 2 MiB pass.
    if (total > kHeaviestPage)
        warning(QCoreApplication::translate(
                    "kestrova::Generation",
                    "the page and its files weigh %1: visitors on a phone wait for "
                    "everything above %2")
                    .arg(Size(total), Size(kHeaviestPage)));
    return checked;
}

// Only the last suffix counts, in any case: "INDEX.HTM" is a page, "index.html.bak" is not.
bool IsPage(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"htm" || suffix == u"html";
}

QStringList CheckQueuedPages(const QStringList& queue, bool* errors) {
    QStringList lines;
    *errors = false;
    for (const QString& path : queue) {
        if (!IsPage(path))
            continue;
        // A page that cannot be read has nothing to show here: sending it fails with the reason.
        const Result<CheckedPage> checked = CheckPage(path);
        if (checked)
            lines += FindingLines(path, checked->findings, errors);
    }
    return lines;
}

} // namespace kestrova
