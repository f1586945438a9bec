#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <QProcessEnvironment>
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

// Random bytes, so that no file on the server can pass for another.
void WriteRandomFile(const QString& path, qsizetype size);

// What one upload by a program printed and how it ended.
struct Outcome {
    bool ok = false;
    QString output;
};
Outcome
RunProcess(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Why the server's tree `remote` is not the local tree `local` byte for byte, or nothing.
QString TreeDifference(const QString& local, const QString& remote);

// A local folder whose subfolders become server folders.
struct DataSet {
    std::string name;
    QString folder;
};
// One tool that uploads a data set into the server folder `remoteName` (under RemoteRoot()).
struct UploadTool {
    std::string name;
    std::function<Outcome(const DataSet& data, const QString& remoteName)> upload;
};

// The console report, and at its end the ratio of the medians, ours to the other tool's, per
// data set (benchmarks are named "<data set>/<tool>").
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string ours, std::string theirs);
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
    void addDataSet(const std::string& name) { m_dataSets.push_back(name); }

private:
    std::string m_ours;
    std::string m_theirs;
    std::vector<std::string> m_dataSets;
    std::map<std::string, double> m_medians;
};

// Registers every tool on every data set, each run uploading into a fresh folder of RemoteRoot()
// made beforehand, as a site's folder is. A run counts only if it ended well, `refusal` finds
// nothing to object to in its output, and the server tree is the local one byte for byte.
void RegisterUploads(RatioReporter& reporter, const std::vector<DataSet>& sets,
                     const std::vector<UploadTool>& tools,
                     const std::function<QString(const Outcome&)>& refusal = {});

} // namespace kestrova::bench
