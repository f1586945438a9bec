#include "app/uploadcommand.h"

#include "app/clisupport.h"
#include "app/interruptwatch.h"
#include "app/terminalpassword.h"
#include "upload/dependencylist.h"
#include "upload/uploadjob.h"
#include "upload/uploadworker.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

namespace kestrova::cli {

namespace {

const char* const kHelp =
    R"(Usage: kestrova-cli upload --server HOST [--port N] --user USER [--remote-dir DIR]
                          [--cacert FILE] PATH...

Sends files and folders to an FTP server, as the upload window's "Upload All" does. Each PATH is one entry of the queue:
  - a file whose name ends in ".files" (a page's dependency list, as written by
    'kestrova-cli generate'): the existing files it names;
  - a folder: its files go into the remote folder and each subfolder becomes a
    server folder of the same name, so the server tree mirrors the local one;
  - any other file: that file alone.

Options:
  --server HOST     the server: a host name (plain FTP), ftpes://HOST (FTP with
                    explicit TLS) or ftps://HOST (implicit TLS)
  --port N          the server's port, from 1 to 65535 (default: 0, the standard port)
  --user USER       the user name to log in with
  --remote-dir DIR  the server folder to upload into (default: the login folder)
  --cacert FILE     a PEM file of an extra certificate authority to trust over TLS
  --connections N   send up to N files at once, from 1 to 8 (default: 2; a server
                    that refuses the extra connections gets the upload over fewer)
  -h, --help        show this help

The password is taken from the environment variable KESTROVA_FTP_PASSWORD, or asked
for on the terminal without showing it. It is never taken from an argument, where
other users of the computer could see it.

Ctrl+C stops the upload within moments; a file cut short is removed from the server.

Exit status: 0 when every file arrived, 130 when stopped by Ctrl+C, 2 otherwise.
)";

const QString kPasswordVariable = QStringLiteral("KESTROVA_FTP_PASSWORD");

QString sizeText(qint64 bytes) {
    return QLocale::c().formattedDataSize(bytes);
}

QString filesWord(int count) {
    return count == 1 ? QStringLiteral("file") : QStringLiteral("files");
}

// The queue that the PATH arguments make, or the reason there is none.
QString queueFromArguments(const QStringList& arguments, QStringList& queue) {
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        if (info.isFile() && argument.endsWith(QStringLiteral(".files")))
            queue.append(ReadDependencyList(info.absoluteFilePath()).value_or(QStringList()));
        else if (info.exists())
            queue.append(info.absoluteFilePath());
        else
            return QStringLiteral("%1 does not exist. Give files, folders or dependency lists "
                                  "(.files) to upload.")
                .arg(QDir::toNativeSeparators(argument));
    }
    return {};
}

} // namespace

int runUpload(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QString command = QStringLiteral("upload");
    QCommandLineParser parser;
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("HOST"));
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N"),
                                  QStringLiteral("0"));
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("USER"));
    const QCommandLineOption remoteDir(QStringLiteral("remote-dir"), QString(),
                                       QStringLiteral("DIR"));
    const QCommandLineOption caFile(QStringLiteral("cacert"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption connectionsOption(QStringLiteral("connections"), QString(),
                                               QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    parser.addOptions({server, port, user, remoteDir, caFile, connectionsOption, help});

    if (!parser.parse(arguments))
        return usageError(err,
                          parser.errorText() +
                              QStringLiteral(" (a path that begins with \"-\" needs \"--\" "
                                             "before it: kestrova-cli upload ... -- -name)"),
                          command);
    if (parser.isSet(help)) {
        out << kHelp;
        return kSuccess;
    }
    for (const QCommandLineOption* required : {&server, &user})
        if (!parser.isSet(*required) || parser.value(*required).trimmed().isEmpty())
            return usageError(
                err, QStringLiteral("--%1 is required").arg(required->names().first()), command);
    if (parser.positionalArguments().isEmpty())
        return usageError(err, QStringLiteral("give at least one PATH to upload"), command);
    const std::optional<int> portNumber = ParseServerPort(parser.value(port));
    if (!portNumber)
        return failure(
            err, QStringLiteral("--port %1: %2").arg(parser.value(port), ServerPortMessage()));
    bool isNumber = false;
    const int connections = parser.value(connectionsOption).toInt(&isNumber);
    if (!isNumber || connections < 1 || connections > kMostConnections)
        return failure(err, QStringLiteral("--connections %1: give a number from 1 to %2.")
                                .arg(parser.value(connectionsOption))
                                .arg(kMostConnections));
    const QString authority =
        parser.isSet(caFile) ? QFileInfo(parser.value(caFile)).absoluteFilePath() : QString();
    if (!authority.isEmpty() && !QFileInfo(authority).isFile())
        return failure(err, QStringLiteral("the certificate authority file %1 does not exist. "
                                           "Check --cacert.")
                                .arg(QDir::toNativeSeparators(authority)));
    QStringList queue;
    if (const QString problem = queueFromArguments(parser.positionalArguments(), queue);
        !problem.isEmpty())
        return failure(err, problem);

    keepSecretsOutOfCoreDumps();
    std::optional<QString> password;
    if (qEnvironmentVariableIsSet(qPrintable(kPasswordVariable)))
        password = qEnvironmentVariable(qPrintable(kPasswordVariable));
    else
        password = askPasswordOnTerminal(QStringLiteral("Password for %1 on %2: ")
                                             .arg(parser.value(user), parser.value(server)));
    if (!password)
        return failure(err, QStringLiteral("no password. Set the environment variable %1, or run "
                                           "the command from a terminal to be asked for it.")
                                .arg(kPasswordVariable));

    UploadWorker worker;
    int fileShown = 0;
    int status = kSuccess;
    QObject::connect(&worker, &UploadWorker::statusLine, [&out](const QString& line) {
        if (line.isEmpty())
            return;
        // A status line for the window's box may span lines; a terminal shows it on one.
        out << QString(line).remove(QStringLiteral("\r\n")) << '\n';
        out.flush();
    });
    QObject::connect(&worker, &UploadWorker::failed, [&err](const QString& report) {
        err << report << "\n\n";
        err.flush();
    });
    QObject::connect(
        &worker, &UploadWorker::progressed, [&out, &fileShown](const UploadProgress& progress) {
            if (progress.fileNumber == fileShown)
                return;
            fileShown = progress.fileNumber;
            out << QStringLiteral("Progress: file %1 of %2, %3 of %4 sent\n")
                       .arg(progress.fileNumber)
                       .arg(progress.fileCount)
                       .arg(sizeText(progress.bytesSent), sizeText(progress.byteCount));
        });
    QObject::connect(
        &worker, &UploadWorker::finished,
        [&](const QString& error, const UploadProgress& sent, bool stopped) {
            if (stopped) {
                out << QStringLiteral("Stopped: %1 of %2 %3 (%4 of %5) arrived; a file cut short "
                                      "was removed from the server.\n")
                           .arg(sent.filesArrived)
                           .arg(sent.fileCount)
                           .arg(filesWord(sent.fileCount), sizeText(sent.bytesArrived),
                                sizeText(sent.byteCount));
                status = kInterrupted;
            } else if (!error.isEmpty()) {
                out << QStringLiteral("Sent %1 of %2 %3 (%4 of %5) before the upload stopped.\n")
                           .arg(sent.filesArrived)
                           .arg(sent.fileCount)
                           .arg(filesWord(sent.fileCount), sizeText(sent.bytesArrived),
                                sizeText(sent.byteCount));
                status = failure(err, QStringLiteral("the upload did not complete: see the error "
                                                     "report above, correct the cause and run "
                                                     "the command again."));
            } else {
                out << QStringLiteral("Sent %1 %2, %3.\nUpload Over\n")
                           .arg(sent.filesArrived)
                           .arg(filesWord(sent.filesArrived), sizeText(sent.bytesArrived));
            }
            out.flush();
            QCoreApplication::exit(status);
        });

    // Ctrl+C asks the upload to stop; it ends within moments and says what arrived.
    const InterruptWatch interrupts([&worker] { worker.stop(); });
    worker.start({parser.value(server).trimmed(), *portNumber, parser.value(user), *password,
                  parser.value(remoteDir), authority, connections},
                 queue);
    forgetSecret(*password);
    QCoreApplication::exec();
    return status;
}

} // namespace kestrova::cli
