// Publishing to object storage: kestrova-cli against rclone (S3 backend, 4 transfers) and the AWS
// CLI, taking turns on the same real S3 server (s3rver) on 127.0.0.1, each run into a prefix of
// its own. Two data sets: the first publish of 1,001 files of 8 KiB (one at the top, 100 in each
// of 10 folders), and a republish of that site after one file changed keeping its size:
// kestrova-cli --changed-only --delete against rclone sync --checksum and aws s3 sync --delete.
// The republish's site is published first, untimed. A run counts only if the bucket then holds
// the local tree byte for byte under its prefix. The ratios of the medians, ours to theirs, end
// the run.

#include "bench/ftpbenchsupport.h"
#include "tests/support/s3server.h"
#include "tests/upload/uploadfixture.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

namespace {

using kestrova::bench::LocalRoot;
using kestrova::bench::Outcome;
using kestrova::bench::RunProcess;
using kestrova::bench::WriteRandomFile;
using kestrova::test::S3TestServer;

const QString kBucket = QStringLiteral("bench");
const QString kEdited = QStringLiteral("/folder4/file050.htm");

S3TestServer& Server() {
    static S3TestServer server({kBucket});
    return server;
}

// Every tool gets the key and secret as its users give them: in the environment.
QProcessEnvironment Credentials() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("AWS_ACCESS_KEY_ID", S3TestServer::kAccessKey);
    environment.insert("AWS_SECRET_ACCESS_KEY", S3TestServer::kSecretKey);
    environment.insert("AWS_REGION", "us-east-1");
    environment.insert("AWS_CONFIG_FILE", "/dev/null");
    environment.insert("AWS_SHARED_CREDENTIALS_FILE", "/dev/null");
    environment.insert("RCLONE_CONFIG", "/dev/null");
    // A certificate bundle that the machine may name for AWS makes rclone refuse plain HTTP.
    environment.remove("AWS_CA_BUNDLE");
    return environment;
}

// The same site with one file changed, its size kept.
QString MakeChangedSite(const QString& site) {
    const QString changed = LocalRoot().filePath(QStringLiteral("changed"));
    const QMap<QString, QByteArray> files = kestrova::test::TreeContents(site);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QDir().mkpath(QFileInfo(changed + u'/' + it.key()).path());
        QFile copy(changed + u'/' + it.key());
        if (!copy.open(QIODevice::WriteOnly) || copy.write(it.value()) != it.value().size())
            qFatal("cannot write %s", qPrintable(copy.fileName()));
    }
    WriteRandomFile(changed + kEdited, 8192);
    return changed;
}

Outcome Kestrova(const QString& local, const QString& prefix, const QStringList& options = {}) {
    return RunProcess(QStringLiteral(KESTROVA_CLI),
                      QStringList{"upload", "--server", "s3://" + kBucket + u'/' + prefix,
                                  "--endpoint", Server().endpoint()} +
                          options + QStringList{"--", local},
                      Credentials());
}

Outcome Rclone(const QString& command, const QString& local, const QString& prefix,
               const QStringList& options = {}) {
    return RunProcess(QStringLiteral("rclone"),
                      QStringList{command, local, ":s3:" + kBucket + u'/' + prefix,
                                  "--s3-provider=Other", "--s3-env-auth",
                                  "--s3-endpoint=" + Server().endpoint(), "--s3-force-path-style",
                                  "--transfers=4"} +
                          options,
                      Credentials());
}

Outcome Aws(const QString& local, const QString& prefix, const QStringList& options = {}) {
    // Debian's, not one that a Python version manager may put first on the PATH.
    return RunProcess(QStringLiteral("/usr/bin/aws"),
                      QStringList{"s3", "sync", local, "s3://" + kBucket + u'/' + prefix,
                                  "--endpoint-url", Server().endpoint(), "--only-show-errors"} +
                          options,
                      Credentials());
}

using Upload = std::function<Outcome(const QString& local, const QString& prefix)>;

// Times `upload` of `local` into a fresh prefix; with `publishedFirst` that prefix holds that
// site already, sent by kestrova-cli untimed.
void TimeBucketUpload(benchmark::State& state, const QString& local, const QString& publishedFirst,
                      const Upload& upload) {
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString prefix = QStringLiteral("run%1").arg(++run);
        if (!publishedFirst.isEmpty() && !Kestrova(publishedFirst, prefix).ok) {
            state.SkipWithError("the site to republish could not be published first");
            break;
        }
        // Changed after that publish, as an edit is: the AWS CLI tells changes by size and time.
        QFile edited(local + kEdited);
        if (!publishedFirst.isEmpty() && (!edited.open(QIODevice::ReadWrite) ||
                                          !edited.setFileTime(QDateTime::currentDateTime(),
                                                              QFileDevice::FileModificationTime))) {
            state.SkipWithError("the changed file could not be stamped");
            break;
        }
        edited.close();
        state.ResumeTiming();
        const Outcome outcome = upload(local, prefix);
        state.PauseTiming();
        if (!outcome.ok) {
            state.SkipWithError(qPrintable("the upload failed: " + outcome.output.right(1000)));
            break;
        }
        if (Server().objects(kBucket, prefix + u'/') != kestrova::test::TreeContents(local)) {
            state.SkipWithError("the bucket does not hold the local tree byte for byte");
            break;
        }
        state.ResumeTiming();
    }
}

void Race(kestrova::bench::RatioReporter& reporter, const std::string& set, const QString& local,
          const QString& publishedFirst, const std::vector<std::pair<std::string, Upload>>& tools) {
    for (const auto& [name, upload] : tools) {
        if (name != "kestrova_cli")
            reporter.compare(set + "/kestrova_cli", set + '/' + name);
        benchmark::RegisterBenchmark((set + '/' + name).c_str(),
                                     [local, publishedFirst, upload](benchmark::State& state) {
                                         TimeBucketUpload(state, local, publishedFirst, upload);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->ReportAggregatesOnly(true)
            ->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kestrova::bench::InitializeTakingTurns(argc, argv, 5);
    if (!S3TestServer::isInstalled() || !Server().isRunning())
        return 1;
    const QString site = kestrova::bench::MakeSmallSite(QStringLiteral("site"));
    const QString changed = MakeChangedSite(site);
    kestrova::bench::RatioReporter reporter;
    Race(reporter, "publish_1001x8KiB", site, {},
         {{"kestrova_cli", [](const QString& l, const QString& p) { return Kestrova(l, p); }},
          {"rclone_copy", [](const QString& l, const QString& p) { return Rclone("copy", l, p); }},
          {"aws_s3_sync", [](const QString& l, const QString& p) { return Aws(l, p); }}});
    Race(reporter, "republish_one_change", changed, site,
         {{"kestrova_cli",
           [](const QString& l, const QString& p) {
               return Kestrova(l, p, {"--changed-only", "--delete"});
           }},
          {"rclone_sync_checksum",
           [](const QString& l, const QString& p) { return Rclone("sync", l, p, {"--checksum"}); }},
          {"aws_s3_sync_delete",
           [](const QString& l, const QString& p) { return Aws(l, p, {"--delete"}); }}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
