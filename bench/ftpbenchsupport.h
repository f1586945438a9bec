#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

// What the upload benchmarks share.
namespace kestrova::bench {

// The folder of the local data sets and the test server's root, each made once for the run.
QTemporaryDir& LocalRoot();
QTemporaryDir& RemoteRoot();

// benchmark::Initialize with the benchmarks taking turns, each `repetitions` times, so that a
// change in the machine's load falls on all of them; arguments given on the command line come
// later and win.
void InitializeTakingTurns(int argc, char** argv, int repetitions);

// A file of random bytes, so that no file on the server can pass for another.
void WriteRandomFile(const QString& path, qsizetype size);
// The many-small-files site: 1,001 files of 8 KiB of random bytes in `root`, one in the top folder
// (index.htm) and 100 in each of 10 folders.
void WriteSmallFilesSite(const QString& root);

// What one upload printed and how it ended.
struct Outcome {
    bool ok = false;
    QString output;
};

Outcome
RunProcess(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Why an upload does not count, or nothing when it does: a refused connection (421), a failure,
// or a server tree `remote` that is not byte for byte the local one.
QString Fault(const Outcome& outcome, const QString& local, const QString& remote);

// A plain FTP login on 127.0.0.1.
struct FtpLogin {
    int port = 0;
    QString user;
    QString password;
};

// kestrova-cli upload of `local` into `remote` with `options`, the password given through its
// environment variable.
Outcome KestrovaUpload(const FtpLogin& login, const QString& local, const QString& remote,
                       const QStringList& options = {});
// lftp's reverse mirror of `local` into `remote` over 2 connections, with `mirrorOptions`. With
// -d lftp shows the whole dialog, so a refused connection it retries quietly still shows.
Outcome LftpMirror(const FtpLogin& login, const QString& local, const QString& remote,
                   const QString& mirrorOptions = {});

// The test server as a distant shared host answers: every reply 20 ms late, 2 connections per
// address. Serves RemoteRoot(); started on first use.
FtpLogin DistantFtpServer();

// Sends the local folder into the named remote folder (relative to the login folder).
using Upload = std::function<Outcome(const QString& localFolder, const QString& remoteFolder)>;

// Times `upload` of `localFolder` into a fresh folder under the server's root `serverRoot`,
// made before each run; a run counts only if it leaves the server tree byte for byte the local
// one, without a "421" refusal.
void TimeUpload(benchmark::State& state, const QString& localFolder, const QString& serverRoot,
                const Upload& upload);

// The console report, and at its end the ratio of the medians of each pair of benchmarks named
// with compare(), ours to theirs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void compare(const std::string& ours, const std::string& theirs);
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::map<std::string, double> m_medians;
};

// Registers kestrova-cli's and another tool's upload of `localFolder` as "<prefix>/kestrova_cli"
// and "<prefix>/<their name>", one timed run per repetition, and their ratio with the reporter.
void RaceUploads(RatioReporter& reporter, const std::string& prefix, const QString& localFolder,
                 const QString& serverRoot, const Upload& kestrova, const Upload& theirs,
                 const std::string& theirName = "lftp_parallel2");

} // namespace kestrova::bench
