#pragma once

#include "generation/pagewords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>

namespace kestrova {

struct SalesPageProject;

// Fills a page template from a project: placeholders such as <VELLORAN_DATA_SOFTWARENAME> are
// replaced by exact text replacement in a fixed order, and conditional and repeated blocks
// (<VELLORAN_DATA_FAQ>...</VELLORAN_DATA_FAQ>) are filled or emptied, their markers kept. The
// template is handled byte for byte; the project's texts go in as UTF-8. A template that cannot be
// read gives the empty page. A page that would grow past kPageSizeLimit (a large block repeated
// over a long list) is not made: the result is the empty page and *tooLarge is set.
//
// With a site address, the page can name itself and its picture in full: the site block
// (<VELLORAN_DATA_SITE>) is kept, with <VELLORAN_DATA_PAGEURL> (the site address and
// `pageFileName`) and <VELLORAN_DATA_JSONLD> (the product for search engines) filled in it, and
// <VELLORAN_DATA_IMAGEURL> in the picture block is the picture's full address. Without one the
// site block is emptied and <VELLORAN_DATA_IMAGEURL> is the picture's file name, as
// <VELLORAN_DATA_IMAGE_SOURCE> is.
//
// The page speaks the project's language: <VELLORAN_DATA_LANG> is its code (English for a
// project that names none), each <VELLORAN_WORD_KEY> is the word of that key in the language's
// words table (PageWords), and the prices are written as the language writes them. A project that
// names no language keeps its prices as typed, so its page is what it always was. FillTemplate
// takes the words tables from the template's folder.
//
// The product picture as it went beside the page fills the picture block's sizes:
// <VELLORAN_DATA_IMAGESRCSET> (its WebP sizes, inside the sub-block <VELLORAN_DATA_IMAGE_WEBP>,
// which is emptied when it has none), <VELLORAN_DATA_IMAGEWIDTH> and <VELLORAN_DATA_IMAGEHEIGHT>.
struct PagePicture {
    // The name of the picture beside the page, when it is not the product picture's own.
    QString fileName;
    QString srcset;
    QSize size; // invalid: not known, and the two size placeholders become empty
};
QByteArray FillTemplate(const QString& templatePath, const SalesPageProject& project,
                        const QString& pageFileName, bool* tooLarge = nullptr,
                        const PagePicture& picture = {});
QByteArray FillTemplateText(QByteArray page, const SalesPageProject& project,
                            const QString& pageFileName = QString(), bool* tooLarge = nullptr,
                            const PageWords& words = PageWords(), const PagePicture& picture = {});

// Far above any real sales page, far below what would exhaust the memory.
constexpr qsizetype kPageSizeLimit = 64 * 1024 * 1024;

// The text between the first start marker <name> and the first end marker </name> (both found
// without regard to case); empty when either is missing or the end comes first.
QByteArray GetTemplateBlock(QByteArrayView name, const QByteArray& text);

// The name of the file at `path`, or the empty text when no file exists there.
QString GetFileName(const QString& path);
// The full path of the folder holding the file at `path` (no trailing separator but for the root),
// or the empty text when no file exists there.
QString GetParentFolderPath(const QString& path);

} // namespace kestrova
