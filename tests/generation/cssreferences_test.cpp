// The addresses a style sheet names, read as a browser reads them.

#include "generation/cssreferences.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

QStringList Found(const QString& css) {
    QStringList found;
    for (const CssReference& reference : CssReferences(css))
        found.append(reference.form + u' ' + reference.address);
    return found;
}

TEST(CssReferencesTest, FindsEveryAddressAStyleSheetNames) {
    struct Case {
        QString css;
        QStringList found;
    };
    const QList<Case> cases{
        {"a{background:url(a.png)}", {"url a.png"}},
        {"a{background:URL( 'a b.png' ) , url(\"c.png\")}", {"url a b.png", "url c.png"}},
        {"a{background:url(  a.png  )}", {"url a.png"}},
        {R"(a{background:url(a\).png) url('b\'.png') url(\61.png)})",
         {"url a).png", "url b'.png", "url a.png"}},
        {"@import \"a.css\";@IMPORT 'b.css' screen;@import url(c.css);",
         {"@import a.css", "@import b.css", "@import c.css"}},
        {"a{background:image-set('a.png' 1x, url(b.png) 2x, \"c.png\" type('image/png'))}",
         {"image-set a.png", "url b.png", "image-set c.png"}},
        {"a{background:-webkit-image-set('a.png' 1x)}", {"image-set a.png"}},
        // What names no file: comments, other strings, a url cut by a quote or blank.
        {"/* url(a.png) @import 'b.css'; */ a{content:'url(c.png)'; font-family:\"d.css\"}", {}},
        {"a{background:url(a b.png) url(c.png)}", {"url c.png"}},
        {"a{background:url(a\"b.png)} b{background:url(c.png)}", {"url c.png"}},
        {"@import 'a.css' ; b{content:'x.css'}", {"@import a.css"}},
        {"a{background:myurl(a.png)}", {}},
        {"a{background:image-set(x) 'b.png'}", {}},
        // A text that ends early still names what it began.
        {"a{background:url(a.png", {"url a.png"}},
        {"a{background:url('a.png'", {"url a.png"}},
        {"a{background:url('a.png\n')} b{background:url(c.png)}", {"url c.png"}},
        {"/* never closed url(a.png)", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(c.css), c.found) << c.css.toStdString();
}

} // namespace
} // namespace kestrova
