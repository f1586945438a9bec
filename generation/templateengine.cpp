#include "generation/templateengine.h"

#include "generation/pricetext.h"
#include "generation/salespageproject.h"
#include "generation/siteaddress.h"
#include "generation/softwarejsonld.h"
#include "storage/inistore.h"

#include <QFileInfo>

namespace kestrova {

namespace {

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

qsizetype indexOfIgnoringCase(QByteArrayView text, QByteArrayView needle) {
    if (needle.isEmpty() || needle.size() > text.size())
        return -1;
    const char first = asciiLower(needle[0]);
    for (qsizetype i = 0; i + needle.size() <= text.size(); ++i) {
        if (asciiLower(text[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < needle.size() && asciiLower(text[i + k]) == asciiLower(needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return -1;
}

// Thrown where the page under way would pass kPageSizeLimit; caught where the filling starts.
struct PageTooLarge {};

void checkSize(qsizetype size) {
    if (size > kPageSizeLimit)
        throw PageTooLarge{};
}

// Every occurrence, left to right, in one pass; the inserted text is not searched again.
void replaceAll(QByteArray& text, QByteArrayView from, QByteArrayView to) {
    if (from.isEmpty())
        return;
    qsizetype at = text.indexOf(from);
    if (at < 0)
        return;
    QByteArray result;
    result.reserve(text.size() + (to.size() > from.size() ? to.size() - from.size() : 0) * 4);
    qsizetype done = 0;
    while (at >= 0) {
        result.append(QByteArrayView(text).sliced(done, at - done));
        result.append(to);
        checkSize(result.size());
        done = at + from.size();
        at = text.indexOf(from, done);
    }
    result.append(QByteArrayView(text).sliced(done));
    text = std::move(result);
}

QByteArray asTyped(const QString& text) {
    return text.toUtf8();
}

QByteArray withBreaks(const QString& text) {
    QByteArray bytes = text.toUtf8();
    replaceAll(bytes, "\r\n", "<BR>");
    return bytes;
}

bool hasAddress(const QString& text) {
    return text.indexOf(u'@') > 0;
}

// A web address, plain or secure, in any letter case; an "@" inside it never makes it a mail one.
bool isWebAddress(const QString& text) {
    return text.startsWith(u"http://", Qt::CaseInsensitive) ||
           text.startsWith(u"https://", Qt::CaseInsensitive);
}

QByteArray contactLink(const QString& text) {
    return hasAddress(text) && !isWebAddress(text) ? "MAILTO:" + text.toUtf8() : text.toUtf8();
}

// A word of the template as page text; "{product}" in it is the software name, as typed.
QByteArray asPageWord(const QString& word, const QString& product) {
    QByteArray text = word.toHtmlEscaped().toUtf8();
    replaceAll(text, "{product}", product.toUtf8());
    return text;
}

QByteArray orderLink(const QString& text, const PageWords& words, const QString& product) {
    if (!isWebAddress(text) && !hasAddress(text))
        return text.toUtf8();
    QString label = words.word(QStringLiteral("order_link"));
    if (label.isNull())
        label = QStringLiteral("Click here to order now");
    const QByteArray address = isWebAddress(text) ? text.toUtf8() : "mailto:" + text.toUtf8();
    return "<a href='" + address + "'>" + asPageWord(label, product) + "</A>";
}

bool isWordKey(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Every <VELLORAN_WORD_KEY> whose word a table holds, left to right, in one pass; one that no
// table holds stays as written, as any placeholder the engine does not know.
void replaceWords(QByteArray& page, const PageWords& words, const QString& product) {
    static const QByteArray start = "<VELLORAN_WORD_";
    qsizetype at = page.indexOf(start);
    if (at < 0)
        return;
    QByteArray result;
    qsizetype done = 0;
    while (at >= 0) {
        const qsizetype keyAt = at + start.size();
        qsizetype end = keyAt;
        while (end < page.size() && isWordKey(page[end]))
            ++end;
        const QString word = end > keyAt && end < page.size() && page[end] == '>'
                                 ? words.word(QString::fromLatin1(page.sliced(keyAt, end - keyAt)))
                                 : QString();
        if (!word.isNull()) {
            result.append(QByteArrayView(page).sliced(done, at - done));
            result.append(asPageWord(word, product));
            checkSize(result.size());
            done = end + 1;
        }
        at = page.indexOf(start, std::max(done, at + 1));
    }
    result.append(QByteArrayView(page).sliced(done));
    page = std::move(result);
}

// A price as the page's language writes it; as typed in a project that names no language.
QByteArray priceText(const QString& typed, const SalesPageProject& project) {
    if (project.cmbPageLanguage.isEmpty())
        return asTyped(typed);
    return PriceInLanguage(typed, PageLanguageCode(project.cmbPageLanguage)).toUtf8();
}

// Empty once leading and trailing spaces are removed.
bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

// Replaces every occurrence of a block's inner text, as cut from the template, by its filling.
void replaceBlock(QByteArray& page, const QByteArray& inner, const QByteArray& filling) {
    replaceAll(page, inner, filling);
}

struct Blocks {
    QByteArray testimonial1, testimonial2, image, faq, features, tryDemo, notConvinced;
    QByteArray tryRequirements, tryProblems, site, orderNow, imageWebp;
};

Blocks cutBlocks(const QByteArray& page) {
    return Blocks{
        GetTemplateBlock("VELLORAN_DATA_TESTIMONIAL_1", page),
        GetTemplateBlock("VELLORAN_DATA_TESTIMONIAL_2", page),
        GetTemplateBlock("VELLORAN_DATA_IMAGE", page),
        GetTemplateBlock("VELLORAN_DATA_FAQ", page),
        GetTemplateBlock("VELLORAN_DATA_FEATURES", page),
        GetTemplateBlock("VELLORAN_DATA_TRY", page),
        GetTemplateBlock("VELLORAN_DATA_NOT_CONVINCED", page),
        GetTemplateBlock("VELLORAN_DATA_TRY_REQUIREMENTS", page),
        GetTemplateBlock("VELLORAN_DATA_TRY_PROBLEMS", page),
        GetTemplateBlock("VELLORAN_DATA_SITE", page),
        GetTemplateBlock("VELLORAN_DATA_ORDER_NOW", page),
        GetTemplateBlock("VELLORAN_DATA_IMAGE_WEBP", page),
    };
}

// One filled copy of a testimonial block per entry in [first, last).
QByteArray testimonials(const QByteArray& block, const QList<QStringList>& entries, qsizetype first,
                        qsizetype last, char slot) {
    const QByteArray info = "<VELLORAN_DATA_TESTIMONIAL_INFO_" + QByteArray(1, slot) + '>';
    const QByteArray name = "<VELLORAN_DATA_TESTIMONIAL_NAME_" + QByteArray(1, slot) + '>';
    const QByteArray contact = "<VELLORAN_DATA_TESTIMONIAL_CONTACT_" + QByteArray(1, slot) + '>';
    QByteArray filled;
    for (qsizetype i = first; i < last; ++i) {
        QByteArray copy = block;
        replaceAll(copy, info, withBreaks(entries[i].value(2)));
        replaceAll(copy, name, asTyped(entries[i].value(0)));
        replaceAll(copy, contact, asTyped(entries[i].value(1)));
        filled += copy;
        checkSize(filled.size());
    }
    return filled;
}

// One filled copy of a question or feature block per entry, both columns with breaks.
QByteArray twoColumnEntries(const QByteArray& block, const QList<QStringList>& entries,
                            QByteArrayView first, QByteArrayView second) {
    QByteArray filled;
    for (const QStringList& entry : entries) {
        QByteArray copy = block;
        replaceAll(copy, first, withBreaks(entry.value(0)));
        replaceAll(copy, second, withBreaks(entry.value(1)));
        filled += copy;
        checkSize(filled.size());
    }
    return filled;
}

// The demo block; its requirements and help sub-blocks are emptied when their text is blank, so a
// page does not show a heading with nothing under it.
QByteArray demoBlock(const Blocks& blocks, const SalesPageProject& project) {
    if (isBlank(project.txtDownloadURL))
        return {};
    QByteArray copy = blocks.tryDemo;
    if (isBlank(project.txtDownloadRequirements) && !blocks.tryRequirements.isEmpty())
        replaceBlock(copy, blocks.tryRequirements, {});
    if (isBlank(project.txtDownloadHelp) && !blocks.tryProblems.isEmpty())
        replaceBlock(copy, blocks.tryProblems, {});
    replaceAll(copy, "<VELLORAN_DATA_TRY_MOTIVATION>", asTyped(project.txtDownloadMessage));
    replaceAll(copy, "<VELLORAN_DATA_TRY_REQUIREMENTS_DATA>",
               asTyped(project.txtDownloadRequirements));
    replaceAll(copy, "<VELLORAN_DATA_TRY_PROBLEMS_DATA>", asTyped(project.txtDownloadHelp));
    replaceAll(copy, "<VELLORAN_DATA_TRYURL>", asTyped(project.txtDownloadURL));
    return copy;
}

// The page's own addresses: the full ones with a site address, else the picture's file name alone.
struct Addresses {
    std::optional<QUrl> site;
    QString page, picture;
};

Addresses addressesOf(const SalesPageProject& project, const QString& pageFileName,
                      const PagePicture& onPage) {
    // An address that cannot be used is left out of the page; generation tells the user why.
    const Result<std::optional<QUrl>> site = ReadSiteAddress(project.txtSiteAddress);
    Addresses addresses{site ? *site : std::nullopt, {}, {}};
    const QString picture =
        onPage.fileName.isEmpty() ? GetFileName(project.txtProductImage) : onPage.fileName;
    if (!addresses.site) {
        addresses.picture = picture;
        return addresses;
    }
    addresses.page = AddressInSite(*addresses.site, pageFileName);
    if (!picture.isEmpty())
        addresses.picture = AddressInSite(*addresses.site, picture);
    return addresses;
}

// An address inside an attribute's quotes.
QByteArray inAttribute(const QString& address) {
    return address.toHtmlEscaped().toUtf8();
}

// A block that shows one text of the project, or nothing when that text is blank.
QByteArray textBlock(const QByteArray& block, QByteArrayView placeholder, const QString& text) {
    if (isBlank(text))
        return {};
    QByteArray copy = block;
    replaceAll(copy, placeholder, asTyped(text));
    return copy;
}

// Filled first, so that the block may hold any placeholder of the whole page; what it brings in
// holds no "<", so no later step finds a mark in it.
QByteArray siteBlock(const Blocks& blocks, const SalesPageProject& project,
                     const Addresses& addresses) {
    if (!addresses.site)
        return {};
    QByteArray copy = blocks.site;
    replaceAll(copy, "<VELLORAN_DATA_PAGEURL>", inAttribute(addresses.page));
    replaceAll(copy, "<VELLORAN_DATA_JSONLD>",
               SoftwareJsonLd(project, addresses.page, addresses.picture));
    return copy;
}

// The picture block: the picture's name, caption and address, and the sizes it went online in.
QByteArray imageBlock(const Blocks& blocks, const SalesPageProject& project,
                      const Addresses& addresses, const PagePicture& onPage) {
    if (project.txtProductImage.isEmpty())
        return {};
    QByteArray copy = blocks.image;
    if (onPage.srcset.isEmpty() && !blocks.imageWebp.isEmpty())
        replaceBlock(copy, blocks.imageWebp, {});
    const QString name =
        onPage.fileName.isEmpty() ? GetFileName(project.txtProductImage) : onPage.fileName;
    replaceAll(copy, "<VELLORAN_DATA_IMAGE_SOURCE>", name.toUtf8());
    replaceAll(copy, "<VELLORAN_DATA_IMAGE_CAPTION>", asTyped(project.txtProductCaption));
    replaceAll(copy, "<VELLORAN_DATA_IMAGEURL>",
               addresses.site ? inAttribute(addresses.picture) : addresses.picture.toUtf8());
    replaceAll(copy, "<VELLORAN_DATA_IMAGESRCSET>", onPage.srcset.toUtf8());
    const bool sized = onPage.size.isValid();
    replaceAll(copy, "<VELLORAN_DATA_IMAGEWIDTH>",
               sized ? QByteArray::number(onPage.size.width()) : QByteArray());
    replaceAll(copy, "<VELLORAN_DATA_IMAGEHEIGHT>",
               sized ? QByteArray::number(onPage.size.height()) : QByteArray());
    return copy;
}

QByteArray fill(QByteArray page, const SalesPageProject& project, const QString& pageFileName,
                const PageWords& words, const PagePicture& picture) {
    const SalesPageProject& p = project;
    const Blocks blocks = cutBlocks(page);
    const Addresses addresses = addressesOf(p, pageFileName, picture);

    replaceBlock(page, blocks.site, siteBlock(blocks, p, addresses));

    replaceAll(page, "<VELLORAN_DATA_KEYWORD>", asTyped(p.txtKeywords));
    replaceAll(page, "<VELLORAN_DATA_INFO>", withBreaks(p.txtExplainIn30Secs));
    replaceAll(page, "<VELLORAN_DATA_SOFTWARENAME>", asTyped(p.txtSoftwareName));
    replaceAll(page, "<VELLORAN_DATA_ONELINER>", asTyped(p.txtOneLiner));
    replaceAll(page, "<VELLORAN_PROBLEM>", withBreaks(p.txtProblem));
    replaceAll(page, "<VELLORAN_DATA_SOLUTION>", withBreaks(p.txtProlemSolution));
    replaceAll(page, "<VELLORAN_DATA_AFFILIATEURL>", contactLink(p.txtAffiliateURL));
    replaceAll(page, "<VELLORAN_DATA_SUPPORTURL>", contactLink(p.txtSupportURL));

    // With one or two testimonials each slot shows one; with more, the first slot shows two.
    const qsizetype count = p.lvwTestimonial.size();
    const qsizetype firstSlot = count == 0 ? 0 : (count <= 2 ? 1 : 2);
    replaceBlock(page, blocks.testimonial1,
                 testimonials(blocks.testimonial1, p.lvwTestimonial, 0, firstSlot, '1'));

    replaceAll(page, "<VELLORAN_DATA_BENEFITS>", asTyped(p.txtBenefits));
    replaceAll(page, "<VELLORAN_DATA_WHYBETTER>", asTyped(p.txtComparison));

    replaceBlock(page, blocks.image, imageBlock(blocks, p, addresses, picture));

    replaceBlock(page, blocks.faq,
                 twoColumnEntries(blocks.faq, p.lvwFAQ, "<VELLORAN_DATA_FAQ_QUESTION>",
                                  "<VELLORAN_DATA_FAQ_ANSWER>"));
    replaceBlock(page, blocks.features,
                 twoColumnEntries(blocks.features, p.lvwFeatures, "<VELLORAN_DATA_FEATURES_NAME>",
                                  "<VELLORAN_DATA_FEATURES_DETAILS>"));
    replaceBlock(page, blocks.testimonial2,
                 testimonials(blocks.testimonial2, p.lvwTestimonial, firstSlot, count, '2'));

    replaceAll(page, "<VELLORAN_DATA_MRPRICE>", priceText(p.txtMRP, p));
    replaceAll(page, "<VELLORAN_DATA_ORDER_END_DATE>", asTyped(p.txtOrderWithinHours));
    replaceAll(page, "<VELLORAN_DATA_NEWPRICE>", priceText(p.txtSpecialPrice, p));
    replaceAll(page, "<VELLORAN_DATA_ORDER_URL>",
               orderLink(p.txtPurchaseURL, words, p.txtSoftwareName));
    // What a buyer gets for ordering now, beside the order button.
    replaceBlock(
        page, blocks.orderNow,
        textBlock(blocks.orderNow, "<VELLORAN_DATA_ORDER_NOW_DATA>", p.txtOrderNowIncentive));

    replaceBlock(page, blocks.tryDemo, demoBlock(blocks, p));

    replaceBlock(page, blocks.notConvinced,
                 textBlock(blocks.notConvinced, "<VELLORAN_DATA_NOT_CONVINCED_DATA>",
                           p.txtOrderLaterIncentive));

    replaceAll(page, "<VELLORAN_DATA_COPYRIGHT>", asTyped(p.txtCopyRightInfo));

    // Last, so that no block is changed before its own step finds it.
    replaceAll(page, "<VELLORAN_DATA_LANG>", PageLanguageCode(p.cmbPageLanguage).toUtf8());
    replaceWords(page, words, p.txtSoftwareName);
    return page;
}

} // namespace

QByteArray GetTemplateBlock(QByteArrayView name, const QByteArray& text) {
    const QByteArray start = '<' + name.toByteArray() + '>';
    const QByteArray end = "</" + name.toByteArray() + '>';
    const qsizetype startAt = indexOfIgnoringCase(text, start);
    if (startAt < 0)
        return {};
    const qsizetype endAt = indexOfIgnoringCase(text, end);
    const qsizetype innerAt = startAt + start.size();
    if (endAt < innerAt)
        return {};
    return text.sliced(innerAt, endAt - innerAt);
}

QString GetFileName(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() ? file.fileName() : QString();
}

QString GetParentFolderPath(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() ? file.absolutePath() : QString();
}

QByteArray FillTemplate(const QString& templatePath, const SalesPageProject& project,
                        const QString& pageFileName, bool* tooLarge, const PagePicture& picture) {
    return FillTemplateText(
        ReadTextFile(templatePath), project, pageFileName, tooLarge,
        PageWords::load(QFileInfo(templatePath).absolutePath(), project.cmbPageLanguage), picture);
}

QByteArray FillTemplateText(QByteArray page, const SalesPageProject& project,
                            const QString& pageFileName, bool* tooLarge, const PageWords& words,
                            const PagePicture& picture) {
    if (tooLarge)
        *tooLarge = false;
    try {
        return fill(std::move(page), project, pageFileName, words, picture);
    } catch (const PageTooLarge&) {
        if (tooLarge)
            *tooLarge = true;
        return {};
    }
}

} // namespace kestrova
