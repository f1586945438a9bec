// Upload speed over SFTP: kestrova-cli upload and OpenSSH's own sftp (a batch of "put -r") take
// turns sending the same data to a real sshd on 127.0.0.1, both logging in with the same key.
// Each run uploads into a fresh folder and counts only if it leaves the server tree byte for byte
// the local one. The ratio of the medians, ours to sftp's, ends the run.

#include "bench/ftpbenchsupport.h"
#include "tests/support/sshserver.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

using kestrova::bench::LocalRoot;
using kestrova::bench::Outcome;
using kestrova::bench::RemoteRoot;
using kestrova::bench::RunProcess;
using kestrova::bench::WriteRandomFile;
using kestrova::test::SshTestServer;

QString Key() {
    static const QString key =
        kestrova::test::MakeKeyPair(LocalRoot().path(), QStringLiteral("bench_key"));
    return key;
}

SshTestServer& Server() {
    static SshTestServer server({Key() + QStringLiteral(".pub")});
    return server;
}

QString User() {
    return qEnvironmentVariable("USER", QStringLiteral("root"));
}

// 1,001 files of 8 KiB: one in the top folder, 100 in each of 10 folders.
QString MakeSmallFiles() {
    const QString root = LocalRoot().filePath(QStringLiteral("small"));
    kestrova::bench::WriteSmallFilesSite(root);
    return root;
}

QString MakeLargeFiles() {
    const QString root = LocalRoot().filePath(QStringLiteral("large"));
    QDir().mkpath(root);
    for (int i = 0; i < 5; ++i)
        WriteRandomFile(root + QStringLiteral("/movie%1.bin").arg(i), 20 * 1024 * 1024);
    return root;
}

// The runs' folders lie under the server's own path for them.
Outcome UploadWithKestrova(const QString& local, const QString& remote) {
    return RunProcess(QStringLiteral(KESTROVA_CLI),
                      {"upload", "--server", "sftp://127.0.0.1", "--port",
                       QString::number(Server().port()), "--user", User(), "--identity", Key(),
                       "--hostkey", Server().hostKeyFingerprint(), "--remote-dir",
                       RemoteRoot().filePath(remote), local});
}

Outcome UploadWithSftp(const QString& local, const QString& remote) {
    const QString knownHosts = LocalRoot().filePath(QStringLiteral("known_hosts"));
    QFile known(knownHosts);
    if (known.open(QIODevice::WriteOnly))
        known.write(Server().knownHostsLine().toUtf8());
    known.close();
    // The contents of the local folder go into the remote one, as kestrova-cli sends them.
    const QString batch = LocalRoot().filePath(QStringLiteral("batch"));
    QFile commands(batch);
    if (commands.open(QIODevice::WriteOnly))
        commands.write(
            QStringLiteral("put -r %1/* %2\n").arg(local, RemoteRoot().filePath(remote)).toUtf8());
    commands.close();
    return RunProcess(QStringLiteral("sftp"),
                      {"-q", "-b", batch, "-i", Key(), "-P", QString::number(Server().port()), "-o",
                       "UserKnownHostsFile=" + knownHosts, "-o", "StrictHostKeyChecking=yes",
                       User() + QStringLiteral("@127.0.0.1")});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kestrova::bench::InitializeTakingTurns(argc, argv, 3);
    if (!Server().isRunning())
        return 1;
    kestrova::bench::RatioReporter reporter;
    for (const auto& [name, folder] : {std::pair{"files_1001x8KiB", MakeSmallFiles()},
                                       std::pair{"files_5x20MiB", MakeLargeFiles()}})
        kestrova::bench::RaceUploads(reporter, name, folder, RemoteRoot().path(),
                                     &UploadWithKestrova, &UploadWithSftp, "openssh_sftp");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
