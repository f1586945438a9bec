/*
 * Implements upload. It parses and checks the options, builds the queue from the PATH arguments,
 * and checks the lists and pages in that queue. It then gets the password or key passphrase and
 * runs an UploadWorker inside the event loop until the worker's finished signal exits the loop
 * with a status. The worker's signals become lines on standard output, while reports, notes and
 * warnings go to standard error; text from the server is escaped before it is shown. Ctrl+C
 * reaches the worker's stop through InterruptWatch, so status 130 comes only through finished.
 */
#include "app/uploadcommand.h"

#include "app/clisupport.h"
#include "app/interruptwatch.h"
#include "app/terminalpassword.h"
#include "generation/dependencylist.h"
#include "generation/pagecheck.h"
#include "storage/datafolders.h"
#include "storage/keyring.h"
#include "upload/ftpreply.h"
#include "upload/sftpconnection.h"
#include "upload/sshkeyfile.h"
#include "upload/uploadjob.h"
#include "upload/uploadworker.h"
#include "upload/webdavconnection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

namespace kestrova::cli {

namespace {

const char* const kHelp = QT_TRANSLATE_NOOP(
    "kestrova-cli",
    R"(Usage: kestrova-cli upload --server HOST [--port N] --user USER [--remote-dir DIR]
                          [--cacert FILE] [--changed-only] [--delete] [--dry-run] [--strict]
                          PATH...
       kestrova-cli upload --server sftp://HOST [--port N] --user USER [--identity KEYFILE]
                          [--hostkey SHA256:BASE64] [--remote-dir DIR] [--changed-only]
                          [--delete] [--dry-run] [--strict] PATH...
       kestrova-cli upload --server davs://HOST/FOLDER [--port N] --user USER
                          [--remote-dir DIR] [--cacert FILE] [--changed-only] [--delete]
                          [--dry-run] [--strict] PATH...

Sends files and folders to an FTP, SFTP or WebDAV server, as the upload window's "Upload All" does. Each PATH is one entry of the queue:
  - a file whose name ends in ".files" (a page's dependency list, as written by
    'kestrova-cli generate'): the existing files it names inside its folder, its
    lines read from that folder; the list of a page (PAGE.files beside PAGE) is first
    brought up to date from the page, so the files the page names now are sent;
  - a folder: its files go into the remote folder and each subfolder becomes a
    server folder of the same name, so the server tree mirrors the local one;
  - any other file: that file alone.

Options:
  --server HOST     the server: a host name (plain FTP), ftpes://HOST (FTP with
                    explicit TLS), ftps://HOST (implicit TLS), sftp://HOST (SSH), or
                    a WebDAV folder: davs://HOST/FOLDER (HTTPS; a Nextcloud address
                    https://HOST/remote.php/dav/files/USER is the same) or
                    dav://HOST/FOLDER (plain HTTP, which carries the password unprotected)
  --port N          the server's port, from 1 to 65535 (default: 0, the standard port)
  --user USER       the user name to log in with
  --remote-dir DIR  the server folder to upload into (default: the login folder); one
                    that begins with "/" is absolute on the server (WebDAV: both lie
                    below the address's FOLDER)
  --cacert FILE     a PEM file of an extra certificate authority to trust over TLS
                    or HTTPS
  --identity KEYFILE  SFTP: log in with this private key (OpenSSH ed25519 or RSA)
                    instead of a password
  --hostkey SHA256:BASE64  SFTP: the fingerprint the server's host key must have,
                    as 'ssh-keygen -l' prints it; without it the key must be in
                    ~/.ssh/known_hosts or Kestrova's own known_hosts
  --connections N   send up to N files at once, from 1 to 8 (default: 2; a server
                    that refuses the extra connections gets the upload over fewer)
  --changed-only    send only the files whose content the server's copy does not
                    provably hold: a file goes unless this computer sent the same
                    content (by SHA-256) to this server, user and remote folder, and
                    the server still lists it with the size and time stamp it had
                    just after that upload
  --delete          also remove server files that no longer exist locally, but only
                    in the server folders that a PATH folder mirrors (the remote
                    folder for a PATH folder, and the server folder of each of its
                    subfolders); never other files or folders
  --dry-run         print what the upload would do, and send, remove and make nothing
  --strict          send nothing when the check of a page in the queue finds an error
  -h, --help        show this help

The password is taken from the environment variable KESTROVA_FTP_PASSWORD, else from
the desktop's keyring, where the upload window keeps it for this server, user and
port, else asked for on the terminal without showing it. It is never taken from an
argument, where other users of the computer could see it. With --identity no password
is asked; a key locked with a passphrase takes it from KESTROVA_KEY_PASSPHRASE, the
keyring (a passphrase the upload window remembers for that key file) or the terminal.

SFTP never asks whether to trust a server: a server whose key is neither known nor
the one given with --hostkey is refused before the password or any file is sent,
and its fingerprint is shown.

The plan is printed one line per action, "send PATH" or "delete PATH" with the path
below the remote folder; --dry-run then prints the totals, a real run prints each line
as it carries it out. After every upload Kestrova records what arrived, in its data
folder, for the next --changed-only.

Each page in the queue (a file ending in .htm or .html) is checked first, as
'kestrova-cli check' does; its findings are printed on standard error, and the upload
goes on unless --strict is given and there is an error.

A live file on the server keeps its old content until the whole new one stands in its
place. Ctrl+C stops the upload within moments: a replacement under way is finished
first, and a new file cut short is removed again. A server that allows no renaming gets
files written over in place, and the output names them.

Exit status: 0 when every file arrived, 130 when stopped by Ctrl+C, 2 otherwise.
)");

const QString kPasswordVariable = QStringLiteral("KESTROVA_FTP_PASSWORD");
const QString kPassphraseVariable = QStringLiteral("KESTROVA_KEY_PASSPHRASE");

// The secret the desktop's keyring holds under `key`, waited for as an upload is; nothing when
// the keyring has none or cannot be reached.
std::optional<QString> secretInKeyring(const QString& key) {
    std::optional<QString> secret;
    bool answered = false;
    QObject context;
    // Every answer sets answered and calls exit. Only an outcome of Done supplies a secret, so any
    // other outcome leaves the result empty, and the caller then asks on the terminal.
    Keyring::read(key, &context, [&](const Keyring::Answer& answer) {
        if (answer.outcome == Keyring::Outcome::Done)
            secret = answer.secret;
        answered = true;
        QCoreApplication::exit(kSuccess);
    });
    if (!answered) // a keyring that is not there may say so at once
        QCoreApplication::exec();
    return secret;
}

// The secret from the environment variable, the desktop's keyring (where the upload window keeps
// it under `keyringKey`) or the terminal, in that order; nothing when none has it.
std::optional<QString> secretFrom(const QString& variable, const QString& keyringKey,
                                  const QString& prompt) {
    // Presence decides, not content: a variable set to an empty value yields an empty secret, and
    // neither the keyring nor the terminal is asked.
    if (qEnvironmentVariableIsSet(qPrintable(variable)))
        return qEnvironmentVariable(qPrintable(variable));
    if (std::optional<QString> kept = secretInKeyring(keyringKey))
        return kept;
    // The last resort. It yields nothing without a terminal, which the caller turns into an error
    // message.
    return askPasswordOnTerminal(prompt);
}

// "SHA256:" and 43 Base64 characters, as ssh-keygen -l prints a fingerprint (padding allowed).
bool isFingerprint(const QString& text) {
    // Anchored at both ends, so any surrounding text fails, and the static object is compiled only
    // once. For example, "SHA256:" followed by 43 such characters passes, and so does the same
    // with one "=" added; 42 characters or "==" fail.
    static const QRegularExpression form(QStringLiteral("^SHA256:[A-Za-z0-9+/]{43}=?$"));
    return form.match(text).hasMatch();
}

QString sizeText(qint64 bytes) {
    // The C locale keeps sizes independent of the user's language; for example, 1536 bytes reads
    // as "1.50 KiB".
    return QLocale::c().formattedDataSize(bytes);
}

// "file" or "files" after a count; the messages around it translate it, the plan's totals do not.
const char* filesWord(int count) {
    // Only a count of exactly 1 gets the singular; a count of 0 reads "0 files".
    return count == 1 ? QT_TRANSLATE_NOOP("kestrova-cli", "file")
                      : QT_TRANSLATE_NOOP("kestrova-cli", "files");
}

// How much of an upload cut short arrived, in one of the two messages that say so.
QString partlyArrived(const char* message, const UploadProgress& sent) {
    // The markers take, in order: files arrived, file count, the translated word for the file
    // count, bytes arrived and byte count. For example, 3 of 5 files arrived reads "3 of 5 files".
    return QCoreApplication::translate("kestrova-cli", message)
        .arg(sent.filesArrived)
        .arg(sent.fileCount)
        .arg(QCoreApplication::translate("kestrova-cli", filesWord(sent.fileCount)),
             sizeText(sent.bytesArrived), sizeText(sent.byteCount));
}

// The upload's text as the terminal shows it, line by line: a name from a server's listing can
// hold control characters, terminal escape sequences among them, that must be shown, not obeyed.
QString shownOnTerminal(const QString& text) {
    // Splitting on CRLF keeps the report's own line breaks out of WithControlsEscaped, so only
    // what lies inside each line is escaped.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        line = WithControlsEscaped(line);
    return lines.join(QStringLiteral("\r\n"));
}

QString actionLine(const PublishAction& action) {
    // Every kind other than Delete is written as "send"; printPlan leaves out Same actions before
    // it calls this.
    return (action.kind == PublishAction::Kind::Delete ? QStringLiteral("delete ")
                                                       : QStringLiteral("send ")) +
           shownOnTerminal(action.path);
}

// What the user must know of files that did not go the usual way: written over in place, left
// incomplete, or not checked.
void printNotes(QTextStream& err, const UploadProgress& sent) {
    // The paths are joined with ", " and escaped together, since names from a server can hold
    // control characters.
    const auto listed = [](const QStringList& paths) {
        return WithControlsEscaped(paths.join(QStringLiteral(", ")));
    };
    // Each of the three notes is printed only when its list is non-empty, so an ordinary upload
    // prints none of them.
    if (!sent.replacedInPlace.isEmpty())
        err << QCoreApplication::translate(
                   "kestrova-cli", "note: the server does not allow renaming, so these files were "
                                   "written over in place, and a visitor could load one half "
                                   "written meanwhile: %1\n")
                   .arg(listed(sent.replacedInPlace));
    if (!sent.unverified.isEmpty())
        err << QCoreApplication::translate(
                   "kestrova-cli", "note: the server gives no way to check the size of these "
                                   "files, so their arrival could not be checked: %1\n")
                   .arg(listed(sent.unverified));
    if (!sent.leftIncomplete.isEmpty())
        err << QCoreApplication::translate(
                   "kestrova-cli", "warning: these files are incomplete on the server (it does "
                                   "not allow renaming, so they were being written in place): "
                                   "%1. Run the upload again to complete them.\n")
                   .arg(listed(sent.leftIncomplete));
    // Flushed because finished calls this before writing its summary to out, so on a shared
    // terminal the notes appear first.
    err.flush();
}

// A dry run's plan: a line for each file to send or remove, then the totals.
void printPlan(QTextStream& out, const QList<PublishAction>& plan) {
    // Same actions get no line of their own, but TotalsOf still receives the whole plan.
    for (const PublishAction& action : plan)
        if (action.kind != PublishAction::Kind::Same)
            out << actionLine(action) << '\n';
    const PlanTotals totals = TotalsOf(plan);
    // For example, two files to send totalling 3072 bytes and nothing else read "Plan: send 2
    // files (3.00 KiB), delete 0 files, 0 files unchanged."
    out << QStringLiteral("Plan: send %1 %2 (%3), delete %4 %5, %6 %7 unchanged.\n")
               .arg(totals.send)
               .arg(QString::fromLatin1(filesWord(totals.send)), sizeText(totals.sendBytes))
               .arg(totals.remove)
               .arg(QString::fromLatin1(filesWord(totals.remove)))
               .arg(totals.same)
               .arg(QString::fromLatin1(filesWord(totals.same)));
    out.flush();
}

// The queue that the PATH arguments make, or the reason there is none. The first page's list
// names `pageFolder`, below which its files keep their place on the server; what the lists
// themselves call for goes to `listFindings`, as the check of the queue prints it.
QString queueFromArguments(const QStringList& arguments, QStringList& queue, QString& pageFolder,
                           QStringList& listFindings, bool* listErrors) {
    // Arguments are taken in order, and the first one that does not exist stops the loop. The
    // caller then fails, so a partly filled queue is never used.
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        // A path counts as a list only when it is a file whose name ends in .files; a folder with
        // such a name is queued as a folder.
        if (info.isFile() && argument.endsWith(QStringLiteral(".files"))) {
            const std::optional<ListedFiles> listed = FilesToUpload(info.absoluteFilePath());
            // When FilesToUpload gives nothing, the list adds no files and no findings, but its
            // folder can still become pageFolder.
            if (listed) {
                queue.append(listed->files);
                listFindings += FindingLines(argument, listed->findings, listErrors);
            }
            // Only the first list argument sets pageFolder; later lists, plain files and folders
            // leave it unchanged. Without any list it stays empty.
            if (pageFolder.isEmpty())
                pageFolder = info.absolutePath();
        } else if (info.exists())
            queue.append(info.absoluteFilePath());
        else
            return QCoreApplication::translate(
                       "kestrova-cli", "%1 does not exist. Give files, folders or dependency lists "
                                       "(.files) to upload.")
                .arg(QDir::toNativeSeparators(argument));
    }
    // An empty string means success; the caller tests the result with isEmpty.
    return {};
}

// Prints what the lists and the check of every page in the queue find; false when there is an
// error.
bool queuePassesTheCheck(const QStringList& queue, QStringList lines, bool errors,
                         QTextStream& err) {
    // lines is taken by value, so the page findings are appended to a copy. List findings are
    // printed before page findings, and all of them are printed whether or not the check passes.
    bool pageErrors = false;
    lines += CheckQueuedPages(queue, &pageErrors);
    for (const QString& line : lines)
        err << line << '\n';
    err.flush();
    // False when either the lists or the pages reported an error; the caller stops only when
    // --strict is also set.
    return !errors && !pageErrors;
}

} // namespace

int runUpload(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QString command = QStringLiteral("upload");
    QCommandLineParser parser;
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("HOST"));
    // Defaults to "0", which ParseServerPort receives like any value that is given; the help calls
    // 0 the standard port.
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N"),
                                  QStringLiteral("0"));
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("USER"));
    const QCommandLineOption remoteDir(QStringLiteral("remote-dir"), QString(),
                                       QStringLiteral("DIR"));
    const QCommandLineOption caFile(QStringLiteral("cacert"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption connectionsOption(QStringLiteral("connections"), QString(),
                                               QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption identity(QStringLiteral("identity"), QString(),
                                      QStringLiteral("KEYFILE"));
    const QCommandLineOption hostKey(QStringLiteral("hostkey"), QString(),
                                     QStringLiteral("SHA256:BASE64"));
    const QCommandLineOption changedOnly(QStringLiteral("changed-only"), QString());
    const QCommandLineOption deleteGone(QStringLiteral("delete"), QString());
    const QCommandLineOption dryRun(QStringLiteral("dry-run"), QString());
    const QCommandLineOption strict(QStringLiteral("strict"), QString());
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    parser.addOptions({server, port, user, remoteDir, caFile, connectionsOption, identity, hostKey,
                       changedOnly, deleteGone, dryRun, strict, help});

    // The hint is added because the parser reads an argument that begins with "-", such as
    // "-name", as options.
    if (!parser.parse(arguments))
        return usageError(err,
                          parser.errorText() + QCoreApplication::translate(
                                                   "kestrova-cli",
                                                   " (a path that begins with \"-\" needs \"--\" "
                                                   "before it: kestrova-cli upload ... -- -name)"),
                          command);
    if (parser.isSet(help)) {
        out << QCoreApplication::translate("kestrova-cli", kHelp);
        return kSuccess;
    }
    // Unlike generate, an option given only spaces, such as --user " ", counts as missing here.
    for (const QCommandLineOption* required : {&server, &user})
        if (!parser.isSet(*required) || parser.value(*required).trimmed().isEmpty())
            return usageError(err,
                              QCoreApplication::translate("kestrova-cli", "--%1 is required")
                                  .arg(required->names().first()),
                              command);
    if (parser.positionalArguments().isEmpty())
        return usageError(
            err, QCoreApplication::translate("kestrova-cli", "give at least one PATH to upload"),
            command);
    const std::optional<int> portNumber = ParseServerPort(parser.value(port));
    if (!portNumber)
        return failure(
            err, QStringLiteral("--port %1: %2").arg(parser.value(port), ServerPortMessage()));
    // toInt also fails on text such as "2x" and then sets isNumber to false. A number outside 1 to
    // kMostConnections gets the same message.
    bool isNumber = false;
    const int connections = parser.value(connectionsOption).toInt(&isNumber);
    if (!isNumber || connections < 1 || connections > kMostConnections)
        return failure(err, QCoreApplication::translate(
                                "kestrova-cli", "--connections %1: give a number from 1 to %2.")
                                .arg(parser.value(connectionsOption))
                                .arg(kMostConnections));
    // A relative --cacert is resolved against the current folder now. Without --cacert the value
    // stays empty, which skips the check below.
    const QString authority =
        parser.isSet(caFile) ? QFileInfo(parser.value(caFile)).absoluteFilePath() : QString();
    if (!authority.isEmpty() && !QFileInfo(authority).isFile())
        return failure(err, QCoreApplication::translate(
                                "kestrova-cli", "the certificate authority file %1 does not exist. "
                                                "Check --cacert.")
                                .arg(QDir::toNativeSeparators(authority)));
    QStringList queue;
    QString pageFolder;
    QStringList listFindings;
    bool listErrors = false;
    // The queue and its checks come before the server-specific checks and before any secret is
    // asked for, so --strict can stop a run without a password prompt.
    if (const QString problem = queueFromArguments(parser.positionalArguments(), queue, pageFolder,
                                                   listFindings, &listErrors);
        !problem.isEmpty())
        return failure(err, problem);
    // Without --strict the findings are only printed, and the upload goes on even when there are
    // errors.
    if (!queuePassesTheCheck(queue, listFindings, listErrors, err) && parser.isSet(strict))
        return failure(
            err, QCoreApplication::translate("kestrova-cli",
                                             "a page in the queue has errors, so nothing was sent: "
                                             "correct them, or upload without --strict"));

    // SFTP is recognised from the server value alone; every other form, WebDAV included, counts as
    // non-SFTP for the option check below.
    const bool sftp = SftpHostOf(parser.value(server)).has_value();
    if (!sftp && (parser.isSet(identity) || parser.isSet(hostKey)))
        return usageError(err,
                          QCoreApplication::translate(
                              "kestrova-cli", "--identity and --hostkey are for sftp:// servers"),
                          command);
    // Plain-HTTP WebDAV gets a warning, not a refusal, and the upload still runs.
    if (const std::optional<WebDavAddress> dav = WebDavAddressOf(parser.value(server));
        dav && !dav->secure)
        err << QCoreApplication::translate(
                   "kestrova-cli",
                   "warning: %1 is plain HTTP: the password and the files travel unprotected. "
                   "Use davs:// where the server offers HTTPS.\n")
                   .arg(parser.value(server).trimmed());
    // Only the text form of the fingerprint is checked here.
    if (parser.isSet(hostKey) && !isFingerprint(parser.value(hostKey)))
        return failure(
            err, QCoreApplication::translate("kestrova-cli",
                                             "--hostkey %1: give the fingerprint as ssh-keygen -l "
                                             "prints it, such as SHA256:followed by 43 letters, "
                                             "digits, + and /.")
                     .arg(parser.value(hostKey)));
    const QString keyFile =
        parser.isSet(identity) ? QFileInfo(parser.value(identity)).absoluteFilePath() : QString();
    // Without --identity no key file is read, and an empty SshKeyFile is used instead.
    const Result<SshKeyFile> key = keyFile.isEmpty() ? SshKeyFile{} : ReadSshKeyFile(keyFile);
    if (!key)
        return failure(err,
                       QCoreApplication::translate(
                           "kestrova-cli", "the key file %1 cannot be used: %2. Check --identity.")
                           .arg(QDir::toNativeSeparators(keyFile), key.error()));

    // Called before any secret is read from the environment, the keyring or the terminal, so none
    // of them can end up in a core dump of this process.
    keepSecretsOutOfCoreDumps();
    UploadServer target;
    // A key reported as locked needs its passphrase. Otherwise, no --identity means the server
    // password is needed, and an unlocked key file needs neither secret.
    if (key->locked) {
        // The keyring entry is looked up by the key file's absolute path, as built above.
        const std::optional<QString> passphrase =
            secretFrom(kPassphraseVariable, KeyFileSecretKey(keyFile),
                       QCoreApplication::translate("kestrova-cli", "Passphrase for %1: ")
                           .arg(QDir::toNativeSeparators(keyFile)));
        if (!passphrase)
            return failure(
                err, QCoreApplication::translate("kestrova-cli",
                                                 "the key file %1 is locked with a passphrase. Set "
                                                 "the environment variable %2, or run the command "
                                                 "from a terminal to be asked for it.")
                         .arg(QDir::toNativeSeparators(keyFile), kPassphraseVariable));
        target.keyPassphrase = *passphrase;
    } else if (keyFile.isEmpty()) {
        // Looked up by server, port and user, so another account on the same server has its own
        // keyring entry.
        const std::optional<QString> password =
            secretFrom(kPasswordVariable,
                       ServerSecretKey(parser.value(server), *portNumber, parser.value(user)),
                       QCoreApplication::translate("kestrova-cli", "Password for %1 on %2: ")
                           .arg(parser.value(user), parser.value(server)));
        if (!password)
            return failure(
                err, QCoreApplication::translate("kestrova-cli",
                                                 "no password. Set the environment variable %1, or "
                                                 "run the command from a terminal to be asked for "
                                                 "it.")
                         .arg(kPasswordVariable));
        target.password = *password;
    }
    // Only the address is trimmed; the user name and the remote folder go to the worker exactly as
    // given.
    target.address = parser.value(server).trimmed();
    target.port = *portNumber;
    target.user = parser.value(user);
    target.remoteFolder = parser.value(remoteDir);
    target.certificateAuthorityFile = authority;
    target.connections = connections;
    target.keyFile = keyFile;
    target.hostKeyFingerprint = parser.value(hostKey);
    target.knownHostsFile = DataFolders::ofUser().dataFilePath(QStringLiteral(":known_hosts"));
    target.publishRecordFolder = DataFolders::ofUser().dataFilePath(QStringLiteral(":published"));
    // Fields in aggregate order: changed-only, delete, dry-run, one field left empty here, and
    // then the folder of the first page list.
    const UploadChoices choices{parser.isSet(changedOnly), parser.isSet(deleteGone),
                                parser.isSet(dryRun), std::nullopt, pageFolder};

    UploadWorker worker;
    // The file number of the last progress line printed. It starts at 0, so the first report
    // prints unless its own file number is 0.
    int fileShown = 0;
    // Set by the finished handler and returned after the event loop ends. It stays kSuccess unless
    // the upload is stopped or fails.
    int status = kSuccess;
    // An empty status line prints nothing, not even a blank line.
    QObject::connect(&worker, &UploadWorker::statusLine, [&out](const QString& line) {
        if (line.isEmpty())
            return;
        // A status line for the window's box may span lines; a terminal shows it on one.
        out << shownOnTerminal(QString(line).remove(QStringLiteral("\r\n"))) << '\n';
        out.flush();
    });
    // Each action is printed as the worker carries it out, in the same send/delete form that the
    // dry-run plan uses.
    QObject::connect(&worker, &UploadWorker::acted, [&out](const PublishAction& action) {
        out << actionLine(action) << '\n';
        out.flush();
    });
    // Only a dry run connects planned, so a real run shows its plan only through the acted lines
    // as they arrive.
    if (choices.dryRun)
        QObject::connect(&worker, &UploadWorker::planned,
                         [&out](const QList<PublishAction>& plan) { printPlan(out, plan); });
    QObject::connect(&worker, &UploadWorker::failed, [&err](const QString& report) {
        // A blank line separates the report from whatever is printed next.
        err << shownOnTerminal(report) << "\n\n";
        err.flush();
    });
    QObject::connect(
        &worker, &UploadWorker::progressed, [&out, &fileShown](const UploadProgress& progress) {
            // Progress is printed once per file; later reports for the same file number, with more
            // bytes sent, are dropped.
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
            printNotes(err, sent);
            // Outcomes are tested in this order: a stop wins over an error text, and the dry-run
            // and success summaries are reached only when there is neither.
            if (stopped) {
                out << partlyArrived(
                    QT_TRANSLATE_NOOP("kestrova-cli", "Stopped: %1 of %2 %3 (%4 of %5) arrived.\n"),
                    sent);
                // %n chooses the singular or plural through the translation, and the line is left
                // out when nothing was removed.
                if (sent.cutShortRemoved > 0)
                    out << QCoreApplication::translate(
                        "kestrova-cli",
                        "%n new file(s) cut short by the stop removed from the server "
                        "again; every live file holds its old or its whole new content.\n",
                        nullptr, sent.cutShortRemoved);
                status = kInterrupted;
            } else if (!error.isEmpty()) {
                out << partlyArrived(
                    QT_TRANSLATE_NOOP("kestrova-cli",
                                      "Sent %1 of %2 %3 (%4 of %5) before the upload stopped.\n"),
                    sent);
                // failure prints the message and returns kFailure (2), which becomes the exit
                // status.
                status =
                    failure(err, QCoreApplication::translate(
                                     "kestrova-cli", "the upload did not complete: see the error "
                                                     "report above, correct the cause and run "
                                                     "the command again."));
            } else if (choices.dryRun) {
                out << QCoreApplication::translate(
                    "kestrova-cli", "Dry run: nothing was sent, deleted or made on the "
                                    "server.\n");
            } else {
                out << QStringLiteral("Sent %1 %2, %3.\n")
                           .arg(sent.filesArrived)
                           .arg(QString::fromLatin1(filesWord(sent.filesArrived)),
                                sizeText(sent.bytesArrived));
                // The delete count is shown only when --delete was given.
                if (choices.deleteGone)
                    out << QStringLiteral("Deleted %1 %2.\n")
                               .arg(sent.filesDeleted)
                               .arg(QString::fromLatin1(filesWord(sent.filesDeleted)));
                out << QStringLiteral("Upload Over\n");
            }
            out.flush();
            // Ends the event loop that runUpload is waiting in. runUpload returns the captured
            // status, not the value exec gives back.
            QCoreApplication::exit(status);
        });

    // Ctrl+C asks the upload to stop; it ends within moments and says what arrived.
    const InterruptWatch interrupts([&worker] { worker.stop(); });
    worker.start(target, queue, choices);
    // The secrets in target are overwritten as soon as start returns; anything that needs them
    // later must already hold its own copy.
    forgetSecret(target.password);
    forgetSecret(target.keyPassphrase);
    // Runs until finished calls exit; every line printed after start comes from the handlers
    // above.
    QCoreApplication::exec();
    return status;
}

} // namespace kestrova::cli
