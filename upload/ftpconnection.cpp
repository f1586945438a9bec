#include "upload/ftpconnection.h"

#include "storage/atomicfile.h"
#include "upload/curlsupport.h"
#include "upload/ftp.h"
#include "upload/stopswitch.h"

#include <curl/curl.h>
#include <QCoreApplication>
#include <QFile>
#include <QUrl>
#include <sys/socket.h>
#include <thread>

namespace kestrova {

namespace {

// Whether a request that ended with `code` ended on the server's reply to its own command
// (success, or a refusal such as "550 Permission denied"), rather than somewhere in between.
bool EndsWithTheServersAnswer(CURLcode code) {
    switch (code) {
    case CURLE_OK:
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_QUOTE_ERROR:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
        return true;
    default:
        return false;
    }
}
// Bounds FTPClose when the server has stopped answering.
constexpr long kQuitSeconds = 2;
// Reads large enough to keep big uploads at the speed of the link, small enough that a block
// read from the file stays in the processor's cache while it is hashed and sent: half a
// megabyte took twice the system time of this.
constexpr long kUploadBufferBytes = 64 * 1024;

// How long to wait before each new try of a transfer refused for a passing reason.
constexpr std::array kPassingRefusalWaits{std::chrono::milliseconds(500),
                                          std::chrono::milliseconds(1000),
                                          std::chrono::milliseconds(2000)};

// A refusal of a transfer for a passing reason: a data connection that could not be made or was
// cut (425, 426, and 421 on a busy server), a file busy or a local error on the server (450, 451).
bool isPassingRefusal(int replyCode) {
    switch (replyCode) {
    case 421:
    case 425:
    case 426:
    case 450:
    case 451:
        return true;
    default:
        return false;
    }
}

// Waits `time`; true when a stop came meanwhile, which ends the wait at once.
bool stoppedWhileWaiting(StopSwitch* stop, std::chrono::milliseconds time) {
    if (stop)
        return stop->waitFor(time);
    std::this_thread::sleep_for(time);
    return false;
}

constexpr int kLocalFailure = FtpOutcome::kLocalFailure;
constexpr int kSizeMismatch = FtpOutcome::kSizeMismatch;

bool holdsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QChar(0));
}

FtpOutcome lineBreakRefused(const QString& name) {
    return {kLocalFailure,
            QCoreApplication::translate(
                "kestrova::Upload",
                "The name \"%1\" holds a line break, which an FTP server cannot "
                "take. Rename it and try again.")
                .arg(QString(name)
                         .replace(QLatin1Char('\r'), QLatin1Char(' '))
                         .replace(QLatin1Char('\n'), QLatin1Char(' '))),
            true};
}

} // namespace

struct FtpConnection::Request : TransferEnds {
    QByteArray url;
    QByteArray customCommand;    // a listing command in place of LIST
    QList<QByteArray> quote;     // after the login, before the transfer
    QList<QByteArray> postQuote; // after the transfer
    bool noBody = false;
    bool listOnly = false;
    FtpConnection* connection = nullptr;

    // Called once the control connection is ready, before any command of the request: a new
    // connection at that point has logged in afresh and stands in the login folder.
    static int beforeCommands(void* self, char*, char*, int, int) {
        auto* request = static_cast<Request*>(self);
        FtpConnection& connection = *request->connection;
        long newConnections = 0;
        curl_easy_getinfo(connection.m_easy, CURLINFO_NUM_CONNECTS, &newConnections);
        if (connection.m_awayFromLoginFolder && newConnections > 0) {
            connection.m_folderLost = true;
            return CURL_PREREQFUNC_ABORT;
        }
        return CURL_PREREQFUNC_OK;
    }

    static size_t header(char* data, size_t size, size_t count, void* self) {
        const size_t bytes = size * count;
        static_cast<FtpConnection*>(self)->m_replies.takeLine(
            QByteArrayView(data, static_cast<qsizetype>(bytes)));
        return bytes;
    }
};

FtpConnection::FtpConnection(Settings settings) : m_settings(std::move(settings)) {
    static_assert(std::tuple_size_v<decltype(m_errorText)> >= CURL_ERROR_SIZE);
    if (!CurlReady())
        return;
    m_baseUrl = ServerBaseUrl(m_settings.security == Security::ImplicitTls ? "ftps://" : "ftp://",
                              m_settings.host, m_settings.port);
    if (m_baseUrl.isEmpty())
        return;

    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, 1L); // one control connection
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const long timeout = m_settings.timeoutSeconds;
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorText.data());
    // libcurl copies the strings it is given.
    curl_easy_setopt(m_easy, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(m_easy, CURLOPT_PASSWORD, password.constData());
    // Bare paths in URLs and no CWD of libcurl's own: files land in the folder that our CWD
    // commands made current, and paths reach the server as given ("./name" stays "./name").
    curl_easy_setopt(m_easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(m_easy, CURLOPT_PATH_AS_IS, 1L);
    // libcurl's connect phase takes in the greeting and the login: a server that accepts and
    // then says nothing is given up on soon.
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, long(m_settings.greetingSeconds));
    curl_easy_setopt(m_easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(m_easy, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferBytes);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &Request::header);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_PREREQFUNCTION, &Request::beforeCommands);
    if (!m_settings.proxy.isEmpty()) {
        curl_easy_setopt(m_easy, CURLOPT_PROXY, m_settings.proxy.toUtf8().constData());
        curl_easy_setopt(m_easy, CURLOPT_HTTPPROXYTUNNEL, 1L);
    }
    if (m_settings.security != Security::Plain) {
        curl_easy_setopt(m_easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        // "AUTH TLS" first: some servers answer the older "AUTH SSL" with a refusal every time.
        curl_easy_setopt(m_easy, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        // Under TLS 1.3 libcurl here sometimes cuts uploads short while reporting success.
        curl_easy_setopt(m_easy, CURLOPT_SSLVERSION,
                         static_cast<long>(CURL_SSLVERSION_TLSv1_2) |
                             static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
        setCertificateAuthorityFile(m_settings.certificateAuthorityFile);
    }
}

FtpConnection::~FtpConnection() {
    // Said here rather than left to libcurl's cleanup, whose goodbye waits the full time limit
    // for a server that has stopped answering.
    quit();
    if (m_multi)
        curl_multi_cleanup(m_multi);
    if (m_easy)
        curl_easy_cleanup(m_easy);
}

void FtpConnection::setCertificateAuthorityFile(const QString& path) {
    m_settings.certificateAuthorityFile = path;
    // The named file adds to the system's authorities, which libcurl keeps reading from its
    // certificate folder.
    if (m_easy && !path.isEmpty())
        curl_easy_setopt(m_easy, CURLOPT_CAINFO, QFile::encodeName(path).constData());
}

QByteArray FtpConnection::urlOf(const QString& remotePath) const {
    // "%2F" keeps the leading slash of an absolute path in what libcurl sends.
    if (remotePath.startsWith(u'/'))
        return m_baseUrl + "/%2F" + QUrl::toPercentEncoding(remotePath.mid(1), "/");
    return m_baseUrl + '/' + QUrl::toPercentEncoding(remotePath, "/");
}

void FtpConnection::setStopSwitch(StopSwitch* stop) {
    m_stop = stop;
    if (m_easy && stop)
        WatchSockets(m_easy, *stop);
}

bool FtpConnection::stopRequested() const {
    return m_stop && m_stop->pulled();
}

QString FtpConnection::loginFolder() const {
    char* path = nullptr;
    if (!m_easy || curl_easy_getinfo(m_easy, CURLINFO_FTP_ENTRY_PATH, &path) != CURLE_OK || !path)
        return {};
    return QString::fromUtf8(path);
}

FtpOutcome FtpConnection::logIn() {
    // A folder address with no body and no command: libcurl only logs in (and asks PWD).
    Request request;
    request.url = m_baseUrl + '/';
    request.noBody = true;
    return run(request);
}

QString FtpConnection::lastReply() const {
    return m_replies.replies().isEmpty() ? QString() : m_replies.replies().constLast();
}

FtpOutcome FtpConnection::run(Request& request) {
    if (!m_easy)
        return {
            kLocalFailure,
            QCoreApplication::translate("kestrova::Upload", "The FTP connection cannot be set up."),
            true};
    if (m_folderLost)
        return outcomeOf(CURLE_ABORTED_BY_CALLBACK);
    if (stopRequested())
        return stoppedOutcome();
    m_replies.clear();
    m_errorText.fill('\0');
    request.connection = this;
    request.stop = m_stop;

    const StringList quote = toStringList(request.quote);
    const StringList postQuote = toStringList(request.postQuote);
    curl_easy_setopt(m_easy, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST,
                     request.customCommand.isEmpty() ? nullptr : request.customCommand.constData());
    curl_easy_setopt(m_easy, CURLOPT_QUOTE, quote.get());
    curl_easy_setopt(m_easy, CURLOPT_POSTQUOTE, postQuote.get());
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, request.noBody ? 1L : 0L);
    curl_easy_setopt(m_easy, CURLOPT_DIRLISTONLY, request.listOnly ? 1L : 0L);
    request.attachTo(m_easy);
    curl_easy_setopt(m_easy, CURLOPT_PREREQDATA, &request);
    curl_easy_setopt(m_easy, CURLOPT_FRESH_CONNECT, m_freshConnectionNext ? 1L : 0L);
    m_freshConnectionNext = false;

    const CurlRun ran = RunUntilDone(
        m_multi, m_easy, [this] { return stopRequested(); }, CurlWait::AsLibcurlAsks,
        [this](const CurlRun& ended) {
            if (!ended.stopped && leavesRepliesInDoubt(ended.code))
                shutDownControlConnection();
        });
    const auto result = static_cast<CURLcode>(ran.code);
    const bool stopped = ran.stopped;
    // Keep the handle from pointing at the request once it is gone.
    curl_easy_setopt(m_easy, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(m_easy, CURLOPT_POSTQUOTE, nullptr);
    curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, nullptr);

    // A request ended half way leaves the connection in no known state: libcurl closes it. One
    // that fails once a stop is asked for failed for the stop (its sockets were shut down).
    if (stopped || (stopRequested() && result != CURLE_OK)) {
        m_connected = false;
        return stoppedOutcome();
    }
    if (request.readFailed)
        return request.readFailure();
    const FtpOutcome outcome = outcomeOf(result);
    m_connected = outcome.succeeded() || outcome.code == FTP::kServerErrorReply;
    return outcome;
}

bool FtpConnection::leavesRepliesInDoubt(int curlCode) const {
    // Where the server answered the command itself, each reply still belongs to its command.
    return !EndsWithTheServersAnswer(static_cast<CURLcode>(curlCode)) || m_replies.replyOpen();
}

void FtpConnection::shutDownControlConnection() {
    // A failed data connection can leave a reply on its way that libcurl would take for the
    // answer to its next command (ProFTPD over TLS refuses a STOR while libcurl sets up the data
    // connection). The next request logs in on a new connection, which pushes this one out of
    // libcurl's cache of one; shut down first, it goes without waiting for a goodbye.
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(m_easy, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
        socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);
    m_freshConnectionNext = true;
}

FtpOutcome FtpConnection::stoppedOutcome() {
    return {FtpOutcome::kStopped, QStringLiteral("Stopped.")};
}

FtpOutcome FtpConnection::outcomeOf(int curlCode) const {
    const auto code = static_cast<CURLcode>(curlCode);
    const QString lastReply =
        m_replies.replies().isEmpty() ? QString() : m_replies.replies().constLast();
    // A reply that never ended cannot be taken for a success, whatever libcurl made of it.
    if (m_replies.replyOpen())
        return {FTP::kServerErrorReply,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "The server's last reply never ended, so the command cannot be "
                    "taken as done. Try again; if it happens again, ask the server's "
                    "administrator.")};
    if (EndsWithTheServersAnswer(code)) {
        // The server answered the command itself with an error reply.
        if (m_replies.lastCode() >= 400)
            return {FTP::kServerErrorReply, lastReply};
        if (code == CURLE_OK)
            return {};
    }

    const QString detail = CurlFailureDetail(code, m_errorText.data());
    if (const QString unreached = UnreachedServerMessage(code, detail); !unreached.isEmpty())
        return {curlCode, unreached};
    switch (code) {
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
        // An error reply where libcurl expected another: the server refused the command before
        // the data connection was made, and its reason is the one to show.
        if (m_replies.lastCode() >= 400)
            return {FTP::kServerErrorReply, lastReply};
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        if (m_folderLost)
            return {curlCode,
                    QCoreApplication::translate("kestrova::Upload",
                                                "The connection to the server was lost, so the "
                                                "server's current folder is no longer known. Start "
                                                "the upload again.")};
        break;
    case CURLE_LOGIN_DENIED:
        return {curlCode,
                QCoreApplication::translate("kestrova::Upload",
                                            "The server refused the login (%1). Check the user "
                                            "name and password.")
                    .arg(lastReply.isEmpty() ? detail : lastReply)};
    case CURLE_OPERATION_TIMEDOUT:
        if (!m_connected)
            return {curlCode,
                    QCoreApplication::translate("kestrova::Upload",
                                                "The server %1 does not answer. Check the server "
                                                "name and port, or try again later.")
                        .arg(m_settings.host)};
        return {curlCode,
                QCoreApplication::translate("kestrova::Upload",
                                            "The server stopped answering: %1. Try again later.")
                    .arg(detail)};
    case CURLE_PEER_FAILED_VERIFICATION:
        return {curlCode, UntrustedCertificateMessage(detail)};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        return {curlCode,
                QCoreApplication::translate("kestrova::Upload",
                                            "A secure connection to the server failed: %1. Check "
                                            "that the server offers FTP over TLS this way.")
                    .arg(detail)};
    default:
        break;
    }
    return {curlCode, TransferFailedMessage(detail)};
}

FtpOutcome FtpConnection::command(const QByteArray& line) {
    if (holdsLineBreak(QString::fromUtf8(line)))
        return lineBreakRefused(QString::fromUtf8(line));
    Request request;
    request.url = m_baseUrl + '/';
    request.noBody = true;
    // "*": a refused command must not make libcurl drop the connection and, with it, the
    // server's current folder.
    request.quote = {'*' + line};
    const FtpOutcome outcome = run(request);
    if (outcome.succeeded() && line.startsWith("CWD ") && !m_absolutePathsOnly)
        m_awayFromLoginFolder = true;
    return outcome;
}

FtpOutcome FtpConnection::sizeOf(const QString& remotePath, qint64& bytes) {
    bytes = -1;
    if (holdsLineBreak(remotePath))
        return lineBreakRefused(remotePath);
    Request request;
    request.url = m_baseUrl + '/';
    request.noBody = true;
    // Some servers (ProFTPD) answer SIZE in binary mode only, and a listing leaves ASCII mode.
    request.quote = {"*TYPE I", "*SIZE " + remotePath.toUtf8()};
    const FtpOutcome outcome = run(request);
    if (outcome.succeeded() && lastReply().startsWith(QLatin1String("213 ")))
        bytes = lastReply().mid(4).trimmed().toLongLong();
    return outcome;
}

FtpOutcome FtpConnection::store(const QString& localPath, const QString& remotePath,
                                const ProgressSink& progress, bool checkSize) {
    if (holdsLineBreak(remotePath))
        return lineBreakRefused(remotePath);
    QFile source(localPath);
    Request request;
    if (const FtpOutcome opened = request.sendFrom(source, progress); !opened.succeeded())
        return opened;
    request.url = urlOf(remotePath);
    if (checkSize)
        request.postQuote = {"*SIZE " + remotePath.toUtf8()};
    if (m_hashSentFiles)
        request.hashWhatIsSent();
    FtpOutcome outcome = run(request);
    // A transfer refused for a passing reason goes again, a little later each time, before the
    // file fails: the same server usually takes it a moment later.
    for (const std::chrono::milliseconds wait : kPassingRefusalWaits) {
        if (outcome.succeeded() || outcome.stopped() || outcome.localFailure ||
            !isPassingRefusal(m_replies.lastCode()) || !request.rewind())
            break;
        if (stoppedWhileWaiting(m_stop, wait))
            return stoppedOutcome();
        outcome = run(request);
    }
    outcome.sentSha256 = request.sentSha256();
    if (!checkSize)
        return outcome;

    // A transfer can end early while both sides report success (a server that ran out of room,
    // TLS cut short): trust only the size that the server reports for the stored file. A server
    // that has no SIZE command leaves its word on the transfer as the only one there is.
    const QStringList& replies = m_replies.replies();
    const QString sizeReply = replies.isEmpty() ? QString() : replies.constLast();
    // The transfer's own last reply: 226 (or 250) once the server holds the whole file.
    const QString transferReply = replies.size() >= 2 ? replies[replies.size() - 2] : QString();
    const bool arrived = transferReply.startsWith(QLatin1String("226")) ||
                         transferReply.startsWith(QLatin1String("250"));
    if (arrived && (sizeReply.startsWith(QLatin1String("500")) ||
                    sizeReply.startsWith(QLatin1String("502")))) {
        FtpOutcome unproven;
        unproven.sizeUnproven = true;
        unproven.sentSha256 = outcome.sentSha256;
        return unproven;
    }
    if (!outcome.succeeded())
        return outcome;
    bool isNumber = false;
    const qint64 stored = sizeReply.startsWith(QLatin1String("213 "))
                              ? sizeReply.mid(4).trimmed().toLongLong(&isNumber)
                              : -1;
    if (!isNumber)
        return {kSizeMismatch,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "The server did not confirm the size of the stored file %1 (%2), "
                    "so the upload cannot be trusted. Upload the file again.")
                    .arg(remotePath, sizeReply)};
    if (stored != request.bytesRead)
        return {kSizeMismatch,
                QCoreApplication::translate("kestrova::Upload",
                                            "The server kept only %1 of the %2 bytes of %3. "
                                            "Upload the file again.")
                    .arg(stored)
                    .arg(request.bytesRead)
                    .arg(remotePath)};
    return outcome;
}

FtpOutcome FtpConnection::retrieve(const QString& remotePath, const QString& localPath) {
    if (holdsLineBreak(remotePath))
        return lineBreakRefused(remotePath);
    // A read-only local file is replaced as well.
    if (QFile::exists(localPath))
        QFile::setPermissions(localPath, QFile::permissions(localPath) | QFile::WriteOwner);
    AtomicFile target(localPath);
    if (!target.open())
        return {kLocalFailure,
                QCoreApplication::translate("kestrova::Upload", "Cannot write the file %1: %2.")
                    .arg(localPath, target.errorString()),
                true};
    Request request;
    request.url = urlOf(remotePath);
    request.sink = [&target](const char* data, qint64 size) {
        return target.write(QByteArrayView(data, size));
    };
    const FtpOutcome outcome = run(request);
    if (!outcome.succeeded())
        return outcome; // the old file stays; the part that came is removed with `target`
    if (!target.commit())
        return {kLocalFailure,
                QCoreApplication::translate("kestrova::Upload", "Cannot write the file %1: %2.")
                    .arg(localPath, target.errorString()),
                true};
    return outcome;
}

FtpOutcome FtpConnection::listNames(QByteArray& listing) {
    Request request;
    request.url = m_baseUrl + '/';
    request.listOnly = true;
    request.sink = [&listing](const char* data, qint64 size) {
        listing.append(data, size);
        return true;
    };
    return run(request);
}

FtpOutcome FtpConnection::listFolder(const QString& folder, QByteArray& listing, Detail detail) {
    // STAT lists over the control connection, one round trip where a data connection takes
    // three, but its stamps are whole minutes and some servers leave dot-files out of it: it
    // serves where names and sizes are enough, or where there is no MLSD (vsftpd). MLSD shows
    // every name, tells links from folders and stamps files to the second. LIST comes last.
    if (detail == Detail::NamesAndSizes)
        if (const std::optional<FtpOutcome> stated = statListing(folder, listing))
            return *stated;
    if (!m_noMachineListing) {
        const FtpOutcome outcome = listOverData("MLSD", folder, listing);
        // "500 Unknown command" or "502 Not implemented": this server has no MLSD.
        if (outcome.code == FTP::kServerErrorReply &&
            (m_replies.lastCode() == 500 || m_replies.lastCode() == 502))
            m_noMachineListing = true;
        else if (outcome.code != FTP::kServerErrorReply)
            return outcome.succeeded() && detail == Detail::StampsAndLinks
                       ? withLinksShown(folder, listing)
                       : outcome;
    }
    if (detail != Detail::NamesAndSizes)
        if (const std::optional<FtpOutcome> stated = statListing(folder, listing))
            return *stated;
    return listOverData("LIST", folder, listing);
}

std::optional<FtpOutcome> FtpConnection::statListing(const QString& folder, QByteArray& listing) {
    // Only a listing reply (212 or 213) counts; anything else goes the long way.
    if (m_noStatListing || holdsLineBreak(folder))
        return std::nullopt;
    const FtpOutcome outcome = command("STAT " + folder.toUtf8());
    const QString reply = lastReply();
    if (outcome.succeeded() &&
        (reply.startsWith(QLatin1String("212")) || reply.startsWith(QLatin1String("213")))) {
        QStringList lines = reply.split(QStringLiteral("\r\n"));
        lines = lines.mid(1, lines.size() - 2); // the lines between the first and the last
        listing.clear();
        for (const QString& line : std::as_const(lines))
            listing += line.trimmed().toUtf8() + '\n';
        return outcome;
    }
    if (outcome.stopped())
        return outcome;
    if (reply.startsWith(QLatin1String("500")) || reply.startsWith(QLatin1String("502")) ||
        reply.startsWith(QLatin1String("211")))
        m_noStatListing = true;
    return std::nullopt;
}

FtpOutcome FtpConnection::withLinksShown(const QString& folder, QByteArray& listing) {
    // A server that gives no Unix facts may describe a linked folder by what it leads to
    // (pyftpdlib): its LIST shows the link, and a link must never be taken for a folder of the
    // remote tree. Its link lines go after the machine listing's, and the reader lets a link
    // win.
    if (!listing.contains("type=dir") || listing.toLower().contains("unix.mode="))
        return {};
    QByteArray plain;
    std::optional<FtpOutcome> outcome = statListing(folder, plain);
    if (!outcome)
        outcome = listOverData("LIST", folder, plain);
    for (const QByteArray& line : plain.split('\n'))
        if (line.startsWith('l'))
            listing += line + '\n';
    return *outcome;
}

FtpOutcome FtpConnection::listOverData(const QByteArray& command, const QString& folder,
                                       QByteArray& listing) {
    Request request;
    request.url = urlOf(folder.endsWith(u'/') ? folder : folder + u'/');
    request.customCommand = command;
    request.gatherListing(listing);
    const FtpOutcome outcome = run(request);
    if (request.listingTooLong && !outcome.stopped())
        return ListingTooLong(folder);
    return outcome;
}

bool FtpConnection::refusedAsExtra(const FtpOutcome& outcome) const {
    return !outcome.succeeded() && !outcome.stopped() &&
           (lastReply().startsWith(QLatin1String("421")) || lastReply().isEmpty() ||
            outcome.code != FTP::kServerErrorReply);
}

FtpOutcome FtpConnection::rename(const QString& from, const QString& to) {
    const FtpOutcome outcome = command("RNFR " + from.toUtf8());
    return outcome.succeeded() ? command("RNTO " + to.toUtf8()) : outcome;
}

std::optional<qint64> FtpConnection::storedSize(const QString& path) {
    qint64 stored = -1;
    const FtpOutcome size = sizeOf(path, stored);
    if (!size.stopped() && lastReply().startsWith(QLatin1String("50")))
        return std::nullopt; // a server without SIZE
    return stored;
}

QString FtpConnection::fineStamp(const QString& path) {
    if (holdsLineBreak(path) || !command("MDTM " + path.toUtf8()).succeeded() ||
        !lastReply().startsWith(QLatin1String("213 ")))
        return {};
    return lastReply().mid(4).trimmed();
}

void FtpConnection::quit() {
    if (!m_connected || m_folderLost || !m_easy)
        return;
    curl_easy_setopt(m_easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, kQuitSeconds);
    curl_easy_setopt(m_easy, CURLOPT_TIMEOUT, kQuitSeconds);
    // Closing the connection after this request makes libcurl send QUIT.
    curl_easy_setopt(m_easy, CURLOPT_FORBID_REUSE, 1L);
    Request request;
    request.url = m_baseUrl + '/';
    request.noBody = true;
    run(request);
    m_connected = false;
    curl_easy_setopt(m_easy, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>(m_settings.timeoutSeconds));
    curl_easy_setopt(m_easy, CURLOPT_TIMEOUT, 0L);
    curl_easy_setopt(m_easy, CURLOPT_FORBID_REUSE, 0L);
}

} // namespace kestrova
