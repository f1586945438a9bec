#include "bench/ftpbenchsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

namespace kestrova::bench {

QTemporaryDir& LocalRoot() {
    static QTemporaryDir dir;
    return dir;
}

QTemporaryDir& RemoteRoot() {
    static QTemporaryDir dir;
    return dir;
}

void InitializeTakingTurns(int argc, char** argv, int repetitions) {
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    arguments.insert(arguments.begin() + 1, {interleave, repeat.data()});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
}

void WriteRandomFile(const QString& path, qsizetype size) {
    static QRandomGenerator random(11);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.generate());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        qFatal("cannot write %s", qPrintable(path));
}

Outcome RunProcess(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    const bool finished = process.waitForFinished(300000);
    return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAll())};
}

namespace {

// Every folder and file under `root`, relative to it, folders with a closing slash.
QStringList treeOf(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(root).relativeFilePath(it.filePath());
        entries << (it.fileInfo().isDir() ? relative + u'/' : relative);
    }
    entries.sort();
    return entries;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString TreeDifference(const QString& local, const QString& remote) {
    const QStringList tree = treeOf(local);
    if (treeOf(remote) != tree)
        return QStringLiteral("the server tree has other folders or files than the local one");
    for (const QString& entry : tree)
        if (!entry.endsWith(u'/') &&
            contents(local + u'/' + entry) != contents(remote + u'/' + entry))
            return QStringLiteral("the server's copy of %1 differs").arg(entry);
    return {};
}

void RegisterUploads(RatioReporter& reporter, const std::vector<DataSet>& sets,
                     const std::vector<UploadTool>& tools,
                     const std::function<QString(const Outcome&)>& refusal) {
    static int run = 0;
    for (const DataSet& data : sets) {
        reporter.addDataSet(data.name);
        for (const UploadTool& tool : tools)
            benchmark::RegisterBenchmark(
                (data.name + '/' + tool.name).c_str(),
                [data, tool, refusal](benchmark::State& state) {
                    for (auto _ : state) {
                        state.PauseTiming();
                        const QString remote = QStringLiteral("run%1").arg(++run);
                        const QString remotePath = RemoteRoot().filePath(remote);
                        QDir().mkpath(remotePath);
                        state.ResumeTiming();
                        const Outcome outcome = tool.upload(data, remote);
                        state.PauseTiming();
                        QString fault = refusal ? refusal(outcome) : QString();
                        if (fault.isEmpty() && !outcome.ok)
                            fault =
                                QStringLiteral("the upload failed: ") + outcome.output.right(1000);
                        if (fault.isEmpty())
                            fault = TreeDifference(data.folder, remotePath);
                        QDir(remotePath).removeRecursively();
                        if (!fault.isEmpty()) {
                            state.SkipWithError(qPrintable(fault));
                            break;
                        }
                        state.ResumeTiming();
                    }
                })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->ReportAggregatesOnly(true)
                ->UseRealTime();
    }
}

RatioReporter::RatioReporter(std::string ours, std::string theirs)
    : ConsoleReporter(OO_Tabular), m_ours(std::move(ours)), m_theirs(std::move(theirs)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    // A single repetition has no median: its one run stands for it.
    for (const Run& run : runs)
        if (!run.error_occurred &&
            (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
            m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const std::string& data : m_dataSets) {
        const auto ours = m_medians.find(data + '/' + m_ours);
        const auto theirs = m_medians.find(data + '/' + m_theirs);
        if (ours != m_medians.end() && theirs != m_medians.end())
            GetOutputStream() << data << ": " << m_ours << " / " << m_theirs << " = "
                              << ours->second / theirs->second << " (median " << ours->second
                              << " ms against " << theirs->second << " ms)\n";
    }
}

} // namespace kestrova::bench
