// Upload speed over WebDAV: kestrova-cli upload and rclone (its WebDAV backend, 4 transfers at
// once) take turns sending the same data to the same Apache with mod_dav_fs over HTTPS on
// 127.0.0.1; kestrova-cli uses 4 connections too. Timed: 1,001 files of 8 KiB in 10 folders into
// a fresh folder (rclone copy), and publishing that site again after one file changed (kestrova-cli
// --changed-only --delete against rclone sync; the first upload of each run is not timed). Each run
// counts only if it leaves the server tree byte for byte the local one. The ratio of the medians,
// ours to rclone's, ends the run.

#include "bench/ftpbenchsupport.h"
#include "tests/support/davserver.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

namespace {

using kestrova::bench::LocalRoot;
using kestrova::bench::Outcome;
using kestrova::bench::RemoteRoot;
using kestrova::bench::RunProcess;
using kestrova::bench::WriteRandomFile;
using kestrova::bench::WriteSmallFilesSite;
using kestrova::test::DavTestServer;

DavTestServer& Server() {
    static DavTestServer server(RemoteRoot().path(), {DavTestServer::Kind::Apache});
    return server;
}

Outcome Kestrova(const QString& local, const QString& remote, const QStringList& options = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESTROVA_FTP_PASSWORD"), DavTestServer::password());
    return RunProcess(QStringLiteral(KESTROVA_CLI),
                      QStringList{"upload", "--server", Server().address(), "--cacert",
                                  Server().certificateAuthorityFile(), "--user",
                                  DavTestServer::user(), "--connections", "4", "--remote-dir",
                                  remote} +
                          options + QStringList{local},
                      environment);
}

Outcome Rclone(const QString& command, const QString& local, const QString& remote) {
    static const QString obscured =
        RunProcess(QStringLiteral("rclone"), {"obscure", DavTestServer::password()})
            .output.trimmed();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RCLONE_CONFIG"), LocalRoot().filePath("rclone.conf"));
    environment.insert(
        QStringLiteral("RCLONE_WEBDAV_URL"),
        Server().address().replace(QStringLiteral("davs://"), QStringLiteral("https://")));
    environment.insert(QStringLiteral("RCLONE_WEBDAV_VENDOR"), QStringLiteral("other"));
    environment.insert(QStringLiteral("RCLONE_WEBDAV_USER"), DavTestServer::user());
    environment.insert(QStringLiteral("RCLONE_WEBDAV_PASS"), obscured);
    return RunProcess(QStringLiteral("rclone"),
                      {command, local, QStringLiteral(":webdav:") + remote, "--transfers", "4",
                       "--ca-cert", Server().certificateAuthorityFile()},
                      environment);
}

// Publishing again after one change: each run has its own copy of the site, sent once by the
// same tool before the clock starts; then one file gets new bytes of another size (rclone sees a
// change on this server by the size alone).
void TimeRepublish(benchmark::State& state, const QString& tool,
                   const std::function<Outcome(const QString&, const QString&)>& publish) {
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("again_%1_%2").arg(tool).arg(++run);
        const QString local = LocalRoot().filePath(name);
        const QString remote = RemoteRoot().filePath(name);
        WriteSmallFilesSite(local);
        QDir().mkpath(remote);
        Server().giveToServer();
        const Outcome first = publish(local, name);
        WriteRandomFile(local + QStringLiteral("/folder4/file050.htm"), 9000);
        state.ResumeTiming();
        const Outcome again = publish(local, name);
        state.PauseTiming();
        QString fault = first.ok ? kestrova::bench::Fault(again, local, remote)
                                 : QStringLiteral("the first upload failed: ") + first.output;
        QDir(local).removeRecursively();
        QDir(remote).removeRecursively();
        if (!fault.isEmpty()) {
            state.SkipWithError(qPrintable(fault.right(2000)));
            break;
        }
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kestrova::bench::InitializeTakingTurns(argc, argv, 3);
    if (!Server().isRunning())
        return 1;
    kestrova::bench::RatioReporter reporter;
    const QString small = LocalRoot().filePath(QStringLiteral("small"));
    WriteSmallFilesSite(small);
    kestrova::bench::RaceUploads(
        reporter, "files_1001x8KiB", small, RemoteRoot().path(),
        [](const QString& local, const QString& remote) {
            // The run's folder, made by the benchmark as root, goes to the login the server runs
            // as: an empty folder, at once.
            Server().giveToServer();
            return Kestrova(local, remote);
        },
        [](const QString& local, const QString& remote) {
            Server().giveToServer();
            return Rclone(QStringLiteral("copy"), local, remote);
        },
        "rclone_copy_transfers4");

    reporter.compare("republish_one_change/kestrova_cli",
                     "republish_one_change/rclone_sync_transfers4");
    const auto registered = [](const char* name, const QString& tool, auto publish) {
        benchmark::RegisterBenchmark(
            name, [tool, publish](benchmark::State& state) { TimeRepublish(state, tool, publish); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->ReportAggregatesOnly(true)
            ->UseRealTime();
    };
    registered("republish_one_change/kestrova_cli", QStringLiteral("kestrova"),
               [](const QString& local, const QString& remote) {
                   return Kestrova(local, remote, {"--changed-only", "--delete"});
               });
    registered("republish_one_change/rclone_sync_transfers4", QStringLiteral("rclone"),
               [](const QString& local, const QString& remote) {
                   return Rclone(QStringLiteral("sync"), local, remote);
               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
