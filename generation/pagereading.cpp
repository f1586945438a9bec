/*
 * Reads a page and finds every local file it depends on. The bytes are turned into UTF-8 text,
 * libxml2's HTML parser builds a tree, and Collect walks it while Visit records references,
 * anchors, inline CSS and the page facts. ReadPage then resolves each reference through a Resolver
 * bound to the page's folder, which caches file-system answers. When a reference leads to a style
 * sheet or manifest, the files that sheet or manifest names are appended to the same work list,
 * each resolved relative to its own folder. LocalFilesOfPage gives only the file list, and only
 * for a page that was read to its end.
 */
#include "generation/pagereading.h"

#include "generation/cssreferences.h"
#include "generation/pagefolder.h"

#include <libxml/HTMLparser.h>
#include <limits>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace kestrova {

namespace {

// xmlGetProp returns a copy that must be freed. A missing attribute gives a null QString, so
// callers use HasAttribute to tell absent from empty.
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

// Lower-cased so the comparisons in Visit can use lower-case names alone.
QString NameOf(xmlNode* node) {
    return QString::fromUtf8(reinterpret_cast<const char*>(node->name)).toLower();
}

// The text of the node and all its descendants, e.g. the whole text of a <title> or <style>.
QString TextOf(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    QString text = content ? QString::fromUtf8(reinterpret_cast<const char*>(content)) : QString();
    xmlFree(content);
    return text;
}

// HTML's ASCII whitespace: space, tab, line feed, carriage return and form feed.
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The addresses of a srcset, read as browsers do: each candidate is an address (which may hold
// commas) and descriptors up to the next comma outside parentheses.
QStringList SrcsetCandidates(QStringView srcset) {
    QStringList found;
    qsizetype at = 0;
    const qsizetype size = srcset.size();
    // Trace of "a.png, b,c.png 2x": the first token "a.png," ends with a comma, so it is a whole
    // candidate. The next token "b,c.png" keeps its inner comma, and the descriptor scan then
    // skips " 2x" up to a comma outside parentheses or the end.
    while (at < size) {
        while (at < size && (IsBlank(srcset[at]) || srcset[at] == u','))
            ++at;
        const qsizetype start = at;
        while (at < size && !IsBlank(srcset[at]))
            ++at;
        QStringView address = srcset.sliced(start, at - start);
        const bool endsCandidate = address.endsWith(u',');
        while (address.endsWith(u','))
            address.chop(1);
        if (!address.isEmpty())
            found.append(address.toString());
        if (endsCandidate)
            continue;
        // A ")" without an open "(" is not counted, so the depth never goes below zero.
        for (int parentheses = 0; at < size; ++at) {
            const QChar c = srcset[at];
            if (c == u'(')
                ++parentheses;
            else if (c == u')' && parentheses > 0)
                --parentheses;
            else if (c == u',' && parentheses == 0)
                break;
        }
    }
    return found;
}

QStringList LowerWords(const QString& text) {
    return text.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The <picture> element around a picture, if any (its <source> elements may wrap the picture too,
// where the reader does not know that they are empty).
xmlNode* PictureAround(xmlNode* node) {
    // The climb stops at the document node, whose type is not an element.
    for (xmlNode* up = node->parent; up && up->type == XML_ELEMENT_NODE; up = up->parent)
        if (NameOf(up) == u"picture")
            return up;
    return nullptr;
}

// Whether any <source> inside the element offers a srcset. A loop, as in Collect.
bool OffersSources(xmlNode* element) {
    // Walks the descendants in document order without recursion: down into children, otherwise up
    // until a next sibling appears, stopping on return to the element.
    for (xmlNode* node = element->children; node;) {
        if (node->type == XML_ELEMENT_NODE && NameOf(node) == u"source" &&
            !Attribute(node, "srcset").trimmed().isEmpty())
            return true;
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        while (node != element && !node->next)
            node = node->parent;
        node = node == element ? nullptr : node->next;
    }
    return false;
}

bool HasSmallerSizes(xmlNode* img) {
    if (!Attribute(img, "srcset").trimmed().isEmpty())
        return true;
    xmlNode* picture = PictureAround(img);
    return picture && OffersSources(picture);
}

void Visit(xmlNode* node, PageFacts& facts) {
    const QString name = NameOf(node);
    const QString element = u'<' + name + u'>';
    // A reference is recorded only when the attribute is present; its value is trimmed, and an
    // empty value later resolves to nothing to check.
    const auto refer = [&](const char* attribute, bool mustExist, bool picture,
                           Reference::Holds holds = Reference::Holds::Nothing) {
        if (HasAttribute(node, attribute))
            facts.references.append({element, QString::fromLatin1(attribute),
                                     Attribute(node, attribute).trimmed(), mustExist, picture,
                                     holds});
    };
    const auto referToCandidates = [&](const char* attribute) {
        if (HasAttribute(node, attribute))
            for (const QString& candidate : SrcsetCandidates(Attribute(node, attribute)))
                facts.references.append(
                    {element, QString::fromLatin1(attribute), candidate, true, true});
    };

    // Both id and name count as targets of "#fragment" links.
    for (const char* id : {"id", "name"})
        if (HasAttribute(node, id))
            facts.anchors.insert(Attribute(node, id));
    if (HasAttribute(node, "style"))
        facts.inlineCss.append(Attribute(node, "style"));
    // background and srcset are taken from any element, whatever its name.
    refer("background", true, true);
    referToCandidates("srcset");

    if (name == u"img") {
        if (HasAttribute(node, "src")) {
            Reference picture{element, QStringLiteral("src"), Attribute(node, "src").trimmed(),
                              true, true};
            picture.hasSmallerSizes = HasSmallerSizes(node);
            facts.references.append(picture);
        }
        // alt="" counts as present; the missing-alt list holds the raw src, which is empty when
        // the <img> has none.
        if (!HasAttribute(node, "alt"))
            facts.picturesWithoutAlt.append(Attribute(node, "src"));
        // A width or height that is empty or only blank counts as missing.
        if (Attribute(node, "width").trimmed().isEmpty() ||
            Attribute(node, "height").trimmed().isEmpty())
            facts.picturesWithoutSize.append(Attribute(node, "src"));
    } else if (name == u"image") { // SVG
        refer("href", true, true);
        refer("xlink:href", true, true);
    } else if (name == u"script" || name == u"iframe" || name == u"embed" || name == u"audio" ||
               name == u"track" || name == u"source") {
        refer("src", true, false);
    } else if (name == u"video") {
        refer("src", true, true);
        refer("poster", true, true);
    } else if (name == u"input") {
        if (Attribute(node, "type").trimmed().compare(u"image", Qt::CaseInsensitive) == 0)
            refer("src", true, true);
    } else if (name == u"object") {
        refer("data", true, false);
    } else if (name == u"link") {
        const QStringList rel = LowerWords(Attribute(node, "rel"));
        refer("href", true, false,
              rel.contains(u"stylesheet") ? Reference::Holds::StyleSheet
              : rel.contains(u"manifest") ? Reference::Holds::Manifest
                                          : Reference::Holds::Nothing);
        referToCandidates("imagesrcset");
    } else if (name == u"a" || name == u"area") {
        // A link within the page becomes a fragment to check against anchors; other links are
        // references whose file need not exist.
        const QString href = Attribute(node, "href").trimmed();
        if (href.startsWith(u'#'))
            facts.fragmentLinks.append(href.mid(1));
        else
            refer("href", false, false);
    } else if (name == u"html") {
        // A later <html> or <title> replaces what an earlier one set.
        facts.language = Attribute(node, "lang").trimmed();
    } else if (name == u"title") {
        facts.title = TextOf(node).trimmed();
    } else if (name == u"style") {
        facts.inlineCss.append(TextOf(node));
    } else if (name == u"meta") {
        const QString named = Attribute(node, "name").trimmed().toLower();
        const QString property = Attribute(node, "property").trimmed().toLower();
        const auto is = [&](QStringView key) { return named == key || property == key; };
        // A description counts only when its content is not blank; either name= or property= may
        // carry the key.
        if (is(u"description") && !Attribute(node, "content").trimmed().isEmpty())
            facts.hasDescription = true;
        if (is(u"og:image"))
            facts.ogImage = Attribute(node, "content").trimmed();
        // The picture a shared link shows, when the page names it relative to itself.
        if (is(u"og:image") || is(u"twitter:image"))
            refer("content", true, true);
    }
}

// Every element of the document, in document order. A loop rather than recursion: a page may
// nest elements as deeply as it likes.
void Collect(xmlDoc* document, PageFacts& facts) {
    // The document node is cast to a node so that the climb can recognise it as the top and stop
    // there.
    xmlNode* const top = reinterpret_cast<xmlNode*>(document);
    for (xmlNode* node = document->children; node;) {
        if (node->type == XML_ELEMENT_NODE) {
            Visit(node, facts);
            if (node->children) {
                node = node->children;
                continue;
            }
        }
        // A node without children or a next sibling climbs to the first ancestor that has a next
        // sibling; reaching the document ends the walk.
        while (node && node != top && !node->next)
            node = node->parent;
        node = !node || node == top ? nullptr : node->next;
    }
}

// The page's text as the reader takes it: a page saved as UTF-16 or UTF-32 with its byte-order
// mark becomes UTF-8, and a NUL byte, at which the reader would stop without a word, becomes the
// replacement character, as browsers show it.
QByteArray ReadableText(const QByteArray& bytes) {
    QByteArray text = bytes;
    const std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForData(bytes);
    if (encoding && *encoding != QStringConverter::Utf8) {
        QStringDecoder decoder(*encoding);
        text = QString(decoder(bytes)).toUtf8();
    }
    text.replace('\0', QByteArrayView("\xEF\xBF\xBD"));
    return text;
}

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
using ParserContext = std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)>;

// Parses the page into its facts; false when the reader stopped before the end of the text.
bool Parse(const QByteArray& text, PageFacts& facts) {
    // htmlCtxtReadMemory takes the length as an int, so longer text cannot be given to it.
    if (text.size() > std::numeric_limits<int>::max())
        return false;
    const ParserContext context(htmlNewParserCtxt(), &htmlFreeParserCtxt);
    if (!context)
        return false;
    // Without XML_PARSE_HUGE the reader stops at 256 nested elements or a text of 10 MB.
    const Document document(
        htmlCtxtReadMemory(context.get(), text.constData(), int(text.size()), nullptr, "UTF-8",
                           HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                               HTML_PARSE_NONET | XML_PARSE_HUGE),
        &xmlFreeDoc);
    // Even a partial tree is collected, so the facts cover the part that was read.
    if (document)
        Collect(document.get(), facts);
    // A reader that gives up disables its callbacks, or leaves text unread.
    const xmlParserInput* input = context->input;
    // Complete only when there is a tree, the callbacks are still on, and the reader's position
    // reached the end of its input.
    return document && !context->disableSAX && (!input || input->cur >= input->end);
}

// Where a reference leads.
struct Target {
    enum class Kind {
        Elsewhere, // an address on the web, or one that can only be checked on the server
        File,      // a file inside the page's folder
        Missing,   // no file inside the page's folder
        Problem,   // what keeps it from working online, in `problem`
    };
    // The default, Elsewhere, means there is nothing to check locally; severity matters only for
    // Problem.
    Kind kind = Kind::Elsewhere;
    QString path;
    PageFinding::Severity severity = PageFinding::Severity::Error;
    QString problem;
};

// As in `<img> src="pic.png"`, the prefix of each finding about a reference.
QString Quoted(const Reference& reference) {
    return QStringLiteral("%1 %2=\"%3\"")
        .arg(reference.element, reference.attribute, reference.value);
}

// Resolves references against the page's folder, asking the file system once per file.
class Resolver final {
public:
    explicit Resolver(const PageFolder& folder) : m_folder(folder) {}

    Target resolve(const Reference& reference, const QString& from) {
        static const QRegularExpression drive(QStringLiteral(R"(^[A-Za-z]:[\\/])"));
        static const QRegularExpression scheme(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9+.-]*:)"));
        const QString& value = reference.value;
        // Empty values, same-page fragments and protocol-relative "//host/..." addresses lead
        // nowhere local.
        if (value.isEmpty() || value.startsWith(u'#') || value.startsWith(QLatin1String("//")))
            return {};
        if (value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            return problem(QCoreApplication::translate(
                "kestrova::Generation",
                "is an address on this computer, which no visitor can load"));
        // Tested before the scheme, since "C:" alone would also match the scheme pattern.
        if (drive.match(value).hasMatch())
            return problem(QCoreApplication::translate(
                "kestrova::Generation",
                "is a Windows path on this computer, which no visitor can load"));
        if (scheme.match(value).hasMatch())
            return {};
        // The query and fragment are cut and the rest percent-decoded: "img/a%20b.png?v=2#x"
        // becomes "img/a b.png".
        const QString local =
            QUrl::fromPercentEncoding(value.section(u'#', 0, 0).section(u'?', 0, 0).toUtf8());
        // A root-based path is an error when it names a real file here, nothing to check for a
        // link, and a warning for a file the page needs.
        if (local.startsWith(u'/')) {
            if (QFileInfo(local).isFile())
                return problem(QCoreApplication::translate(
                    "kestrova::Generation",
                    "is a path on this computer, which no visitor can load: name "
                    "the file relative to the page"));
            if (!reference.fileMustExist)
                return {}; // a link into the site, which only the server can follow
            Target rooted =
                problem(QCoreApplication::translate(
                            "kestrova::Generation",
                            "starts at the server's root, so %1 is not uploaded with the page and "
                            "shows only if the server already has it there: put the file beside "
                            "the page and name it relative to the page")
                            .arg(QFileInfo(local).fileName()));
            rooted.severity = PageFinding::Severity::Warning;
            return rooted;
        }
        // Resolved by name first: from "/site", "../x.png" becomes "/x.png", which the folder does
        // not hold.
        const QString path = QDir::cleanPath(from + u'/' + local);
        if (!m_folder.holdsByName(path))
            return climbsOut(path);
        const FileFacts file = factsOf(path);
        if (!file.isFile)
            return {Target::Kind::Missing, path, {}, {}};
        // The existence check comes before the link check, so a missing file is reported as
        // missing rather than as climbing out.
        if (!file.inside)
            return climbsOut(path);
        return {Target::Kind::File, path, {}, {}};
    }

private:
    struct FileFacts {
        bool isFile = false;
        bool inside = false; // also once links are followed
    };

    static Target problem(const QString& text) {
        return {Target::Kind::Problem, {}, PageFinding::Severity::Error, text};
    }

    static Target climbsOut(const QString& path) {
        Target out = problem(QCoreApplication::translate(
            "kestrova::Generation", "climbs out of the page's folder, where the upload does not "
                                    "follow: put the file beside the page"));
        out.path = path;
        return out;
    }

    FileFacts factsOf(const QString& path) {
        // Each path reaches the file system at most once, however many references name it.
        const auto known = m_files.constFind(path);
        if (known != m_files.cend())
            return *known;
        // No file has a NUL in its name (a "%00" in an address); the system is not asked.
        const FileFacts facts = path.contains(QChar::Null)
                                    ? FileFacts{}
                                    : FileFacts{QFileInfo(path).isFile(), m_folder.holds(path)};
        // The answer is cached even for a NUL path, so a repeated "%00" address is not examined
        // again.
        m_files.insert(path, facts);
        return facts;
    }

    const PageFolder& m_folder;
    QHash<QString, FileFacts> m_files;
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // Empty when the file cannot be opened, which leaves an unreadable sheet or manifest with no
    // references.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files a style sheet names, relative to the sheet.
QList<Reference> StyleSheetReferences(const QString& path) {
    QList<Reference> found;
    // The sheet's file name stands where an element name would, so a finding reads like `main.css
    // url="a.png"`.
    const QString sheet = QFileInfo(path).fileName();
    for (const CssReference& css : CssReferences(QString::fromUtf8(ReadAll(path))))
        found.append(
            {sheet, css.form, css.address, true, false,
             css.form == u"@import" ? Reference::Holds::StyleSheet : Reference::Holds::Nothing});
    return found;
}

// The icons a web app manifest names, relative to the manifest.
QList<Reference> ManifestReferences(const QString& path) {
    QList<Reference> found;
    const QString manifest = QFileInfo(path).fileName();
    // JSON that cannot be parsed gives an empty object and so no icons.
    const QJsonArray icons = QJsonDocument::fromJson(ReadAll(path)).object()[u"icons"].toArray();
    for (const QJsonValue& icon : icons) {
        const QString source = icon.toObject()[u"src"].toString().trimmed();
        if (!source.isEmpty())
            found.append({manifest, QStringLiteral("icons"), source, true, true});
    }
    return found;
}

QString PartlyRead(const QString& pagePath) {
    return QCoreApplication::translate(
               "kestrova::Generation",
               "%1 could be read only in part, so the files it names further on are not known: "
               "nest its elements less deeply, or remove what the reader stopped at")
        .arg(QDir::toNativeSeparators(pagePath));
}

} // namespace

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
    // A partial reading still yields the facts read so far; it adds an error finding and makes
    // LocalFilesOfPage refuse the page.
    reading.complete = Parse(ReadableText(reading.bytes), reading.facts);
    if (!reading.complete)
        reading.findings.append({PageFinding::Severity::Error, PartlyRead(pagePath)});

    // The page's folder bounds every reference, including those from nested sheets.
    const PageFolder folder(QFileInfo(pagePath).absolutePath());
    Resolver resolver(folder);
    // Each reference with the folder it is relative to; style sheets and manifests add theirs.
    QList<std::pair<Reference, QString>> toResolve;
    for (const Reference& reference : reading.facts.references)
        toResolve.append({reference, folder.path()});
    for (const QString& css : reading.facts.inlineCss)
        for (const CssReference& found : CssReferences(css))
            toResolve.append({{QStringLiteral("style"), found.form, found.address, true, false,
                               found.form == u"@import" ? Reference::Holds::StyleSheet
                                                        : Reference::Holds::Nothing},
                              folder.path()});
    QSet<QString> listed;
    // An index loop, because the list grows while it is read; the binding below copies the pair,
    // so appending cannot leave it dangling.
    for (qsizetype i = 0; i < toResolve.size(); ++i) {
        const auto [reference, from] = toResolve[i];
        const Target target = resolver.resolve(reference, from);
        switch (target.kind) {
        case Target::Kind::Elsewhere:
            continue;
        case Target::Kind::Problem:
            reading.findings.append(
                {target.severity, QStringLiteral("%1 %2").arg(Quoted(reference), target.problem)});
            continue;
        case Target::Kind::Missing:
            if (reference.fileMustExist)
                reading.findings.append(
                    {PageFinding::Severity::Error,
                     QCoreApplication::translate("kestrova::Generation",
                                                 "%1 names %2, which does not exist")
                         .arg(Quoted(reference), QDir::toNativeSeparators(target.path))});
            continue;
        case Target::Kind::File:
            break;
        }
        // used keeps every reference to a file, while files, and the reading of its own
        // references, take each path once, so sheets that import each other end the loop.
        reading.used.append({reference, target.path});
        if (listed.contains(target.path))
            continue;
        listed.insert(target.path);
        reading.files.append(target.path);
        const QString fileFolder = QFileInfo(target.path).absolutePath();
        QList<Reference> named;
        // A file ending in .css is read as a sheet even when linked without rel="stylesheet"; a
        // manifest only through rel="manifest".
        if (reference.holds == Reference::Holds::StyleSheet ||
            target.path.endsWith(QLatin1String(".css"), Qt::CaseInsensitive))
            named = StyleSheetReferences(target.path);
        else if (reference.holds == Reference::Holds::Manifest)
            named = ManifestReferences(target.path);
        for (const Reference& next : named)
            toResolve.append({next, fileFolder});
    }
    return reading;
}

Result<QStringList> LocalFilesOfPage(const QString& pagePath) {
    Result<PageReading> reading = ReadPage(pagePath);
    if (!reading)
        return Failure{reading.error()};
    // A partly read page may name further files, so its list is refused rather than given short.
    if (!reading->complete)
        return Failure{PartlyRead(pagePath)};
    return std::move(reading->files);
}

} // namespace kestrova
