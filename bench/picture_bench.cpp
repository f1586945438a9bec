// Making the web sizes of a camera photo: against libvips' own thumbnailer making the same widths
// in the same run (in the library, as vipsthumbnail does it, and as the vipsthumbnail command),
// and the memory it takes for a 12- and a 50-megapixel photo, measured in a process of its own.
//
//   picture_bench [--benchmark_filter=...]

// libvips first: its GLib headers name struct members "signals", which Qt makes a keyword.
// clang-format off
#include <vips/vips8>
// clang-format on

#include "bench/cameraphoto.h"
#include "bench/ftpbenchsupport.h"
#include "pictures/webpicture.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

using kestrova::bench::WriteCameraPhoto;
using vips::VImage;

QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// Each photo is made once for the run.
QString Photo(QSize size) {
    const QString path =
        Folder().filePath(QStringLiteral("photo-%1x%2.jpg").arg(size.width()).arg(size.height()));
    if (!QFile::exists(path) && !WriteCameraPhoto(path, size))
        return {};
    return path;
}

const QSize kCameraPhoto(4000, 3000);
const QSize kFiftyMegapixels(8660, 5773);
constexpr int kWidths[] = {480, 960, 1600};

void KestrovaWebSizes(benchmark::State& state) {
    const QString photo = Photo(kCameraPhoto);
    for (auto _ : state) {
        const kestrova::Result<kestrova::WebPicture> made =
            kestrova::MakeWebPicture(photo, QStringLiteral("photo.jpg"));
        if (!made) {
            state.SkipWithError(made.error().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(made->fallback.bytes.data());
    }
}

void Discard(VipsBlob* blob) {
    benchmark::DoNotOptimize(VIPS_AREA(blob)->data);
    vips_area_unref(VIPS_AREA(blob));
}

// What vipsthumbnail does for each file: open the photo, shrink it while decoding, save.
void VipsThumbnailSameWidths(benchmark::State& state) {
    const std::string photo = Photo(kCameraPhoto).toStdString();
    const auto thumbnail = [&](int width) {
        return VImage::thumbnail(photo.c_str(), width,
                                 VImage::option()->set("height", VIPS_MAX_COORD));
    };
    for (auto _ : state) {
        for (const int width : kWidths)
            Discard(thumbnail(width).webpsave_buffer(
                VImage::option()->set("Q", 80)->set("strip", true)));
        Discard(thumbnail(1600).jpegsave_buffer(VImage::option()
                                                    ->set("Q", 82)
                                                    ->set("optimize_coding", true)
                                                    ->set("interlace", true)
                                                    ->set("strip", true)));
    }
}

void VipsthumbnailCommand(benchmark::State& state) {
    const QString photo = Photo(kCameraPhoto);
    const QString out = Folder().filePath(QStringLiteral("thumb-%s"));
    QList<QStringList> runs;
    for (const int width : kWidths)
        runs.append({QStringLiteral("-s"), QStringLiteral("%1x10000000").arg(width),
                     QStringLiteral("-o"), out + QStringLiteral("-%1.webp[Q=80,strip]").arg(width),
                     photo});
    runs.append({QStringLiteral("-s"), QStringLiteral("1600x10000000"), QStringLiteral("-o"),
                 out + QStringLiteral(".jpg[Q=82,optimize_coding,interlace,strip]"), photo});
    for (auto _ : state)
        for (const QStringList& arguments : runs) {
            QProcess tool;
            tool.start(QStringLiteral("vipsthumbnail"), arguments);
            if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
                state.SkipWithError("vipsthumbnail failed: is libvips-tools installed?");
                return;
            }
        }
}

// The peak memory of a process that makes the web sizes of one photo, as the command line does.
void PeakMemory(benchmark::State& state, QSize size) {
    const QByteArray photo = QFile::encodeName(Photo(size));
    QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    char option[] = "--web-sizes";
    char* const arguments[] = {self.data(), option, const_cast<char*>(photo.constData()), nullptr};
    long peakKiB = 0;
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, self.constData(), nullptr, nullptr, arguments, environ) != 0) {
            state.SkipWithError("cannot start the measuring process");
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_MiB"] = double(peakKiB) / 1024;
}

} // namespace

int main(int argc, char** argv) {
    // The measuring process: the web sizes of one photo, nothing else.
    if (argc == 3 && std::string(argv[1]) == "--web-sizes")
        return kestrova::MakeWebPicture(QString::fromLocal8Bit(argv[2]), QStringLiteral("p.jpg"))
                   ? 0
                   : 1;
    QCoreApplication app(argc, argv);
    kestrova::bench::InitializeTakingTurns(argc, argv, 5);
    kestrova::bench::RatioReporter reporter;
    reporter.compare("web_sizes_4000x3000/kestrova", "web_sizes_4000x3000/vips_thumbnail");
    reporter.compare("web_sizes_4000x3000/kestrova", "web_sizes_4000x3000/vipsthumbnail_command");
    for (const auto& [name, run] :
         {std::pair{"web_sizes_4000x3000/kestrova", &KestrovaWebSizes},
          std::pair{"web_sizes_4000x3000/vips_thumbnail", &VipsThumbnailSameWidths},
          std::pair{"web_sizes_4000x3000/vipsthumbnail_command", &VipsthumbnailCommand}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const QSize size : {kCameraPhoto, kFiftyMegapixels})
        benchmark::RegisterBenchmark(
            QStringLiteral("peak_memory_%1x%2").arg(size.width()).arg(size.height()).toUtf8(),
            [size](benchmark::State& state) { PeakMemory(state, size); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
