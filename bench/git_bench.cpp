// Publishing to a git host: kestrova-cli upload and the git command doing the same by hand
// (clone of the branch, copy, add, commit, push) take turns on a bare repository served by a real
// sshd on 127.0.0.1, both logging in with the same key. Two data sets: the first publish of 1,001
// files of 8 KiB in 10 folders onto a new branch, and a republish of that site with one file
// changed. Each run starts from the same repository and counts only if the branch then holds the
// local files byte for byte. The ratio of the medians, ours to git's, ends the run.

#include "bench/ftpbenchsupport.h"
#include "tests/support/gitrepository.h"
#include "tests/support/sshserver.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

using kestrova::bench::LocalRoot;
using kestrova::bench::MakeSmallSite;
using kestrova::bench::Outcome;
using kestrova::bench::RunProcess;
using kestrova::bench::SshKey;
using kestrova::bench::SshServer;
using kestrova::bench::WriteRandomFile;
using kestrova::test::GitTestRepository;

const QString kBranch = QStringLiteral("gh-pages");

// The repository every run publishes to, put back before each run from `template`.
struct Place {
    QString repository = LocalRoot().filePath(QStringLiteral("site.git"));
    QString url() const {
        return QStringLiteral("ssh://%1@127.0.0.1:%2%3")
            .arg(qEnvironmentVariable("USER", QStringLiteral("root")))
            .arg(SshServer().port())
            .arg(repository);
    }
    void restore(const QString& from) const {
        QDir(repository).removeRecursively();
        RunProcess(QStringLiteral("cp"), {"-a", from, repository});
    }
};

// Both tools talk to the server through OpenSSH's rules: its key known, this key only.
QProcessEnvironment Environment() {
    const QString knownHosts = LocalRoot().filePath(QStringLiteral("known_hosts"));
    QFile known(knownHosts);
    if (known.open(QIODevice::WriteOnly))
        known.write(SshServer().knownHostsLine().toUtf8());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GIT_SSH_COMMAND"),
                       QStringLiteral("ssh -i %1 -o IdentitiesOnly=yes -o UserKnownHostsFile=%2 "
                                      "-o StrictHostKeyChecking=yes")
                           .arg(SshKey(), knownHosts));
    environment.insert(QStringLiteral("GIT_AUTHOR_NAME"), QStringLiteral("Bench"));
    environment.insert(QStringLiteral("GIT_AUTHOR_EMAIL"), QStringLiteral("bench@example.com"));
    environment.insert(QStringLiteral("GIT_COMMITTER_NAME"), QStringLiteral("Bench"));
    environment.insert(QStringLiteral("GIT_COMMITTER_EMAIL"), QStringLiteral("bench@example.com"));
    return environment;
}

Outcome PublishWithKestrova(const Place& place, const QString& local) {
    return RunProcess(QStringLiteral(KESTROVA_CLI),
                      {"upload", "--server", place.url(), "--branch", kBranch, "--identity",
                       SshKey(), "--hostkey", SshServer().hostKeyFingerprint(), "--changed-only",
                       "--", local},
                      Environment());
}

// By hand: a clone of the branch (or of the empty repository, then the new branch), the files
// copied over it, added, committed and pushed.
Outcome PublishWithGit(const Place& place, const QString& local) {
    const QTemporaryDir work;
    const QString clone = work.filePath(QStringLiteral("clone"));
    const QProcessEnvironment environment = Environment();
    const auto git = [&](const QStringList& arguments) {
        return RunProcess(QStringLiteral("git"), QStringList{"-C", clone} + arguments, environment);
    };
    Outcome cloned = RunProcess(
        QStringLiteral("git"),
        {"clone", "-q", "--branch", kBranch, "--single-branch", place.url(), clone}, environment);
    if (!cloned.ok) {
        cloned =
            RunProcess(QStringLiteral("git"), {"clone", "-q", place.url(), clone}, environment);
        if (cloned.ok)
            cloned = git({"checkout", "-q", "--orphan", kBranch});
    }
    if (!cloned.ok)
        return cloned;
    const Outcome copied = RunProcess(QStringLiteral("cp"), {"-a", local + "/.", clone});
    if (!copied.ok)
        return copied;
    for (const QStringList& step :
         {QStringList{"add", "-A"}, QStringList{"commit", "-q", "-m", "Publish index.htm"},
          QStringList{"push", "-q", "origin", "HEAD:" + kBranch}})
        if (const Outcome done = git(step); !done.ok)
            return done;
    return {true, {}};
}

using Publish = Outcome (*)(const Place&, const QString&);

// Why the branch does not hold the local files, or nothing when it does.
QString Fault(const Outcome& outcome, const Place& place, const QString& local) {
    if (!outcome.ok)
        return QStringLiteral("the upload failed: ") + outcome.output;
    const QString tree = QStringLiteral("git -C %1 archive %2 | tar -x -C %3");
    const QTemporaryDir out;
    RunProcess(QStringLiteral("sh"), {"-c", tree.arg(place.repository, kBranch, out.path())});
    const QMap<QString, QByteArray> expected = [&] {
        QMap<QString, QByteArray> files;
        QDirIterator it(local, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files.insert(QDir(local).relativeFilePath(path), file.readAll());
        }
        return files;
    }();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QFile file(QDir(out.path()).filePath(it.key()));
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != it.value())
            return QStringLiteral("the branch does not hold ") + it.key();
    }
    return {};
}

void TimePublish(benchmark::State& state, const QString& startFrom, const QString& local,
                 const std::function<void()>& prepare, Publish publish) {
    const Place place;
    for (auto _ : state) {
        state.PauseTiming();
        place.restore(startFrom);
        prepare();
        state.ResumeTiming();
        const Outcome outcome = publish(place, local);
        state.PauseTiming();
        if (const QString fault = Fault(outcome, place, local); !fault.isEmpty()) {
            state.SkipWithError(qPrintable(fault));
            break;
        }
        state.ResumeTiming();
    }
}

void Race(kestrova::bench::RatioReporter& reporter, const std::string& name,
          const QString& startFrom, const QString& local, const std::function<void()>& prepare) {
    reporter.compare(name + "/kestrova_cli", name + "/git_by_hand");
    for (const auto& [tool, publish] :
         {std::pair{std::string("/kestrova_cli"), &PublishWithKestrova},
          std::pair{std::string("/git_by_hand"), &PublishWithGit}})
        benchmark::RegisterBenchmark((name + tool).c_str(),
                                     [=](benchmark::State& state) {
                                         TimePublish(state, startFrom, local, prepare, publish);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->ReportAggregatesOnly(true)
            ->UseRealTime();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kestrova::bench::InitializeTakingTurns(argc, argv, 5);
    if (!SshServer().isRunning())
        return 1;
    const QString site = MakeSmallSite(QStringLiteral("site"));
    // An empty repository, and one whose branch holds the site already.
    const QString empty = LocalRoot().filePath(QStringLiteral("empty.git"));
    GitTestRepository::git({"init", "-q", "--bare", empty});
    const QString published = LocalRoot().filePath(QStringLiteral("published.git"));
    RunProcess(QStringLiteral("cp"), {"-a", empty, published});
    const Place setUp{published};
    if (const Outcome first = PublishWithGit(setUp, site); !first.ok) {
        qWarning("cannot set up the published repository: %s", qPrintable(first.output));
        return 1;
    }
    kestrova::bench::RatioReporter reporter;
    // A first publish has no copy of the branch yet (kestrova-cli keeps its data beside itself in
    // a build).
    Race(reporter, "first_publish_1001x8KiB", empty, site, [] {
        QDir(QFileInfo(QStringLiteral(KESTROVA_CLI)).absolutePath() +
             QStringLiteral("/published/git"))
            .removeRecursively();
    });
    // Each run changes the same file anew, so there is always exactly one change to publish.
    Race(reporter, "republish_one_change", published, site,
         [site] { WriteRandomFile(site + QStringLiteral("/folder3/file042.htm"), 8192); });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
