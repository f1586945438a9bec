#include "upload/ftpconnection.h"

#include "storage/atomicfile.h"
#include "upload/ftp.h"

#include <curl/curl.h>
#include <memory>
#include <QFile>
#include <QUrl>
#include <sys/socket.h>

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

// Short enough that waiting never stalls a transfer, long enough not to burn a core.
constexpr int kPollMilliseconds = 5;
// Bounds FTPClose when the server has stopped answering.
constexpr long kQuitSeconds = 2;
// Large reads keep big uploads at the speed of the link.
constexpr long kUploadBufferBytes = 512 * 1024;

// The codes of our own for failures that are not libcurl's.
constexpr int kLocalFailure = -1;
constexpr int kSizeMismatch = -2;
constexpr int kStopped = -3;

struct StringListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using StringList = std::unique_ptr<curl_slist, StringListDeleter>;

StringList toStringList(const QList<QByteArray>& lines) {
    curl_slist* list = nullptr;
    for (const QByteArray& line : lines)
        list = curl_slist_append(list, line.constData());
    return StringList(list);
}

bool holdsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QChar(0));
}

FtpOutcome lineBreakRefused(const QString& name) {
    return {kLocalFailure,
            QStringLiteral("The name \"%1\" holds a line break, which an FTP server cannot "
                           "take. Rename it and try again.")
                .arg(QString(name)
                         .replace(QLatin1Char('\r'), QLatin1Char(' '))
                         .replace(QLatin1Char('\n'), QLatin1Char(' '))),
            true};
}

} // namespace

bool FtpOutcome::stopped() const {
    return code == kStopped;
}

bool FtpOutcome::loginRefused() const {
    return code == CURLE_LOGIN_DENIED;
}

struct FtpConnection::Request {
    QByteArray url;
    QByteArray customCommand;    // a listing command in place of LIST
    QList<QByteArray> quote;     // after the login, before the transfer
    QList<QByteArray> postQuote; // after the transfer
    bool noBody = false;
    bool listOnly = false;
    QFile* source = nullptr;
    qint64 sourceSize = 0;
    qint64 bytesRead = 0;
    bool readFailed = false;
    std::function<bool(const char* data, qint64 size)> sink;
    const ProgressSink* progress = nullptr;
    FtpConnection* connection = nullptr;

    static size_t read(char* buffer, size_t size, size_t count, void* self) {
        auto* request = static_cast<Request*>(self);
        const qint64 got = request->source->read(buffer, static_cast<qint64>(size * count));
        if (got < 0) {
            request->readFailed = true;
            return CURL_READFUNC_ABORT;
        }
        request->bytesRead += got;
        return static_cast<size_t>(got);
    }

    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* request = static_cast<Request*>(self);
        const size_t bytes = size * count;
        if (request->sink && !request->sink(data, static_cast<qint64>(bytes)))
            return 0;
        return bytes;
    }

    static int progressed(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
        auto* request = static_cast<Request*>(self);
        if (request->connection->stopRequested())
            return 1; // ends the transfer at once
        if (request->progress && *request->progress && request->source)
            (*request->progress)(sent, request->sourceSize);
        return 0;
    }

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
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady)
        return;

    // The address is checked by libcurl's own parser; it must be a host and nothing more.
    const char* scheme = m_settings.security == Security::ImplicitTls ? "ftps://" : "ftp://";
    CURLU* url = curl_url();
    const QByteArray typed = scheme + m_settings.host.trimmed().toUtf8() + '/';
    char* parsedHost = nullptr;
    if (!m_settings.host.trimmed().isEmpty() && !m_settings.host.contains(QLatin1Char('/')) &&
        !m_settings.host.contains(QLatin1Char('@')) &&
        curl_url_set(url, CURLUPART_URL, typed.constData(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &parsedHost, 0) == CURLUE_OK) {
        char* port = nullptr;
        m_baseUrl = scheme + QByteArray(parsedHost);
        if (m_settings.port != 0)
            m_baseUrl += ':' + QByteArray::number(m_settings.port);
        else if (curl_url_get(url, CURLUPART_PORT, &port, 0) == CURLUE_OK)
            m_baseUrl += ':' + QByteArray(port);
        curl_free(port);
    }
    curl_free(parsedHost);
    curl_url_cleanup(url);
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
    curl_easy_setopt(m_easy, CURLOPT_READFUNCTION, &Request::read);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Request::write);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFOFUNCTION, &Request::progressed);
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

bool FtpConnection::stopRequested() const {
    return m_stop && m_stop->load();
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
        return {kLocalFailure, QStringLiteral("The FTP connection cannot be set up."), true};
    if (m_folderLost)
        return outcomeOf(CURLE_ABORTED_BY_CALLBACK);
    if (stopRequested())
        return stoppedOutcome();
    m_replies.clear();
    m_errorText.fill('\0');
    request.connection = this;

    const StringList quote = toStringList(request.quote);
    const StringList postQuote = toStringList(request.postQuote);
    const bool upload = request.source != nullptr;
    curl_easy_setopt(m_easy, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST,
                     request.customCommand.isEmpty() ? nullptr : request.customCommand.constData());
    curl_easy_setopt(m_easy, CURLOPT_QUOTE, quote.get());
    curl_easy_setopt(m_easy, CURLOPT_POSTQUOTE, postQuote.get());
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, request.noBody ? 1L : 0L);
    curl_easy_setopt(m_easy, CURLOPT_DIRLISTONLY, request.listOnly ? 1L : 0L);
    curl_easy_setopt(m_easy, CURLOPT_UPLOAD, upload ? 1L : 0L);
    curl_easy_setopt(m_easy, CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(upload ? request.sourceSize : -1));
    curl_easy_setopt(m_easy, CURLOPT_READDATA, &request);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFODATA, &request);
    curl_easy_setopt(m_easy, CURLOPT_PREREQDATA, &request);
    curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, request.progress ? 0L : 1L);
    curl_easy_setopt(m_easy, CURLOPT_FRESH_CONNECT, m_freshConnectionNext ? 1L : 0L);
    m_freshConnectionNext = false;

    CURLcode result = CURLE_FAILED_INIT;
    bool stopped = false;
    if (curl_multi_add_handle(m_multi, m_easy) == CURLM_OK) {
        int running = 1;
        while (running) {
            if (curl_multi_perform(m_multi, &running) != CURLM_OK)
                break;
            if (!running)
                break;
            if (stopRequested()) {
                stopped = true;
                break;
            }
            curl_multi_poll(m_multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy)
                result = message->data.result;
        }
        if (!stopped && leavesRepliesInDoubt(result))
            shutDownControlConnection();
        curl_multi_remove_handle(m_multi, m_easy);
    }
    // Keep the handle from pointing at the request once it is gone.
    curl_easy_setopt(m_easy, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(m_easy, CURLOPT_POSTQUOTE, nullptr);
    curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, nullptr);

    // A request ended half way leaves the connection in no known state: libcurl closes it.
    if (stopped || (stopRequested() && result == CURLE_ABORTED_BY_CALLBACK)) {
        m_connected = false;
        return stoppedOutcome();
    }
    if (request.readFailed)
        return {kLocalFailure,
                QStringLiteral("Cannot read the file %1: %2.")
                    .arg(request.source->fileName(), request.source->errorString()),
                true};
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
    return {kStopped, QStringLiteral("Stopped.")};
}

FtpOutcome FtpConnection::outcomeOf(int curlCode) const {
    const auto code = static_cast<CURLcode>(curlCode);
    const QString lastReply =
        m_replies.replies().isEmpty() ? QString() : m_replies.replies().constLast();
    // A reply that never ended cannot be taken for a success, whatever libcurl made of it.
    if (m_replies.replyOpen())
        return {FTP::kServerErrorReply,
                QStringLiteral("The server's last reply never ended, so the command cannot be "
                               "taken as done. Try again; if it happens again, ask the server's "
                               "administrator.")};
    if (EndsWithTheServersAnswer(code)) {
        // The server answered the command itself with an error reply.
        if (m_replies.lastCode() >= 400)
            return {FTP::kServerErrorReply, lastReply};
        if (code == CURLE_OK)
            return {};
    }

    // libcurl's text can quote the server, whose control characters are shown, not obeyed.
    QString detail = WithControlsEscaped(QString::fromUtf8(m_errorText.data()).trimmed());
    if (detail.isEmpty())
        detail = QString::fromUtf8(curl_easy_strerror(code));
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
            return {curlCode, QStringLiteral("The connection to the server was lost, so the "
                                             "server's current folder is no longer known. Start "
                                             "the upload again.")};
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return {curlCode,
                QStringLiteral("Cannot find the server: %1. Check the server name.").arg(detail)};
    case CURLE_COULDNT_CONNECT:
        return {curlCode, QStringLiteral("Cannot connect to the server: %1. Check the server "
                                         "name and port, and that the server is running.")
                              .arg(detail)};
    case CURLE_LOGIN_DENIED:
        return {curlCode, QStringLiteral("The server refused the login (%1). Check the user "
                                         "name and password.")
                              .arg(lastReply.isEmpty() ? detail : lastReply)};
    case CURLE_OPERATION_TIMEDOUT:
        if (!m_connected)
            return {curlCode, QStringLiteral("The server %1 does not answer. Check the server "
                                             "name and port, or try again later.")
                                  .arg(m_settings.host)};
        return {curlCode,
                QStringLiteral("The server stopped answering: %1. Try again later.").arg(detail)};
    case CURLE_PEER_FAILED_VERIFICATION:
        return {curlCode,
                QStringLiteral("The server's certificate is not trusted: %1. Check the server "
                               "address, or name the certificate authority that signed the "
                               "server's certificate.")
                    .arg(detail)};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        return {curlCode, QStringLiteral("A secure connection to the server failed: %1. Check "
                                         "that the server offers FTP over TLS this way.")
                              .arg(detail)};
    default:
        break;
    }
    return {curlCode, QStringLiteral("The transfer failed: %1. Check the connection to the "
                                     "server and try again.")
                          .arg(detail)};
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
    // libcurl reads large blocks: a buffer of QFile's own would only copy them once more.
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {kLocalFailure,
                QStringLiteral("Cannot read the file %1: %2.").arg(localPath, source.errorString()),
                true};
    Request request;
    request.url = urlOf(remotePath);
    request.source = &source;
    request.sourceSize = source.size();
    request.progress = &progress;
    if (checkSize)
        request.postQuote = {"*SIZE " + remotePath.toUtf8()};
    const FtpOutcome outcome = run(request);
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
    if (arrived &&
        (sizeReply.startsWith(QLatin1String("500")) || sizeReply.startsWith(QLatin1String("502"))))
        return {};
    if (!outcome.succeeded())
        return outcome;
    bool isNumber = false;
    const qint64 stored = sizeReply.startsWith(QLatin1String("213 "))
                              ? sizeReply.mid(4).trimmed().toLongLong(&isNumber)
                              : -1;
    if (!isNumber)
        return {kSizeMismatch,
                QStringLiteral("The server did not confirm the size of the stored file %1 (%2), "
                               "so the upload cannot be trusted. Upload the file again.")
                    .arg(remotePath, sizeReply)};
    if (stored != request.bytesRead)
        return {kSizeMismatch, QStringLiteral("The server kept only %1 of the %2 bytes of %3. "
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
        return {
            kLocalFailure,
            QStringLiteral("Cannot write the file %1: %2.").arg(localPath, target.errorString()),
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
        return {
            kLocalFailure,
            QStringLiteral("Cannot write the file %1: %2.").arg(localPath, target.errorString()),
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

FtpOutcome FtpConnection::listFolder(const QString& folder, QByteArray& listing) {
    // STAT lists a folder over the control connection, one round trip where a data connection
    // takes three; only a listing reply (212 or 213) counts, anything else goes the long way.
    if (!m_noStatListing && !holdsLineBreak(folder)) {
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
    }
    const QString path = folder.endsWith(u'/') ? folder : folder + u'/';
    for (const QByteArray& command : {QByteArrayLiteral("MLSD"), QByteArrayLiteral("LIST")}) {
        if (command == "MLSD" && m_noMachineListing)
            continue;
        Request request;
        request.url = urlOf(path);
        request.customCommand = command;
        listing.clear();
        request.sink = [&listing](const char* data, qint64 size) {
            listing.append(data, size);
            return true;
        };
        const FtpOutcome outcome = run(request);
        // "500 Unknown command" or "502 Not implemented": this server lists only with LIST.
        if (command == "MLSD" && outcome.code == FTP::kServerErrorReply &&
            (m_replies.lastCode() == 500 || m_replies.lastCode() == 502)) {
            m_noMachineListing = true;
            continue;
        }
        return outcome;
    }
    return {kLocalFailure, QStringLiteral("The folder %1 could not be listed.").arg(folder)};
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
