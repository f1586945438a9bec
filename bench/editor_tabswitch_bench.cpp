// A tab switch of the editor window on a 200 KB page: the view being left writes the page, the
// next view reads and (for the source view) colours it, and the preview shows it. Timed three
// ways: until the switch returns (the window answers again), until the view switched to shows the
// page (the source view coloured and laid out to its end, or the visual view loaded), and until
// the hidden preview has loaded it too. In the same run, the bare parts with the same page: a
// QWebEngineView loading the file, and a QTextEdit taking its text and laying it out. Goal: each
// browser direction shows the page within 1.3 times the bare browser's load, the source
// direction within 1.3 times the bare text box's.

#include "editor/frmmain.h"
#include "editor/htmleditview.h"
#include "editor/previewview.h"
#include "editor/sourceview.h"
#include "tests/support/waitfor.h"

#include <benchmark/benchmark.h>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWebEngineView>
#include <vector>

namespace {

using kestrova::frmMain;

// A sales page of about 200 KB: a head, then product sections until the size is reached.
QByteArray salesPage() {
    QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                      "<title>Thimbleclock</title><style>body{font-family:sans-serif}"
                      ".feature{margin:1em 0;padding:.5em;border:1px solid #ccc}</style>"
                      "</head><body>\n";
    for (int section = 0; page.size() < 200 * 1024; ++section) {
        page += QStringLiteral("<div class=\"feature\" id=\"feature-%1\"><h2>Feature %1</h2>\n"
                               "<p>Thimbleclock notices what you work on and turns your day into "
                               "a <b>clean</b>, <i>billable</i> timesheet. <a href=\"#order\" "
                               "title=\"Order now\">Buy it now</a>.</p>\n<ul><li>One</li>"
                               "<li>Two</li><li>Three</li></ul>\n<!-- section %1 --></div>\n")
                    .arg(section)
                    .toUtf8();
    }
    return page + "</body></html>\n";
}

class EditorFixture {
public:
    EditorFixture() : m_window(kestrova::DataFolders(m_folder.path())) {
        const QString page = m_folder.filePath(QStringLiteral("page.htm"));
        QFile file(page);
        if (file.open(QIODevice::WriteOnly))
            file.write(salesPage());
        file.close();
        QObject::connect(m_window.previewView(), &QWebEngineView::loadFinished,
                         [this] { m_previewLoaded = true; });
        m_window.show();
        m_window.OpenGeneratedPage(page);
        m_page = page;
        switchTo(frmMain::VisualTab);
        waitUntilViewShown(frmMain::VisualTab);
        waitUntilPreviewShown();
    }

    // The switch itself: the window is busy until it returns. Only leaving an editing view
    // reloads the preview; staying on the same tab changes nothing.
    void switchTo(int tab) {
        const int current = m_window.tabs()->currentIndex();
        m_previewLoaded = false;
        m_previewReloads = current != tab && current != frmMain::PreviewTab;
        m_window.tabs()->setCurrentIndex(tab);
    }

    // The source view lays a long page out bit by bit while the window goes on; asking for the
    // document's size finishes that at once.
    bool waitUntilViewShown(int tab) {
        if (tab == frmMain::PreviewTab)
            return waitUntilPreviewShown();
        // Leaving the visual view, the page arrives from the browser first.
        if (!kestrova::test::waitFor([&] { return !m_window.isWritingPage(); }))
            return false;
        m_window.sourceView()->document()->documentLayout()->documentSize();
        return kestrova::test::waitFor([&] { return !m_window.visualView()->isLoading(); });
    }

    bool waitUntilPreviewShown() {
        return kestrova::test::waitFor([&] { return m_previewLoaded || !m_previewReloads; });
    }

    // A user looks at a view before leaving it: a browser view just shown has drawn the page by
    // then, and its drawing does not share the machine with the switch.
    void settle() {
        QElapsedTimer looked;
        looked.start();
        kestrova::test::waitFor([&] { return looked.elapsed() >= 300; });
    }

    const QString& page() const { return m_page; }
    QSize viewSize() const { return m_window.visualView()->size(); }

private:
    QTemporaryDir m_folder;
    frmMain m_window;
    QString m_page;
    bool m_previewLoaded = false;
    bool m_previewReloads = false;
};

// Lives in main(), inside the application's lifetime.
EditorFixture* g_editor = nullptr;

enum class Until { SwitchReturns, ViewShown, PreviewShown };

void timeSwitch(benchmark::State& state, int from, int to) {
    const auto until = static_cast<Until>(state.range(0));
    EditorFixture& editor = *g_editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.switchTo(from);
        editor.waitUntilViewShown(from);
        editor.waitUntilPreviewShown();
        editor.settle();
        state.ResumeTiming();
        editor.switchTo(to);
        if (until == Until::SwitchReturns)
            state.PauseTiming();
        if (!editor.waitUntilViewShown(to))
            state.SkipWithError("the view did not finish loading");
        if (until == Until::ViewShown)
            state.PauseTiming();
        if (!editor.waitUntilPreviewShown())
            state.SkipWithError("the preview did not finish loading");
        if (until != Until::PreviewShown)
            state.ResumeTiming();
    }
}

// The browser's timings wander on a shared machine, so each figure is the median of 15 switches.
void switchArguments(benchmark::internal::Benchmark* benchmark, int lastUntil) {
    benchmark->ArgName("until")
        ->DenseRange(0, lastUntil)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(15)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
}

void untilPreviewToo(benchmark::internal::Benchmark* benchmark) {
    switchArguments(benchmark, 2);
}

// The preview is the view switched to: it is shown once it has loaded.
void untilPreviewShown(benchmark::internal::Benchmark* benchmark) {
    switchArguments(benchmark, 1);
}

// The bare browser: a view of the editor's size loading the page file until it has loaded.
void BareBrowserLoad(benchmark::State& state) {
    QWebEngineView view;
    view.resize(g_editor->viewSize());
    view.show();
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&] { loaded = true; });
    for (auto _ : state) {
        state.PauseTiming();
        view.setUrl(QUrl(QStringLiteral("about:blank")));
        kestrova::test::waitFor([&] { return loaded; });
        loaded = false;
        state.ResumeTiming();
        view.setUrl(QUrl::fromLocalFile(g_editor->page()));
        if (!kestrova::test::waitFor([&] { return loaded; }))
            state.SkipWithError("the page did not load");
        loaded = false;
    }
}

// The bare text box: a QTextEdit of the editor's size taking the page's text and laying it out.
void BareTextLoad(benchmark::State& state) {
    QTextEdit box;
    box.setAcceptRichText(false);
    box.resize(g_editor->viewSize());
    box.show();
    for (auto _ : state) {
        state.PauseTiming();
        box.clear();
        QFile file(g_editor->page());
        file.open(QIODevice::ReadOnly);
        state.ResumeTiming();
        box.setPlainText(QString::fromUtf8(file.readAll()));
        box.document()->documentLayout()->documentSize();
    }
}

BENCHMARK(BareBrowserLoad)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BareTextLoad)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

BENCHMARK_CAPTURE(timeSwitch, VisualToSource, frmMain::VisualTab, frmMain::SourceTab)
    ->Apply(untilPreviewToo);
BENCHMARK_CAPTURE(timeSwitch, SourceToVisual, frmMain::SourceTab, frmMain::VisualTab)
    ->Apply(untilPreviewToo);
BENCHMARK_CAPTURE(timeSwitch, VisualToPreview, frmMain::VisualTab, frmMain::PreviewTab)
    ->Apply(untilPreviewShown);
BENCHMARK_CAPTURE(timeSwitch, SourceToPreview, frmMain::SourceTab, frmMain::PreviewTab)
    ->Apply(untilPreviewShown);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The switches and the bare loads take turns, so that a machine growing busier or quieter
    // during the run weighs on both alike; a later flag on the command line still decides.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    EditorFixture editor;
    g_editor = &editor;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
