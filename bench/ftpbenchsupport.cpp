/*
 * Shared machinery for the upload benchmarks: local trees of seeded random files go into one
 * temporary folder, and the server's root is a second one. kestrova-cli and lftp run as child
 * processes, and Fault judges each run by the tool's output and by comparing the two trees byte
 * for byte. TimeUpload does one upload per iteration into a new run folder, checks it and removes
 * it. RaceUploads registers a kestrova-cli benchmark and a rival under one prefix and pairs them
 * in RatioReporter. RatioReporter keeps each benchmark's median real time as runs arrive and
 * prints the ratios once the console report ends.
 */
#include "bench/ftpbenchsupport.h"

#include "tests/support/ftpserver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace kestrova::bench {

namespace {

// Every folder and file under `root`, relative to it, folders with a closing slash.
QStringList TreeOf(const QString& root) {
    QStringList entries;
    // Hidden entries are listed too, so a stray dot file on either side makes the trees differ.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(root).relativeFilePath(it.filePath());
        entries << (it.fileInfo().isDir() ? relative + u'/' : relative);
    }
    // Sorting makes the comparison independent of the order in which the directory walk yields
    // entries.
    entries.sort();
    return entries;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty; Fault compares the trees first, so both copies
    // exist by the time it reads them.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString Fault(const Outcome& outcome, const QString& local, const QString& remote) {
    // A reply code at the start of a line or after lftp's "<--- ", never part of a file name.
    static const QRegularExpression refusal(QStringLiteral("(^|\\s)421[ -]"),
                                            QRegularExpression::MultilineOption);
    // The refusal is checked before the exit status, so a 421 is reported even when the tool still
    // exits 0.
    if (outcome.output.contains(refusal))
        return QStringLiteral("the server refused a connection (421)");
    if (!outcome.ok)
        return QStringLiteral("the upload failed: ") + outcome.output.right(1000);
    const QStringList tree = TreeOf(local);
    // An extra or missing entry on either side fails here, before any contents are read.
    if (TreeOf(remote) != tree)
        return QStringLiteral("the server tree has other folders or files than the local one");
    // Folder entries end with a slash and have no contents to compare.
    for (const QString& entry : tree)
        if (!entry.endsWith(u'/') &&
            Contents(local + u'/' + entry) != Contents(remote + u'/' + entry))
            return QStringLiteral("the server's copy of %1 differs").arg(entry);
    return {};
}

QTemporaryDir& LocalRoot() {
    // Created on first call; every later call returns the same folder.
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
    // The flags go right after the program name, so the same flags given on the command line come
    // later in the list.
    arguments.insert(arguments.begin() + 1, {interleave, repeat.data()});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
}

void WriteRandomFile(const QString& path, qsizetype size) {
    // The static generator with a fixed seed gives the same bytes each time the program makes the
    // same calls in the same order, while successive files still differ.
    static QRandomGenerator random(11);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.generate());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        qFatal("cannot write %s", qPrintable(path));
}

// One top file plus 10 folders of 100 gives 1,001 files of 8,192 bytes each.
void WriteSmallFilesSite(const QString& root) {
    QDir().mkpath(root);
    WriteRandomFile(root + QStringLiteral("/index.htm"), 8192);
    for (int folder = 0; folder < 10; ++folder) {
        const QString dir = root + QStringLiteral("/folder%1").arg(folder);
        QDir().mkpath(dir);
        for (int file = 0; file < 100; ++file)
            WriteRandomFile(dir + QStringLiteral("/file%1.htm").arg(file, 3, 10, QLatin1Char('0')),
                            8192);
    }
}

Outcome RunProcess(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Merged channels put the tool's errors into the same text Fault searches for a 421.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that asks for input reads end of file instead of waiting until the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // A run still going after 300,000 ms (5 minutes) counts as failed.
    const bool finished = process.waitForFinished(300000);
    return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAll())};
}

Outcome KestrovaUpload(const FtpLogin& login, const QString& local, const QString& remote,
                       const QStringList& options) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password reaches kestrova-cli through its environment, not its arguments.
    environment.insert(QStringLiteral("KESTROVA_FTP_PASSWORD"), login.password);
    return RunProcess(QStringLiteral(KESTROVA_CLI),
                      QStringList{QStringLiteral("upload"), QStringLiteral("--server"),
                                  QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                  QString::number(login.port), QStringLiteral("--user"), login.user,
                                  QStringLiteral("--remote-dir"), remote} +
                          options + QStringList{local},
                      environment);
}

Outcome LftpMirror(const FtpLogin& login, const QString& local, const QString& remote,
                   const QString& mirrorOptions) {
    const QString script =
        QStringLiteral("set ftp:passive-mode on; mirror -R %1 --parallel=2 %2 %3; quit")
            .arg(mirrorOptions, local, remote);
    // lftp's -d prints the protocol dialogue, whose "<--- " reply lines are what Fault scans for a
    // 421.
    return RunProcess(QStringLiteral("lftp"),
                      {QStringLiteral("-d"), QStringLiteral("-u"),
                       login.user + u',' + login.password, QStringLiteral("-p"),
                       QString::number(login.port), QStringLiteral("-e"), script,
                       QStringLiteral("127.0.0.1")});
}

FtpLogin DistantFtpServer() {
    // The port here is never used; the real one comes from the server below, or 0, which callers
    // treat as "no server".
    static const FtpLogin login{0, QStringLiteral("tester"), QStringLiteral("secret")};
    // One server, started on first call, is shared by every later call; it delays each reply 20 ms
    // and accepts 2 connections per address.
    static test::FtpTestServer server(RemoteRoot().path(), {.user = login.user,
                                                            .password = login.password,
                                                            .replyDelayMs = 20,
                                                            .maxConnectionsPerAddress = 2});
    return {server.isRunning() ? server.port() : 0, login.user, login.password};
}

void TimeUpload(benchmark::State& state, const QString& localFolder, const QString& serverRoot,
                const Upload& upload) {
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The folder exists beforehand, as a site's folder does; every tool uploads into it.
        const QString remote = QStringLiteral("run%1").arg(++run);
        const QString remotePath = QDir(serverRoot).filePath(remote);
        QDir().mkpath(remotePath);
        state.ResumeTiming();
        const Outcome outcome = upload(localFolder, remote);
        state.PauseTiming();
        const QString fault = Fault(outcome, localFolder, remotePath);
        // The folder is removed before the fault is acted on, so a failed run leaves nothing
        // behind.
        QDir(remotePath).removeRecursively();
        if (!fault.isEmpty()) {
            state.SkipWithError(qPrintable(fault));
            // After the first fault this benchmark stops; its error run is kept out of the
            // medians.
            break;
        }
        state.ResumeTiming();
    }
}

void RatioReporter::compare(const std::string& ours, const std::string& theirs) {
    m_pairs.emplace_back(ours, theirs);
}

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
    for (const auto& [ours, theirs] : m_pairs) {
        const auto our = m_medians.find(ours);
        const auto their = m_medians.find(theirs);
        // A pair prints only when both medians exist, for example 120 ms against 80 ms gives 1.5.
        if (our != m_medians.end() && their != m_medians.end())
            GetOutputStream() << ours << " / " << theirs << " = " << our->second / their->second
                              << " (median " << our->second << " ms against " << their->second
                              << " ms)\n";
    }
}

void RaceUploads(RatioReporter& reporter, const std::string& prefix, const QString& localFolder,
                 const QString& serverRoot, const Upload& kestrova, const Upload& theirs,
                 const std::string& theirName) {
    // The pair is recorded before registration, so the reporter knows it before any run is
    // reported.
    reporter.compare(prefix + "/kestrova_cli", prefix + '/' + theirName);
    for (const auto& [tool, upload] :
         {std::pair{std::string("/kestrova_cli"), kestrova}, std::pair{'/' + theirName, theirs}})
        benchmark::RegisterBenchmark((prefix + tool).c_str(),
                                     [localFolder, serverRoot, upload](benchmark::State& state) {
                                         TimeUpload(state, localFolder, serverRoot, upload);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->ReportAggregatesOnly(true)
            ->UseRealTime();
}

} // namespace kestrova::bench
