// Publishing again after a small change, over the test server that holds every reply 20 ms, as a
// distant host does, and takes 2 connections per address, as shared hosts do. Each run gets a
// fresh copy of a 101-file site in 4 folders, uploaded by kestrova-cli into a fresh remote folder
// (not timed); then one file is changed keeping its size and time stamp, one is removed from the
// server and one is deleted locally. Timed: kestrova-cli upload --changed-only --delete against
// lftp's mirror -R --only-newer --delete --parallel=2 on that same change.
//
// kestrova-cli's run counts only if it sent exactly the 2 files and deleted the 1, as its dry run
// just before planned, and left the server tree byte for byte the local one. lftp's runs report
// in "changed_sent" whether the changed file reached the server (it compares sizes and times
// only). The ratio of the medians, ours to lftp's, ends the run.

#include "bench/ftpbenchsupport.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

using kestrova::bench::LocalRoot;
using kestrova::bench::Outcome;
using kestrova::bench::RemoteRoot;
using kestrova::bench::WriteRandomFile;

constexpr qsizetype kFileSize = 8192;

const QString kChanged = QStringLiteral("section01/file0030.bin");
const QString kRemovedOnServer = QStringLiteral("section02/file0055.bin");
const QString kDeletedHere = QStringLiteral("section03/file0090.bin");

Outcome Kestrova(const QString& local, const QString& remote, const QStringList& options) {
    return kestrova::bench::KestrovaUpload(kestrova::bench::DistantFtpServer(), local, remote,
                                           options);
}

Outcome Lftp(const QString& local, const QString& remote) {
    return kestrova::bench::LftpMirror(kestrova::bench::DistantFtpServer(), local, remote,
                                       QStringLiteral("--only-newer --delete"));
}

// The plan lines of a kestrova-cli run, sorted.
QStringList PlanLines(const QString& output) {
    static const QRegularExpression planLine(QStringLiteral("^(send|delete) "));
    QStringList lines = output.split(u'\n').filter(planLine);
    lines.sort();
    return lines;
}

// A fresh site, published once, then changed on both sides; the empty text when that failed.
struct Change {
    QString local;
    QString remote; // below the server's root
    QString problem;
};

Change PrepareChange() {
    static int run = 0;
    ++run;
    Change change{LocalRoot().filePath(QStringLiteral("site%1").arg(run)),
                  QStringLiteral("run%1").arg(run),
                  {}};
    // The top folder holds files too, as a site's does; 26 + 3 x 25 files.
    for (int folder = 0, file = 0; folder < 4; ++folder) {
        const QString dir =
            folder == 0
                ? change.local
                : change.local + QStringLiteral("/section%1").arg(folder, 2, 10, QLatin1Char('0'));
        QDir().mkpath(dir);
        for (int i = 0; i < (folder == 0 ? 26 : 25); ++i, ++file)
            WriteRandomFile(dir + QStringLiteral("/file%1.bin").arg(file, 4, 10, QLatin1Char('0')),
                            kFileSize);
    }
    QDir().mkpath(RemoteRoot().filePath(change.remote));
    const Outcome first = Kestrova(change.local, change.remote, {});
    if (!first.ok) {
        change.problem = QStringLiteral("the first upload failed: ") + first.output.right(1000);
        return change;
    }
    const QString changed = change.local + u'/' + kChanged;
    const QDateTime stamp = QFileInfo(changed).lastModified();
    WriteRandomFile(changed, kFileSize);
    QFile touched(changed);
    if (!touched.open(QIODevice::ReadWrite) ||
        !touched.setFileTime(stamp, QFileDevice::FileModificationTime))
        change.problem = QStringLiteral("the changed file keeps no time stamp");
    QFile::remove(RemoteRoot().filePath(change.remote + u'/' + kRemovedOnServer));
    QFile::remove(change.local + u'/' + kDeletedHere);
    return change;
}

void RepublishWithKestrova(benchmark::State& state) {
    const QStringList options{QStringLiteral("--changed-only"), QStringLiteral("--delete")};
    const QStringList expected{QStringLiteral("delete ") + kDeletedHere,
                               QStringLiteral("send ") + kChanged,
                               QStringLiteral("send ") + kRemovedOnServer};
    for (auto _ : state) {
        state.PauseTiming();
        const Change change = PrepareChange();
        const Outcome dry = Kestrova(change.local, change.remote,
                                     options + QStringList{QStringLiteral("--dry-run")});
        state.ResumeTiming();
        const Outcome outcome = Kestrova(change.local, change.remote, options);
        state.PauseTiming();
        QString fault = change.problem;
        if (fault.isEmpty())
            fault =
                kestrova::bench::Fault(outcome, change.local, RemoteRoot().filePath(change.remote));
        if (fault.isEmpty() && PlanLines(outcome.output) != expected)
            fault = QStringLiteral("it did not send exactly 2 files and delete 1: ") +
                    PlanLines(outcome.output).join(QStringLiteral(", "));
        if (fault.isEmpty() && PlanLines(dry.output) != PlanLines(outcome.output))
            fault = QStringLiteral("the dry run planned otherwise: ") +
                    PlanLines(dry.output).join(QStringLiteral(", "));
        if (!fault.isEmpty()) {
            state.SkipWithError(qPrintable(fault));
            break;
        }
        state.ResumeTiming();
    }
}

void RepublishWithLftp(benchmark::State& state) {
    int changedSent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Change change = PrepareChange();
        state.ResumeTiming();
        const Outcome outcome = Lftp(change.local, change.remote);
        state.PauseTiming();
        if (!change.problem.isEmpty() || !outcome.ok) {
            state.SkipWithError(qPrintable(change.problem + outcome.output.right(1000)));
            break;
        }
        QFile here(change.local + u'/' + kChanged);
        QFile there(RemoteRoot().filePath(change.remote + u'/' + kChanged));
        if (here.open(QIODevice::ReadOnly) && there.open(QIODevice::ReadOnly) &&
            here.readAll() == there.readAll())
            ++changedSent;
        state.ResumeTiming();
    }
    state.counters["changed_sent"] = changedSent;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kestrova::bench::InitializeTakingTurns(argc, argv, 5);
    if (kestrova::bench::DistantFtpServer().port == 0)
        return 1;
    kestrova::bench::RatioReporter reporter;
    const std::string prefix = "republish_101x8KiB_changed2_deleted1";
    reporter.compare(prefix + "/kestrova_cli", prefix + "/lftp_only_newer");
    for (const auto& [name, function] :
         {std::pair{prefix + "/kestrova_cli", &RepublishWithKestrova},
          std::pair{prefix + "/lftp_only_newer", &RepublishWithLftp}})
        benchmark::RegisterBenchmark(name.c_str(), function)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->ReportAggregatesOnly(true)
            ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
