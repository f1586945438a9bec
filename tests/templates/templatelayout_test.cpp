// The shipped templates, filled from the sample project and shown in the real browser engine at a
// narrow and a wide width: whatever an editor adds to a page shows where it stands in the source.

#include "generation/pagegeneration.h"
#include "generation/salespageproject.h"
#include "storage/datafolders.h"
#include "storage/formstate.h"
#include "storage/passwordprotector.h"
#include "tests/support/testfiles.h"
#include "tests/support/waitfor.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QWebEngineView>

namespace kestrova {
namespace {

using test::TestFolder;
using test::waitFor;

// Runs the script in the page and spins with waitFor until its asynchronous callback has delivered
// the value. If the wait gives up, the EXPECT fails the test and the caller gets an empty
// QVariant, whose toString() is an empty string.
QVariant evaluate(QWebEngineView& view, const QString& script) {
    QVariant result;
    bool arrived = false;
    view.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        arrived = true;
    });
    EXPECT_TRUE(waitFor([&] { return arrived; }));
    return result;
}

// Copies only the files directly inside `from`, not its subfolders. An ASSERT_TRUE in this void
// helper ends only the helper; the test goes on but is already marked failed.
void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& file : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + file, to + u'/' + file)) << file.toStdString();
}

// Fills each template from the sample project into a folder of its own. It then adds two
// paragraphs through the DOM, one at the body's end and one just before the footer. It sorts the
// page's parts by their on-screen top edge to see where the additions are drawn.
TEST(TemplateLayout, ContentAddedToThePageShowsWhereItStandsInTheSource) {
    TestFolder home;
    copyFolder(test::sourceFolder() + QStringLiteral("/templates"), home.file("templates"));
    copyFolder(test::sourceFolder() + QStringLiteral("/sites"), home.file("sites"));
    const DataFolders folders(home.path());
    SalesPageProject project;
    ProjectForm form(project);
    ASSERT_TRUE(LoadFormState(folders, QStringLiteral("Thimbleclock.ini"), form,
                              PasswordProtector(home.file("test.key"))));
    // Gives the product picture by its full path in the source tree, because the script below
    // reads the `.shot` element around the picture.
    project.txtProductImage = test::sourceFolder() + QStringLiteral("/sites/Thimbleclock.png");

    // Where the added paragraphs stand among the page's own parts, top to bottom as shown.
    const QString shownOrder = QStringLiteral(R"((function () {
        var main = document.querySelector('main'), footer = document.querySelector('footer');
        var end = document.createElement('p'); end.id = 'end'; end.textContent = 'Added at the end';
        document.body.appendChild(end);
        var middle = document.createElement('p'); middle.id = 'middle';
        middle.textContent = 'Added before the footer';
        document.body.insertBefore(middle, footer);
        var parts = [['header', document.querySelector('.masthead')], ['picture',
            document.querySelector('.shot')], ['main', main], ['middle', middle],
            ['footer', footer], ['end', end]];
        parts.sort(function (a, b) {
            return a[1].getBoundingClientRect().top - b[1].getBoundingClientRect().top; });
        var wide = end.getBoundingClientRect().width > window.innerWidth / 2;
        return parts.map(function (p) { return p[0]; }).join(' ') + (wide ? '' : ' (squeezed)');
    })())");

    for (const QString& name :
         {QStringLiteral("Clarity"), QStringLiteral("Nocturne"), QStringLiteral("Folio")}) {
        const QString page = home.makeFolder(name) + QStringLiteral("/index.htm");
        ASSERT_TRUE(GenerateTemplateBasedPage(folders, project, name, page));
        // Each width gets a fresh view 900 pixels high: 800 for the narrow layout and 1400 for the
        // wide one.
        for (const int width : {800, 1400}) {
            SCOPED_TRACE((name + QStringLiteral(" at ") + QString::number(width)).toStdString());
            QWebEngineView view;
            view.resize(width, 900);
            view.show();
            bool loaded = false;
            // Connected before setUrl, so a fast load cannot finish before anyone is listening.
            QObject::connect(&view, &QWebEngineView::loadFinished, [&] { loaded = true; });
            view.setUrl(QUrl::fromLocalFile(page));
            ASSERT_TRUE(waitFor([&] { return loaded; }));
            // For example, "header picture main middle footer end". If the paragraph added at the
            // end is no wider than half the window (400 pixels at width 800), " (squeezed)" is
            // appended, which matches neither accepted order.
            const QString order = evaluate(view, shownOrder).toString();
            // On a wide screen a template may show the picture beside the header.
            EXPECT_TRUE(order == QLatin1String("header picture main middle footer end") ||
                        order == QLatin1String("picture header main middle footer end"))
                << order.toStdString();
        }
    }
}

} // namespace
} // namespace kestrova
