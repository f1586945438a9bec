// Upload speed over a long network path: the test server holds every reply 20 ms, as a distant
// host does, and takes 2 connections per address, as shared hosts do. kestrova-cli upload with
// its defaults and lftp's reverse mirror over 2 connections take turns on the same data. Each run
// uploads into a fresh remote folder and counts only if it leaves the server tree byte for byte
// the local one, without a "421" refusal. The ratio of the medians, ours to lftp's, ends the run.

#include "bench/ftpbenchsupport.h"
#include "tests/support/ftpserver.h"

#include <benchmark/benchmark.h>
#include <map>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <vector>

namespace {

using kestrova::bench::LocalRoot;
using kestrova::bench::RemoteRoot;
using kestrova::test::FtpTestServer;

const QString kUser = QStringLiteral("tester");
const QString kPassword = QStringLiteral("secret");
constexpr int kReplyDelayMs = 20;
constexpr int kConnectionsPerAddress = 2;

// A data set is a local folder whose subfolders become server folders.
struct DataSet {
    std::string name;
    QString folder;
};

FtpTestServer& Server() {
    static FtpTestServer server(RemoteRoot().path(),
                                {.user = kUser,
                                 .password = kPassword,
                                 .replyDelayMs = kReplyDelayMs,
                                 .maxConnectionsPerAddress = kConnectionsPerAddress});
    return server;
}

// Random bytes, so that no file on the server can pass for another.
void WriteFile(const QString& path, qsizetype size) {
    static QRandomGenerator random(11);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.generate());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        qFatal("cannot write %s", qPrintable(path));
}

DataSet MakeFolderTree() {
    const QString root = LocalRoot().filePath(QStringLiteral("tree"));
    // The top folder holds files too, as a site's does.
    const QStringList folders = {QString(), QStringLiteral("images"), QStringLiteral("pages"),
                                 QStringLiteral("pages/archive")};
    for (int folder = 0, file = 0; folder < folders.size(); ++folder) {
        const QString dir = QDir(root).filePath(folders[folder]);
        QDir().mkpath(dir);
        for (int i = 0; i < (folder == 0 ? 26 : 25); ++i, ++file)
            WriteFile(dir + QStringLiteral("/file%1.htm").arg(file, 3, 10, QLatin1Char('0')), 8192);
    }
    return {"tree_101x8KiB", root};
}

DataSet MakePage() {
    const QString root = LocalRoot().filePath(QStringLiteral("page"));
    QDir().mkpath(root);
    WriteFile(root + QStringLiteral("/index.htm"), 30 * 1024);
    WriteFile(root + QStringLiteral("/style.css"), 6 * 1024);
    const int pictureKiB[] = {5, 12, 18, 25, 33, 41, 50, 60};
    for (int i = 0; i < 8; ++i)
        WriteFile(root + QStringLiteral("/picture%1.jpg").arg(i + 1), pictureKiB[i] * 1024);
    return {"page_10files", root};
}

// What one upload printed and how it ended.
struct Outcome {
    bool ok = false;
    QString output;
};

Outcome
RunProcess(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    const bool finished = process.waitForFinished(300000);
    return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAll())};
}

Outcome UploadWithKestrova(const DataSet& data, const QString& remote) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESTROVA_FTP_PASSWORD"), kPassword);
    return RunProcess(QStringLiteral(KESTROVA_CLI),
                      {QStringLiteral("upload"), QStringLiteral("--server"),
                       QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                       QString::number(Server().port()), QStringLiteral("--user"), kUser,
                       QStringLiteral("--remote-dir"), remote, data.folder},
                      environment);
}

// With -d lftp shows the whole dialog, so a refused connection it retries quietly still shows.
Outcome UploadWithLftp(const DataSet& data, const QString& remote) {
    const QString script =
        QStringLiteral("set ftp:passive-mode on; mirror -R --parallel=2 %1 %2; quit")
            .arg(data.folder, remote);
    return RunProcess(QStringLiteral("lftp"),
                      {QStringLiteral("-d"), QStringLiteral("-u"), kUser + u',' + kPassword,
                       QStringLiteral("-p"), QString::number(Server().port()), QStringLiteral("-e"),
                       script, QStringLiteral("127.0.0.1")});
}

// Every folder and file under `root`, relative to it, folders with a closing slash.
QStringList TreeOf(const QString& root) {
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

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Why an upload does not count, or nothing when it does.
QString Fault(const Outcome& outcome, const QString& local, const QString& remote) {
    // A reply code at the start of a line or after lftp's "<--- ", never part of a file name.
    static const QRegularExpression refusal(QStringLiteral("(^|\\s)421[ -]"),
                                            QRegularExpression::MultilineOption);
    if (outcome.output.contains(refusal))
        return QStringLiteral("the server refused a connection (421)");
    if (!outcome.ok)
        return QStringLiteral("the upload failed: ") + outcome.output.right(1000);
    const QStringList tree = TreeOf(local);
    if (TreeOf(remote) != tree)
        return QStringLiteral("the server tree has other folders or files than the local one");
    for (const QString& entry : tree)
        if (!entry.endsWith(u'/') &&
            Contents(local + u'/' + entry) != Contents(remote + u'/' + entry))
            return QStringLiteral("the server's copy of %1 differs").arg(entry);
    return {};
}

using Upload = Outcome (*)(const DataSet&, const QString&);

void Run(benchmark::State& state, const DataSet& data, Upload upload) {
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The folder exists beforehand, as a site's folder does; both tools upload into it.
        const QString remote = QStringLiteral("run%1").arg(++run);
        const QString remotePath = RemoteRoot().filePath(remote);
        QDir().mkpath(remotePath);
        state.ResumeTiming();
        const Outcome outcome = upload(data, remote);
        state.PauseTiming();
        const QString fault = Fault(outcome, data.folder, remotePath);
        QDir(remotePath).removeRecursively();
        if (!fault.isEmpty()) {
            state.SkipWithError(qPrintable(fault));
            break;
        }
        state.ResumeTiming();
    }
}

// The console report, and at its end the ratio of the medians, ours to lftp's, per data set.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // A single repetition has no median: its one run stands for it.
        for (const Run& run : runs)
            if (!run.error_occurred &&
                (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const std::string& data : m_dataSets) {
            const auto ours = m_medians.find(data + "/kestrova_cli");
            const auto theirs = m_medians.find(data + "/lftp_parallel2");
            if (ours != m_medians.end() && theirs != m_medians.end())
                GetOutputStream() << data
                                  << ": kestrova-cli / lftp = " << ours->second / theirs->second
                                  << " (median " << ours->second << " ms against " << theirs->second
                                  << " ms)\n";
        }
    }
    void addDataSet(const std::string& name) { m_dataSets.push_back(name); }

private:
    std::vector<std::string> m_dataSets;
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kestrova::bench::InitializeTakingTurns(argc, argv, 3);
    if (!Server().isRunning())
        return 1;
    RatioReporter reporter;
    const DataSet sets[] = {MakeFolderTree(), MakePage()};
    const struct {
        const char* name;
        Upload upload;
    } tools[] = {{"kestrova_cli", &UploadWithKestrova}, {"lftp_parallel2", &UploadWithLftp}};
    for (const DataSet& data : sets) {
        reporter.addDataSet(data.name);
        for (const auto& tool : tools)
            benchmark::RegisterBenchmark((data.name + '/' + tool.name).c_str(), Run, data,
                                         tool.upload)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->ReportAggregatesOnly(true)
                ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
