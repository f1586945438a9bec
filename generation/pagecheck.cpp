#include "generation/pagecheck.h"

#include "generation/dependencylisttext.h"
#include "generation/pictureheader.h"
#include "storage/atomicfile.h"
#include "upload/dependencylist.h"

#include <libxml/HTMLparser.h>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace kestrova {

namespace {

constexpr int kWidestPicture = 2000;
constexpr qint64 kHeaviestPicture = 500 * 1024;
constexpr qint64 kHeaviestPage = 2 * 1024 * 1024;

// One attribute that names another file, and how a missing file counts.
struct Reference {
    QString element; // "<img>", for the findings
    QString attribute;
    QString value;
    bool fileMustExist = true; // false for links to other pages and files
    bool picture = false;
};

QString Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

bool HasAttribute(xmlNode* node, const char* name) {
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

QString NameOf(xmlNode* node) {
    return QString::fromUtf8(reinterpret_cast<const char*>(node->name)).toLower();
}

QString TextOf(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    QString text = content ? QString::fromUtf8(reinterpret_cast<const char*>(content)) : QString();
    xmlFree(content);
    return text;
}

// The addresses named by url(...) in a piece of CSS.
QStringList CssUrls(const QString& css) {
    static const QRegularExpression url(QStringLiteral(R"(url\(\s*(['"]?)(.*?)\1\s*\))"),
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto it = url.globalMatch(css); it.hasNext();)
        found.append(it.next().captured(2).trimmed());
    return found;
}

// The addresses of a srcset: each candidate is an address and an optional descriptor.
QStringList SrcsetCandidates(const QString& srcset) {
    QStringList found;
    for (const QString& candidate : srcset.split(u',', Qt::SkipEmptyParts)) {
        const QString address = candidate.trimmed().section(u' ', 0, 0);
        if (!address.isEmpty())
            found.append(address);
    }
    return found;
}

// What the parsed page holds that the check looks at.
struct PageFacts {
    QList<Reference> references;
    QSet<QString> anchors; // ids and names
    QStringList fragmentLinks;
    QStringList picturesWithoutAlt;
    std::optional<QString> title;
    bool hasDescription = false;
    std::optional<QString> ogImage;
    QStringList inlineCss; // style elements and attributes
};

void Collect(xmlNode* node, PageFacts& facts) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const QString name = NameOf(node);
        const QString element = u'<' + name + u'>';
        const auto refer = [&](const char* attribute, bool mustExist, bool picture) {
            if (HasAttribute(node, attribute))
                facts.references.append({element, QString::fromLatin1(attribute),
                                         Attribute(node, attribute).trimmed(), mustExist, picture});
        };
        for (const char* id : {"id", "name"})
            if (HasAttribute(node, id))
                facts.anchors.insert(Attribute(node, id));
        if (HasAttribute(node, "style"))
            facts.inlineCss.append(Attribute(node, "style"));

        if (name == u"img") {
            refer("src", true, true);
            if (!HasAttribute(node, "alt"))
                facts.picturesWithoutAlt.append(Attribute(node, "src"));
        } else if (name == u"script" || name == u"iframe" || name == u"embed" || name == u"audio" ||
                   name == u"video" || name == u"track") {
            refer("src", true, name == u"video");
        } else if (name == u"source") {
            refer("src", true, false);
        } else if (name == u"link") {
            refer("href", true, false);
        } else if (name == u"a" || name == u"area") {
            const QString href = Attribute(node, "href").trimmed();
            if (href.startsWith(u'#'))
                facts.fragmentLinks.append(href.mid(1));
            else
                refer("href", false, false);
        } else if (name == u"title") {
            facts.title = TextOf(node).trimmed();
        } else if (name == u"style") {
            facts.inlineCss.append(TextOf(node));
        } else if (name == u"meta") {
            const QString key = (Attribute(node, "name") + Attribute(node, "property")).toLower();
            if (key == u"description" && !Attribute(node, "content").trimmed().isEmpty())
                facts.hasDescription = true;
            if (key == u"og:image")
                facts.ogImage = Attribute(node, "content").trimmed();
        }
        if (name == u"video")
            refer("poster", true, true);
        if (HasAttribute(node, "srcset"))
            for (const QString& candidate : SrcsetCandidates(Attribute(node, "srcset")))
                facts.references.append({element, QStringLiteral("srcset"), candidate, true, true});
        Collect(node->children, facts);
    }
}

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// Where a reference leads on this computer, and what keeps it from working online.
struct Target {
    QString path; // empty for an address elsewhere on the web, or one that cannot be checked
    QString problem;
};

Target Resolve(const QString& value, const QString& folder, const QString& pageFolder) {
    static const QRegularExpression drive(QStringLiteral(R"(^[A-Za-z]:[\\/])"));
    static const QRegularExpression scheme(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9+.-]*:)"));
    if (value.isEmpty() || value.startsWith(u'#') || value.startsWith(QLatin1String("//")))
        return {};
    if (value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return {{},
                QCoreApplication::translate(
                    "kestrova::Generation",
                    "is an address on this computer, which no visitor can load")};
    if (drive.match(value).hasMatch())
        return {{},
                QCoreApplication::translate(
                    "kestrova::Generation",
                    "is a Windows path on this computer, which no visitor can load")};
    if (scheme.match(value).hasMatch())
        return {};
    const QString local =
        QUrl::fromPercentEncoding(value.section(u'#', 0, 0).section(u'?', 0, 0).toUtf8());
    if (local.startsWith(u'/')) {
        if (QFileInfo::exists(local))
            return {{},
                    QCoreApplication::translate(
                        "kestrova::Generation",
                        "is a path on this computer, which no visitor can load: name "
                        "the file relative to the page")};
        return {}; // from the site's root: it can only be checked on the server
    }
    const QString path = QDir::cleanPath(folder + u'/' + local);
    if (!(path + u'/').startsWith(pageFolder + u'/'))
        return {path, QCoreApplication::translate(
                          "kestrova::Generation",
                          "climbs out of the page's folder, where the upload does not "
                          "follow: put the file beside the page")};
    return {path, {}};
}

QString Quoted(const Reference& reference) {
    return QStringLiteral("%1 %2=\"%3\"")
        .arg(reference.element, reference.attribute, reference.value);
}

QString Size(qint64 bytes) {
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// The page read and parsed, with every local file its references lead to.
struct PageReading {
    QByteArray bytes;
    PageFacts facts;
    QList<std::pair<Reference, QString>> used; // a reference and the file it names
    QList<PageFinding> findings;               // broken references
};

Result<PageReading> ReadPage(const QString& pagePath) {
    QFile file(pagePath);
    if (!QFileInfo(pagePath).isFile() || !file.open(QIODevice::ReadOnly))
        return Failure{
            QCoreApplication::translate("kestrova::Generation",
                                        "%1 cannot be read: %2. Check the page's name.")
                .arg(QDir::toNativeSeparators(pagePath),
                     QFileInfo::exists(pagePath)
                         ? file.errorString()
                         : QCoreApplication::translate("kestrova::Generation", "no such file"))};
    PageReading reading;
    reading.bytes = file.readAll();
    const Document document(htmlReadMemory(reading.bytes.constData(), int(reading.bytes.size()),
                                           nullptr, "UTF-8",
                                           HTML_PARSE_RECOVER | HTML_PARSE_NOERROR |
                                               HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
                            &xmlFreeDoc);
    if (document)
        Collect(xmlDocGetRootElement(document.get()), reading.facts);

    const QString pageFolder = QFileInfo(pagePath).absoluteDir().absolutePath();
    const auto error = [&](const QString& text) {
        reading.findings.append({PageFinding::Severity::Error, text});
    };
    // Style sheets the page uses are read for their url()s in turn.
    QList<std::pair<Reference, QString>> toCheck; // a reference and the folder it starts from
    for (const Reference& reference : reading.facts.references)
        toCheck.append({reference, pageFolder});
    for (const QString& css : reading.facts.inlineCss)
        for (const QString& url : CssUrls(css))
            toCheck.append(
                {{QStringLiteral("style"), QStringLiteral("url"), url, true, false}, pageFolder});
    QSet<QString> seen;
    for (qsizetype i = 0; i < toCheck.size(); ++i) {
        const auto [reference, folder] = toCheck[i];
        const Target target = Resolve(reference.value, folder, pageFolder);
        if (!target.problem.isEmpty()) {
            error(QStringLiteral("%1 %2").arg(Quoted(reference), target.problem));
            continue;
        }
        if (target.path.isEmpty())
            continue;
        if (!QFileInfo(target.path).isFile()) {
            if (reference.fileMustExist)
                error(QCoreApplication::translate("kestrova::Generation",
                                                  "%1 names %2, which does not exist")
                          .arg(Quoted(reference), QDir::toNativeSeparators(target.path)));
            continue;
        }
        reading.used.append({reference, target.path});
        if (seen.contains(target.path))
            continue;
        seen.insert(target.path);
        if (target.path.endsWith(QLatin1String(".css"), Qt::CaseInsensitive)) {
            QFile sheet(target.path);
            if (sheet.open(QIODevice::ReadOnly))
                for (const QString& url : CssUrls(QString::fromUtf8(sheet.readAll())))
                    toCheck.append({{QFileInfo(target.path).fileName(), QStringLiteral("url"), url,
                                     true, false},
                                    QFileInfo(target.path).absolutePath()});
        }
    }
    return reading;
}

} // namespace

QString PageFinding::line() const {
    return (severity == Severity::Error ? QStringLiteral("error: ") : QStringLiteral("warning: ")) +
           text;
}

Result<QList<PageFinding>> CheckPage(const QString& pagePath) {
    Result<PageReading> reading = ReadPage(pagePath);
    if (!reading)
        return Failure{reading.error()};
    const PageFacts& facts = reading->facts;
    const QByteArray& bytes = reading->bytes;
    const auto& used = reading->used;
    QList<PageFinding> findings = reading->findings;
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
    if (!facts.title || facts.title->isEmpty())
        error(QCoreApplication::translate(
            "kestrova::Generation",
            "the page has no <title>: give it one, as search results show it"));

    for (const QString& fragment : facts.fragmentLinks)
        if (!fragment.isEmpty() && fragment.compare(QLatin1String("top"), Qt::CaseInsensitive) &&
            !facts.anchors.contains(QUrl::fromPercentEncoding(fragment.toUtf8())))
            warning(QCoreApplication::translate(
                        "kestrova::Generation",
                        "<a href=\"#%1\"> leads nowhere: no element has the id or name "
                        "\"%1\"")
                        .arg(fragment));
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

    qint64 total = bytes.size();
    QSet<QString> counted;
    const std::optional<QStringList> listed =
        ReadDependencyList(pagePath + QStringLiteral(".files"));
    const QSet<QString> inList(listed ? QSet<QString>(listed->cbegin(), listed->cend())
                                      : QSet<QString>());
    for (const auto& [reference, path] : used) {
        if (counted.contains(path))
            continue;
        counted.insert(path);
        const QFileInfo info(path);
        total += info.size();
        if (reference.picture) {
            const std::optional<PictureHeader> header = ReadPictureHeader(path);
            const QSize size = header ? header->size : QSize();
            if (size.width() > kWidestPicture)
                warning(QCoreApplication::translate(
                            "kestrova::Generation",
                            "%1 is %2 pixels wide: scale it down to %3 pixels or less")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(size.width())
                            .arg(kWidestPicture));
            if (info.size() > kHeaviestPicture)
                warning(QCoreApplication::translate("kestrova::Generation",
                                                    "%1 weighs %2: make it lighter than %3")
                            .arg(QDir::toNativeSeparators(path), Size(info.size()),
                                 Size(kHeaviestPicture)));
        }
        if (listed && !inList.contains(info.absoluteFilePath()))
            warning(QCoreApplication::translate(
                        "kestrova::Generation",
                        "%1 is used by the page but missing from its dependency list, "
                        "so uploading the page leaves it behind")
                        .arg(QDir::toNativeSeparators(path)));
    }
    if (total > kHeaviestPage)
        warning(QCoreApplication::translate(
                    "kestrova::Generation",
                    "the page and its files weigh %1: visitors on a phone wait for "
                    "everything above %2")
                    .arg(Size(total), Size(kHeaviestPage)));
    return findings;
}

QStringList CheckQueuedPages(const QStringList& queue, bool* errors) {
    QStringList lines;
    *errors = false;
    for (const QString& path : queue) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != u"htm" && suffix != u"html")
            continue;
        // A page that cannot be read has nothing to show here: sending it fails with the reason.
        const Result<QList<PageFinding>> findings = CheckPage(path);
        if (!findings)
            continue;
        for (const PageFinding& finding : *findings) {
            lines.append(QDir::toNativeSeparators(path) + QStringLiteral(": ") + finding.line());
            *errors = *errors || finding.severity == PageFinding::Severity::Error;
        }
    }
    return lines;
}

QStringList LocalFilesOfPage(const QString& pagePath) {
    const Result<PageReading> reading = ReadPage(pagePath);
    QStringList files;
    if (reading)
        for (const auto& [reference, path] : reading->used)
            if (!files.contains(path))
                files.append(path);
    return files;
}

Result<void> UpdateDependencyList(const QString& pagePath) {
    const QString page = QFileInfo(pagePath).absoluteFilePath();
    DependencyList list(page);
    list.addFile(page);
    for (const QString& file : LocalFilesOfPage(page))
        list.addFile(file);
    return WriteFileAtomically(page + QStringLiteral(".files"), list.finish());
}

} // namespace kestrova
