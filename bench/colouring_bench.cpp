// Speed of the source view: loading a page and colouring its whole HTML, at three page sizes to
// show that colouring grows linearly and stays within twice the time of the load.

#include "editor/htmlcolouring.h"
#include "editor/sourceview.h"

#include <benchmark/benchmark.h>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

namespace kestrova {
namespace {

// A page of ordinary markup, about 40 bytes per tag: headings, paragraphs, links with quoted and
// bare values, images, comments and list items, repeated up to `size` bytes.
QByteArray generatedPage(qsizetype size, int* tagCount) {
    QByteArray page = "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head><title>Product</title></head>"
                      "\r\n<body>\r\n";
    int tags = 7;
    for (int n = 0; page.size() < size; ++n) {
        const QByteArray id = QByteArray::number(n);
        page += "<div class=\"feature\" id=\"f" + id + "\">\r\n  <h3>Feature " + id +
                "</h3>\r\n  <!-- feature " + id +
                " -->\r\n  <p>It saves you time & money, every day.</p>\r\n"
                "  <p>Order <a href=\"buy.htm?item=" +
                id +
                "\" target=_blank>now</a> and <b>save</b>.</p>\r\n"
                "  <ul><li>Fast</li><li>Small</li></ul>\r\n"
                "  <img src=pic" +
                id + ".gif width=10 height=20 alt=\"Feature " + id + "\">\r\n</div>\r\n";
        tags += 19;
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

// The view lays out lazily; both measurements include the complete layout the view needs to show
// the text and scroll through it.
void layOutCompletely(SourceView& view) {
    benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
}

void BM_LoadPage(benchmark::State& state) {
    const PageFile page(state.range(0));
    SourceView view;
    view.resize(1200, 800);
    view.show();
    for (auto _ : state) {
        view.loadFile(page.path());
        layOutCompletely(view);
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
        view.loadFile(page.path());
        layOutCompletely(view);
        state.ResumeTiming();

        ColorHTMLSource(view);
        layOutCompletely(view);
    }
    state.SetComplexityN(state.range(0));
    state.counters["tags"] = page.tags();
}

BENCHMARK(BM_LoadPage)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ColorHTMLSource)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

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
