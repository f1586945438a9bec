// Upload speed against the FTP servers web hosts run (vsftpd, ProFTPD, Pure-FTPd), each a plain
// process on 127.0.0.1 as in the interop tests: kestrova-cli upload with its defaults and lftp's
// reverse mirror over 2 connections take turns sending a tree of 1,001 files of 8 KiB in 10
// folders to each server. A run counts only if it leaves the server tree byte for byte the local
// one. The ratio of the medians, ours to lftp's, per server ends the run. Needs root (the servers
// log in a user of this machine) and the servers that scripts/install-deps unpacks.

#include "bench/ftpbenchsupport.h"
#include "tests/support/realftpserver.h"
#include "tests/support/systemuser.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

using kestrova::bench::LocalRoot;
using kestrova::bench::RemoteRoot;
using kestrova::test::RealFtpServer;

QString MakeTree() {
    const QString root = LocalRoot().filePath(QStringLiteral("tree"));
    kestrova::bench::WriteSmallFilesSite(root);
    return root;
}

struct Target {
    std::string name;
    std::unique_ptr<RealFtpServer> server;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kestrova::bench::InitializeTakingTurns(argc, argv, 3);
    QString whyNot;
    const std::optional<kestrova::test::SystemTestUser> login =
        kestrova::test::PrepareSystemTestUser(&whyNot);
    if (!login) {
        qWarning("%s", qPrintable(whyNot));
        return 1;
    }
    std::vector<Target> targets;
    for (const RealFtpServer::Kind kind :
         {RealFtpServer::Kind::Vsftpd, RealFtpServer::Kind::ProFtpd,
          RealFtpServer::Kind::PureFtpd}) {
        auto server = std::make_unique<RealFtpServer>(RemoteRoot().path(), *login,
                                                      RealFtpServer::Options{.kind = kind});
        if (!server->isRunning())
            return 1;
        targets.push_back({RealFtpServer::name(kind).toStdString(), std::move(server)});
    }
    const QString tree = MakeTree();

    // The run's folder is made by the benchmark as root: the login must own it to write in it.
    const auto handOver = [&](const QString& remote) {
        const QByteArray path = QFile::encodeName(RemoteRoot().filePath(remote));
        if (::chown(path.constData(), login->uid, login->gid) != 0)
            qFatal("cannot give %s to the test login", path.constData());
    };
    kestrova::bench::RatioReporter reporter;
    for (const Target& target : targets) {
        const int port = target.server->port();
        const kestrova::bench::FtpLogin ftpLogin{port, login->name, login->password};
        const kestrova::bench::Upload ours = [&, ftpLogin](const QString& local,
                                                           const QString& remote) {
            handOver(remote);
            return kestrova::bench::KestrovaUpload(ftpLogin, local, remote);
        };
        const kestrova::bench::Upload lftp = [&, ftpLogin](const QString& local,
                                                           const QString& remote) {
            handOver(remote);
            return kestrova::bench::LftpMirror(ftpLogin, local, remote);
        };
        kestrova::bench::RaceUploads(reporter, target.name + "/tree_1001x8KiB", tree,
                                     RemoteRoot().path(), ours, lftp);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
