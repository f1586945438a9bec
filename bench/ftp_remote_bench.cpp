// Upload speed over a long network path: the test server holds every reply 20 ms, as a distant
// host does, and takes 2 connections per address, as shared hosts do. kestrova-cli upload with
// its defaults and lftp's reverse mirror over 2 connections take turns on the same data. Each run
// uploads into a fresh remote folder and counts only if it leaves the server tree byte for byte
// the local one, without a "421" refusal. The ratio of the medians, ours to lftp's, ends the run.

#include "bench/ftpbenchsupport.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>

namespace {

using kestrova::bench::FtpLogin;
using kestrova::bench::LocalRoot;
using kestrova::bench::RemoteRoot;
using kestrova::bench::WriteRandomFile;

// A data set is a local folder whose subfolders become server folders.
struct DataSet {
    std::string name;
    QString folder;
};

DataSet MakeFolderTree() {
    const QString root = LocalRoot().filePath(QStringLiteral("tree"));
    // The top folder holds files too, as a site's does.
    const QStringList folders = {QString(), QStringLiteral("images"), QStringLiteral("pages"),
                                 QStringLiteral("pages/archive")};
    for (int folder = 0, file = 0; folder < folders.size(); ++folder) {
        const QString dir = QDir(root).filePath(folders[folder]);
        QDir().mkpath(dir);
        for (int i = 0; i < (folder == 0 ? 26 : 25); ++i, ++file)
            WriteRandomFile(dir + QStringLiteral("/file%1.htm").arg(file, 3, 10, QLatin1Char('0')),
                            8192);
    }
    return {"tree_101x8KiB", root};
}

DataSet MakePage() {
    const QString root = LocalRoot().filePath(QStringLiteral("page"));
    QDir().mkpath(root);
    WriteRandomFile(root + QStringLiteral("/index.htm"), 30 * 1024);
    WriteRandomFile(root + QStringLiteral("/style.css"), 6 * 1024);
    const int pictureKiB[] = {5, 12, 18, 25, 33, 41, 50, 60};
    for (int i = 0; i < 8; ++i)
        WriteRandomFile(root + QStringLiteral("/picture%1.jpg").arg(i + 1), pictureKiB[i] * 1024);
    return {"page_10files", root};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kestrova::bench::InitializeTakingTurns(argc, argv, 3);
    const FtpLogin login = kestrova::bench::DistantFtpServer();
    if (login.port == 0)
        return 1;
    kestrova::bench::RatioReporter reporter;
    for (const DataSet& data : {MakeFolderTree(), MakePage()})
        kestrova::bench::RaceUploads(
            reporter, data.name, data.folder, RemoteRoot().path(),
            [login](const QString& local, const QString& remote) {
                return kestrova::bench::KestrovaUpload(login, local, remote);
            },
            [login](const QString& local, const QString& remote) {
                return kestrova::bench::LftpMirror(login, local, remote);
            });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
