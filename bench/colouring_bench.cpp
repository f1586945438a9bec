// Speed of the source view: loading a page and colouring its whole HTML, at three page sizes to
// show that colouring grows linearly and stays within twice the time of the load.

#include "editing/htmlcolouring.h"
#include "editor/sourceview.h"

#include <benchmark/benchmark.h>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextDocument>

namespace kestrova {
namespace {

// A page of ordinary markup, about 40 bytes per tag (25,000 tags to the megabyte): headings,
// paragraphs, links with quoted and bare values, images, comments and list items, repeated up to
// `size` bytes.
QByteArray generatedPage(qsizetype size, int* tagCount) {
    QByteArray page = "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head><title>Product</title></head>"
                      "\r\n<body>\r\n";
    int tags = 7;
    for (int n = 0; page.size() < size; ++n) {
        const QByteArray id = QByteArray::number(n);
        page += "<div class=\"feature\" id=\"f" + id + "\">\r\n  <h3>Feature " + id +
                "</h3>\r\n  <!-- feature " + id +
                " -->\r\n  <p>It saves you time & money, every day. Set it up in minutes, "
                "keep your old files as they are, and let it do the dull work in the background "
                "while you get on with the work that matters to your customers. No lock-in, no "
                "monthly fee, and help from the people who wrote it when you need it. Everything "
                "it writes is plain HTML that any browser shows and any editor opens, so your "
                "pages stay yours, today and in ten years, whatever tools you use next. Ask us "
                "anything, any day of the week.</p>\r\n"
                "  <p>Order <a href=\"buy.htm?item=" +
                id +
                "\" target=_blank>now</a> and <b>save</b>.</p>\r\n"
                "  <ul><li>Fast</li><li>Small</li></ul>\r\n"
                "  <img src=pic" +
                id + ".gif width=10 height=20 alt=\"Feature " + id + "\">\r\n</div>\r\n";
        tags += 20;
    }
    page += "</body>\r\n</html>\r\n";
    *tagCount = tags + 2;
    return page;
}

// Writes the page of `kilobytes` into a temporary folder once per benchmark run.
class PageFile {
public:
    explicit PageFile(qsizetype kilobytes) {
        const QByteArray page = generatedPage(kilobytes * 1024, &m_tags);
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(page);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("page.htm")); }
    int tags() const { return m_tags; }

private:
    QTemporaryDir m_dir;
    int m_tags = 0;
};

// The view lays a text out lazily, a screen at a time, and hands each line its colours when it
// draws it. A measurement ends once the first screen is drawn, which is what the user waits for;
// with the second argument 1 it also includes the complete layout the view needs to scroll
// through the whole page.
void finish(benchmark::State& state, SourceView& view) {
    benchmark::DoNotOptimize(view.viewport()->grab());
    if (state.range(1) == 1)
        benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
}

void BM_LoadPage(benchmark::State& state) {
    const PageFile page(state.range(0));
    SourceView view;
    view.resize(1200, 800);
    view.show();
    for (auto _ : state) {
        if (!view.loadFile(page.path()))
            return state.SkipWithError("the page cannot be read");
        finish(state, view);
    }
    state.SetComplexityN(state.range(0));
    state.counters["tags"] = page.tags();
}

void BM_ColorHTMLSource(benchmark::State& state) {
    const PageFile page(state.range(0));
    SourceView view;
    view.resize(1200, 800);
    view.show();
    for (auto _ : state) {
        state.PauseTiming();
        if (!view.loadFile(page.path()))
            return state.SkipWithError("the page cannot be read");
        benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
        benchmark::DoNotOptimize(view.viewport()->grab());
        state.ResumeTiming();

        ColorHTMLSource(view);
        finish(state, view);
    }
    state.SetComplexityN(state.range(0));
    state.counters["tags"] = page.tags();
}

// Page sizes in kilobytes, with and without the complete layout.
void pageSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgsProduct({{512, 1024, 2048}, {0, 1}})
        ->ArgNames({"kB", "layout"})
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
}

BENCHMARK(BM_LoadPage)->Apply(pageSizes);
BENCHMARK(BM_ColorHTMLSource)->Apply(pageSizes);

} // namespace
} // namespace kestrova

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
