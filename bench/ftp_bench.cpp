// Upload speed over one connection to a local FTP server, four ways on the same data: the FTP
// class as the upload window drives it, kestrova-cli upload (the publishing engine, recording
// what it sent by its hash), lftp's reverse mirror, and a bare libcurl loop sending only the
// same CWD/MKD/STOR commands (the floor). Each run uploads into a fresh remote folder. Besides
// the time, each run counts the processor time it took (ours or the tool's process), "cpu_s".

#include "bench/ftpbenchsupport.h"
#include "tests/support/ftpserver.h"
#include "upload/ftp.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/resource.h>

namespace {

using kestrova::FTP;
using kestrova::bench::LocalRoot;
using kestrova::bench::RemoteRoot;
using kestrova::test::FtpTestServer;

const QString kUser = QStringLiteral("tester");
const QString kPassword = QStringLiteral("secret");

// The data sets: each is a local folder whose subfolders become server folders.
struct DataSet {
    QString name;
    QString folder;
};

FtpTestServer& Server() {
    static FtpTestServer server(RemoteRoot().path(), {.user = kUser, .password = kPassword});
    return server;
}

void WriteFile(const QString& path, qsizetype size) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk(qMin<qsizetype>(size, 1024 * 1024), 'k');
    for (qsizetype left = size; left > 0; left -= chunk.size())
        file.write(chunk.constData(), qMin(left, chunk.size()));
}

DataSet MakeSmallFiles() {
    const QString root = LocalRoot().filePath(QStringLiteral("small"));
    for (int folder = 0, file = 0; folder < 10; ++folder) {
        const QString dir = root + QStringLiteral("/d%1").arg(folder);
        QDir().mkpath(dir);
        const int count = folder == 0 ? 101 : 100;
        for (int i = 0; i < count; ++i, ++file)
            WriteFile(dir + QStringLiteral("/f%1.htm").arg(file, 4, 10, QLatin1Char('0')), 8192);
    }
    return {QStringLiteral("1001x8KiB"), root};
}

DataSet MakeLargeFiles() {
    const QString root = LocalRoot().filePath(QStringLiteral("large"));
    QDir().mkpath(root + QStringLiteral("/big"));
    for (int i = 0; i < 5; ++i)
        WriteFile(root + QStringLiteral("/big/b%1.bin").arg(i), 20 * 1024 * 1024);
    return {QStringLiteral("5x20MiB"), root};
}

DataSet MakeHugeFile() {
    const QString root = LocalRoot().filePath(QStringLiteral("huge"));
    QDir().mkpath(root + QStringLiteral("/big"));
    WriteFile(root + QStringLiteral("/big/huge.bin"), qsizetype(1) << 30);
    return {QStringLiteral("1x1GiB"), root};
}

QStringList SubFolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString FreshRemoteFolder() {
    static int run = 0;
    const QString name = QStringLiteral("run%1").arg(++run);
    QDir(RemoteRoot().filePath(name)).removeRecursively();
    return name;
}

void RemoveRemote(const QString& name) {
    QDir(RemoteRoot().filePath(name)).removeRecursively();
}

// (a) The FTP class the way the upload window walks a folder row.
void UploadWithFtpClass(const DataSet& data, const QString& remote) {
    FTP ftp;
    QString error;
    ftp.FTPInit(QStringLiteral("127.0.0.1"), kUser, kPassword, 0, Server().port(), {}, error);
    ftp.FTPCreateRemoteFolder(remote, error);
    ftp.FTPChangeRemoteFolder(remote, error);
    for (const QString& sub : SubFolders(data.folder)) {
        ftp.FTPCreateRemoteFolder(sub, error);
        ftp.FTPChangeRemoteFolder(sub, error);
        if (!ftp.FTPPutAll(data.folder + QLatin1Char('/') + sub + QLatin1Char('/'), {}, {}, error))
            qFatal("upload failed: %s", qPrintable(error));
        ftp.FTPChangeRemoteFolder(QStringLiteral(".."), error);
    }
    ftp.FTPClose();
}

// (b) kestrova-cli upload over one connection, as lftp below.
// Each subfolder goes into a server folder of its name: a queued folder that holds no files of
// its own ends its walk at its first subfolder.
void UploadWithCli(const DataSet& data, const QString& remote) {
    for (const QString& sub : SubFolders(data.folder)) {
        const kestrova::bench::Outcome outcome = kestrova::bench::KestrovaUpload(
            {Server().port(), kUser, kPassword}, data.folder + u'/' + sub, remote + u'/' + sub,
            {QStringLiteral("--connections"), QStringLiteral("1")});
        if (!outcome.ok)
            qFatal("kestrova-cli failed: %s", qPrintable(outcome.output));
    }
}

// (c) lftp's reverse mirror over one connection.
void UploadWithLftp(const DataSet& data, const QString& remote) {
    const QString script = QStringLiteral("set ftp:ssl-allow false; set ftp:passive-mode true; "
                                          "mirror -R --parallel=1 %1 %2; quit")
                               .arg(data.folder, remote);
    QProcess lftp;
    lftp.start(QStringLiteral("lftp"), {QStringLiteral("-u"), kUser + QLatin1Char(',') + kPassword,
                                        QStringLiteral("-p"), QString::number(Server().port()),
                                        QStringLiteral("-e"), script, QStringLiteral("127.0.0.1")});
    if (!lftp.waitForFinished(600000) || lftp.exitCode() != 0)
        qFatal("lftp failed: %s", lftp.readAllStandardError().constData());
}

// (d) The floor: one libcurl handle, driven as the class drives it, doing only MKD/CWD/STOR.
class CurlLoop {
public:
    CurlLoop() : m_easy(curl_easy_init()), m_multi(curl_multi_init()) {
        curl_easy_setopt(m_easy, CURLOPT_USERNAME, kUser.toUtf8().constData());
        curl_easy_setopt(m_easy, CURLOPT_PASSWORD, kPassword.toUtf8().constData());
        curl_easy_setopt(m_easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(m_easy, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024);
        m_base = "ftp://127.0.0.1:" + QByteArray::number(Server().port()) + '/';
    }
    ~CurlLoop() {
        curl_multi_cleanup(m_multi);
        curl_easy_cleanup(m_easy);
    }
    void commands(const QList<QByteArray>& lines) {
        curl_slist* list = nullptr;
        for (const QByteArray& line : lines)
            list = curl_slist_append(list, line.constData());
        curl_easy_setopt(m_easy, CURLOPT_URL, m_base.constData());
        curl_easy_setopt(m_easy, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(m_easy, CURLOPT_QUOTE, list);
        run();
        curl_easy_setopt(m_easy, CURLOPT_QUOTE, nullptr);
        curl_slist_free_all(list);
    }
    void store(const QString& path, const QString& name) {
        FILE* file = fopen(QFile::encodeName(path).constData(), "rb");
        curl_easy_setopt(m_easy, CURLOPT_URL, (m_base + name.toUtf8()).constData());
        curl_easy_setopt(m_easy, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(m_easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(m_easy, CURLOPT_READDATA, file);
        run();
        fclose(file);
    }

private:
    void run() {
        curl_multi_add_handle(m_multi, m_easy);
        int running = 1;
        while (running) {
            curl_multi_perform(m_multi, &running);
            if (running)
                curl_multi_poll(m_multi, nullptr, 0, 5, nullptr);
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
            if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK)
                qFatal("libcurl failed: %s", curl_easy_strerror(message->data.result));
        curl_multi_remove_handle(m_multi, m_easy);
    }

    CURL* m_easy;
    CURLM* m_multi;
    QByteArray m_base;
};

void UploadWithCurlLoop(const DataSet& data, const QString& remote) {
    CurlLoop loop;
    loop.commands({"*MKD " + remote.toUtf8(), "CWD " + remote.toUtf8()});
    for (const QString& sub : SubFolders(data.folder)) {
        loop.commands({"*MKD " + sub.toUtf8(), "CWD " + sub.toUtf8()});
        const QDir folder(data.folder + QLatin1Char('/') + sub);
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
            loop.store(folder.filePath(name), name);
        loop.commands({"CWD .."});
    }
}

using Upload = void (*)(const DataSet&, const QString&);

// Processor seconds of this process and of the finished child processes (the tools run, not
// the test server, which runs to the end).
double ProcessorSeconds() {
    const auto seconds = [](int who) {
        rusage usage{};
        getrusage(who, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    return seconds(RUSAGE_SELF) + seconds(RUSAGE_CHILDREN);
}

void Run(benchmark::State& state, const DataSet& data, Upload upload) {
    double processor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString remote = FreshRemoteFolder();
        state.ResumeTiming();
        const double before = ProcessorSeconds();
        upload(data, remote);
        processor += ProcessorSeconds() - before;
        state.PauseTiming();
        RemoveRemote(remote);
        state.ResumeTiming();
    }
    state.counters["cpu_s"] = benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    kestrova::bench::InitializeTakingTurns(argc, argv, 9);
    if (!Server().isRunning())
        return 1;
    const DataSet sets[] = {MakeSmallFiles(), MakeLargeFiles(), MakeHugeFile()};
    const struct {
        const char* name;
        Upload upload;
    } ways[] = {{"ftp_class", &UploadWithFtpClass},
                {"kestrova_cli", &UploadWithCli},
                {"lftp_mirror", &UploadWithLftp},
                {"curl_floor", &UploadWithCurlLoop}};
    for (const DataSet& data : sets) {
        for (const auto& way : ways) {
            const std::string name = data.name.toStdString() + '/' + way.name;
            benchmark::RegisterBenchmark(name.c_str(), Run, data, way.upload)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->ReportAggregatesOnly(true)
                ->UseRealTime();
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
