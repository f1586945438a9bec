// A tab switch of the editor window on a 200 KB page: the view being left writes the page, the
// next view reads and (for the source view) colours it, and the preview shows it. Timed until the
// switch returns and, separately, until the browser views have finished loading. Goal: under
// 300 ms.

#include "editor/frmmain.h"
#include "editor/htmleditview.h"
#include "editor/previewview.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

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

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

class EditorFixture {
public:
    EditorFixture() : m_window(kestrova::DataFolders(m_folder.path())) {
        const QString page = m_folder.filePath(QStringLiteral("page.htm"));
        QFile file(page);
        if (file.open(QIODevice::WriteOnly))
            file.write(salesPage());
        file.close();
        QObject::connect(m_window.WebBrowser1(), &QWebEngineView::loadFinished,
                         [this] { m_previewLoaded = true; });
        m_window.show();
        m_window.OpenGeneratedPage(page);
        switchTo(frmMain::VisualTab);
        waitUntilShown();
    }

    // The switch itself: the window is busy until it returns.
    void switchTo(int tab) {
        m_previewLoaded = false;
        m_previewReloads = m_window.SSTabEditor()->currentIndex() != frmMain::PreviewTab;
        m_window.SSTabEditor()->setCurrentIndex(tab);
    }

    // The browser views finish in the background: the next view and the preview show the page.
    bool waitUntilShown() {
        return waitFor([&] {
            return !m_window.DHTMLEdit1()->isLoading() && (m_previewLoaded || !m_previewReloads);
        });
    }

private:
    QTemporaryDir m_folder;
    frmMain m_window;
    bool m_previewLoaded = false;
    bool m_previewReloads = false;
};

// Lives in main(), inside the application's lifetime.
EditorFixture* g_editor = nullptr;

// untilShown: time until the views have loaded too, not only until the switch returns.
void timeSwitch(benchmark::State& state, int from, int to, bool untilShown) {
    EditorFixture& editor = *g_editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.switchTo(from);
        editor.waitUntilShown();
        state.ResumeTiming();
        editor.switchTo(to);
        if (!untilShown)
            state.PauseTiming();
        if (!editor.waitUntilShown())
            state.SkipWithError("the views did not finish loading");
        if (!untilShown)
            state.ResumeTiming();
    }
}

void BM_VisualToSource(benchmark::State& state) {
    timeSwitch(state, frmMain::VisualTab, frmMain::SourceTab, state.range(0) != 0);
}
BENCHMARK(BM_VisualToSource)
    ->ArgName("untilShown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

void BM_SourceToVisual(benchmark::State& state) {
    timeSwitch(state, frmMain::SourceTab, frmMain::VisualTab, state.range(0) != 0);
}
BENCHMARK(BM_SourceToVisual)
    ->ArgName("untilShown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    EditorFixture editor;
    g_editor = &editor;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
