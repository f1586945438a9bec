// Speed of filling templates, writing pages, checking them and saving and loading projects.

#include "generation/pagecheck.h"
#include "generation/pagegeneration.h"
#include "generation/salespageproject.h"
#include "generation/templateengine.h"
#include "storage/datafolders.h"
#include "storage/formstate.h"
#include "storage/inistore.h"
#include "storage/passwordprotector.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

namespace kestrova {
namespace {

// A template shaped like a shipped one: head, sections of ordinary markup, every block, and
// filler markup up to `size` bytes.
QByteArray realisticTemplate(qsizetype size) {
    // The head, then every block the template names, each optional block set between comment
    // markers of its own name, such as <!--<VELLORAN_DATA_FAQ>--> and <!--</VELLORAN_DATA_FAQ>-->,
    // so that filling meets the same kinds of markers a shipped template has.
    QByteArray page =
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title><VELLORAN_DATA_SOFTWARENAME> - <VELLORAN_DATA_ONELINER></title>"
        "<meta name=\"keywords\" content=\"<VELLORAN_DATA_KEYWORD>\"></head><body>"
        "<header><h1><VELLORAN_DATA_SOFTWARENAME></h1><p><VELLORAN_DATA_INFO></p>"
        "</header><section><VELLORAN_PROBLEM><VELLORAN_DATA_SOLUTION></section>"
        "<!--<VELLORAN_DATA_TESTIMONIAL_1>--><blockquote>"
        "<VELLORAN_DATA_TESTIMONIAL_INFO_1><cite><VELLORAN_DATA_TESTIMONIAL_NAME_1>, "
        "<VELLORAN_DATA_TESTIMONIAL_CONTACT_1></cite></blockquote>"
        "<!--</VELLORAN_DATA_TESTIMONIAL_1>-->"
        "<section><VELLORAN_DATA_BENEFITS><VELLORAN_DATA_WHYBETTER></section>"
        "<!--<VELLORAN_DATA_IMAGE>--><figure><img src=\"<VELLORAN_DATA_IMAGE_SOURCE>\""
        " alt=\"<VELLORAN_DATA_IMAGE_CAPTION>\"></figure><!--</VELLORAN_DATA_IMAGE>-->"
        "<dl><!--<VELLORAN_DATA_FAQ>--><dt><VELLORAN_DATA_FAQ_QUESTION></dt><dd>"
        "<VELLORAN_DATA_FAQ_ANSWER></dd><!--</VELLORAN_DATA_FAQ>--></dl>"
        "<ul><!--<VELLORAN_DATA_FEATURES>--><li><b><VELLORAN_DATA_FEATURES_NAME></b>"
        "<VELLORAN_DATA_FEATURES_DETAILS></li><!--</VELLORAN_DATA_FEATURES>--></ul>"
        "<!--<VELLORAN_DATA_TESTIMONIAL_2>--><blockquote class=\"more\">"
        "<VELLORAN_DATA_TESTIMONIAL_INFO_2><cite><VELLORAN_DATA_TESTIMONIAL_NAME_2>, "
        "<VELLORAN_DATA_TESTIMONIAL_CONTACT_2></cite></blockquote>"
        "<!--</VELLORAN_DATA_TESTIMONIAL_2>-->"
        "<p><s><VELLORAN_DATA_MRPRICE></s> <VELLORAN_DATA_NEWPRICE> for "
        "<VELLORAN_DATA_ORDER_END_DATE> hours <VELLORAN_DATA_ORDER_URL></p>"
        "<!--<VELLORAN_DATA_TRY>--><a href=\"<VELLORAN_DATA_TRYURL>\">"
        "<VELLORAN_DATA_TRY_MOTIVATION></a><VELLORAN_DATA_TRY_REQUIREMENTS_DATA>"
        "<VELLORAN_DATA_TRY_PROBLEMS_DATA><!--</VELLORAN_DATA_TRY>-->"
        "<!--<VELLORAN_DATA_NOT_CONVINCED>--><p><VELLORAN_DATA_NOT_CONVINCED_DATA>"
        "</p><!--</VELLORAN_DATA_NOT_CONVINCED>-->";
    // One band of ordinary markup with no markers, so the filler only lengthens the text the
    // filler has to scan.
    const QByteArray filler = "<section class=\"band\"><h2>Made for people who write</h2><p>Every "
                              "note is saved as you type and found again in a keystroke.</p>"
                              "<a class=\"button\" href=\"#buy\">Buy now</a></section>\n";
    // Whole bands are added only while one more still stays under `size`, so the page before the
    // footer is less than `size` unless the head alone already reaches it; the footer then comes
    // on top, so the result can pass `size` by the footer's length.
    while (page.size() + filler.size() < size)
        page += filler;
    // The footer holds the last three fields and closes the page; it is left out of the size loop.
    return page + "<footer><VELLORAN_DATA_COPYRIGHT> <VELLORAN_DATA_SUPPORTURL> "
                  "<VELLORAN_DATA_AFFILIATEURL></footer></body></html>";
}

// Every text field set, plus `questions` FAQ rows, `features` feature rows and `testimonials`
// testimonial rows.
SalesPageProject realisticProject(int questions, int features, int testimonials) {
    SalesPageProject p;
    p.txtSoftwareName = "Acme Notes";
    p.txtOneLiner = "Notes that find themselves";
    p.txtKeywords = "notes, outliner, journal";
    // Several fields and answers hold \r\n line breaks, so the filling also meets multi-line text.
    p.txtExplainIn30Secs = "Acme Notes keeps every note you write.\r\nIt finds them again.";
    p.txtProblem = "Notes get lost in folders.\r\nSearch is slow.";
    p.txtProlemSolution = "Every note is indexed as you type.";
    p.txtBenefits = "Find anything in a second.";
    p.txtComparison = "Faster than anything else we tried.";
    p.txtSupportURL = "support@acme.example";
    p.txtAffiliateURL = "partners@acme.example";
    p.txtCopyRightInfo = "Copyright 2026 Acme";
    p.txtProductCaption = "Acme Notes on a laptop";
    p.txtDownloadURL = "http://acme.example/demo";
    p.txtDownloadMessage = "Try it free for 30 days";
    p.txtDownloadRequirements = "Linux, Windows or macOS";
    p.txtDownloadHelp = "Write to support@acme.example";
    p.txtPurchaseURL = "http://acme.example/buy";
    p.txtOrderLaterIncentive = "Keep the trial as long as you like.";
    p.txtMRP = "$49";
    p.txtSpecialPrice = "$29";
    p.txtOrderWithinHours = "48";
    // Each row's text carries its index, so no two rows are alike.
    for (int i = 0; i < questions; ++i)
        p.lvwFAQ.append({QStringLiteral("Question %1: does it run offline?").arg(i),
                         QStringLiteral("Yes.\r\nAlways, for answer %1.").arg(i)});
    for (int i = 0; i < features; ++i)
        p.lvwFeatures.append(
            {QStringLiteral("Feature %1").arg(i),
             QStringLiteral("Details of feature %1 in a couple of lines.").arg(i)});
    for (int i = 0; i < testimonials; ++i)
        p.lvwTestimonial.append({QStringLiteral("Person %1").arg(i), "Editor, Example Weekly",
                                 "It saved me hours.\r\nEvery week."});
    return p;
}

// The filling alone, in memory: a 40 KiB template and 20 questions, 20 features and 10
// testimonials.
void BM_FillRealisticTemplate(benchmark::State& state) {
    const QByteArray templ = realisticTemplate(40 * 1024);
    const SalesPageProject project = realisticProject(20, 20, 10);
    for (auto _ : state) {
        const QByteArray filled = FillTemplateText(templ, project);
        // Keeps the filled page alive, so the filling cannot be dropped as unused.
        benchmark::DoNotOptimize(filled.data());
    }
}
BENCHMARK(BM_FillRealisticTemplate)->Unit(benchmark::kMicrosecond);

// The same filling plus writing the page to disk, the same file overwritten each iteration.
void BM_FillAndWriteRealisticPage(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray templ = realisticTemplate(40 * 1024);
    const SalesPageProject project = realisticProject(20, 20, 10);
    const QString page = dir.filePath("index.htm");
    for (auto _ : state) {
        const QByteArray filled = FillTemplateText(templ, project);
        // The first failed write ends the benchmark with an error; SkipWithError returns void, so
        // it can be returned from this void function.
        if (!WriteTextFile(filled, page))
            return state.SkipWithError("the page cannot be written");
        benchmark::DoNotOptimize(filled.data());
    }
}
BENCHMARK(BM_FillAndWriteRealisticPage)->Unit(benchmark::kMicrosecond);

// The whole generation: template read, page, list, copies of the template's own files.
void BM_GenerateRealisticPage(benchmark::State& state) {
    // The program folder gets templates/Bench.htm and its Bench_style.css, and "Bench" is the
    // template name passed below.
    QTemporaryDir program, web;
    QDir(program.path()).mkpath("templates");
    if (!WriteTextFile(realisticTemplate(40 * 1024), program.filePath("templates/Bench.htm")) ||
        !WriteTextFile(QByteArray(8 * 1024, 'c'), program.filePath("templates/Bench_style.css")))
        return state.SkipWithError("the templates cannot be written");
    const DataFolders folders(program.path());
    const SalesPageProject project = realisticProject(20, 20, 10);
    // Each iteration writes into the same web folder, over the page of the one before.
    for (auto _ : state)
        if (!GenerateTemplateBasedPage(folders, project, "Bench", web.filePath("index.htm")))
            return state.SkipWithError("the page cannot be generated");
}
BENCHMARK(BM_GenerateRealisticPage)->Unit(benchmark::kMicrosecond);

// A large template with many questions; the size in KiB and the question count grow together.
void BM_FillLargeTemplate(benchmark::State& state) {
    // One argument sets both sizes: Arg(1024) gives a template of 1,048,576 bytes or just under,
    // and 1,024 questions.
    const int kib = int(state.range(0));
    const QByteArray templ = realisticTemplate(qsizetype(kib) * 1024);
    const SalesPageProject project = realisticProject(kib, 20, 10);
    for (auto _ : state) {
        const QByteArray filled = FillTemplateText(templ, project);
        benchmark::DoNotOptimize(filled.data());
    }
    // The rate counts template bytes, not the larger filled output.
    state.SetBytesProcessed(state.iterations() * templ.size());
}
// Four runs, the template doubling from 512 KiB to 4 MiB.
BENCHMARK(BM_FillLargeTemplate)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);

// The check of a page whose style is one line of 1.25 MB: rules that each name a picture
// (range 0), or a url( that never closes, over and over (range 1), which a scan that goes back
// over the text takes minutes on. The time grows with the line alone.
void BM_CheckPageWithALongStyleLine(benchmark::State& state) {
    QTemporaryDir web;
    // Range 0 picks a closed 24-byte rule, range 1 a 6-byte opening that never closes.
    const QByteArray rule = state.range(0) == 0 ? "p{background:url(a.png)}" : "url(x ";
    // Integer division keeps the style line just under 1,280,000 bytes: 53,333 copies of the
    // 24-byte rule (1,279,992 bytes), or 213,333 copies of the 6-byte one (1,279,998 bytes).
    const QByteArray page = "<title>x</title><meta name=description content=x><style>" +
                            rule.repeated(1250 * 1024 / rule.size()) + "</style>";
    // a.png is written so that the picture every range-0 rule names exists beside the page.
    if (!WriteTextFile(page, web.filePath("index.htm")) ||
        !WriteTextFile("png", web.filePath("a.png")))
        return state.SkipWithError("the page cannot be written");
    for (auto _ : state)
        if (!CheckPage(web.filePath("index.htm")))
            return state.SkipWithError("the page cannot be checked");
    // The rate counts the whole page, the title, meta and style tags included.
    state.SetBytesProcessed(state.iterations() * page.size());
}
// One run for each shape of style line.
BENCHMARK(BM_CheckPageWithALongStyleLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Saving and then loading a project whose lists hold 1,000 rows in all.
void BM_SaveAndLoadProject(benchmark::State& state) {
    // The sites folder is made before the DataFolders is built on the program folder and before
    // anything is saved.
    QTemporaryDir program;
    QDir(program.path()).mkpath("sites");
    const DataFolders folders(program.path());
    // The key file sits in the temporary folder, so every run starts without one.
    const PasswordProtector protector(program.filePath("password.key"));
    // 400 questions, 400 features and 200 testimonials: the 1,000 rows.
    SalesPageProject project = realisticProject(400, 400, 200);
    for (auto _ : state) {
        // A new, empty `loaded` each iteration, so rows from an earlier load cannot carry over
        // into this one.
        ProjectForm form(project);
        SalesPageProject loaded;
        ProjectForm into(loaded);
        // Both calls use the same file name, so the load reads back what the save just wrote; a
        // failure in either ends the benchmark.
        if (!SaveFormState(folders, "Acme Notes.ini", form, protector) ||
            !LoadFormState(folders, "Acme Notes.ini", into, protector))
            return state.SkipWithError("the project cannot be saved and loaded");
        // Reading the FAQ count keeps the load from being dropped as unused.
        benchmark::DoNotOptimize(loaded.lvwFAQ.size());
    }
}
BENCHMARK(BM_SaveAndLoadProject)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrova

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
