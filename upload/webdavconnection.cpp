/*
 * Carries out the remote-connection operations over WebDAV with libcurl. Each operation builds a
 * Request naming a URL, method, headers and body source, and run() drives it on the one easy
 * handle through the multi handle, so a pulled stop switch ends it even mid-transfer. The header
 * callback keeps the last HTTP status line, run() leaves the numeric status in m_status, and
 * outcomeOf() turns both into an FtpOutcome with a message. Folder checks, listings and stamps go
 * through propfind(), which parses a 207 multistatus answer and matches its entries against
 * serverPath(). Callers such as logIn() and remove() read m_status right after run(), so no other
 * request may come between.
 */
#include "upload/webdavconnection.h"

#include "upload/curlsupport.h"
#include "upload/davmultistatus.h"
#include "upload/ftp.h"
#include "upload/ftpreply.h"
#include "upload/stopswitch.h"

#include <cstdio>
#include <curl/curl.h>
#include <QCoreApplication>
#include <QFile>
#include <QUrl>
#include <thread>

namespace kestrova {

namespace {

// As the FTP connections: blocks that stay in the processor's cache while hashed and sent.
constexpr long kUploadBufferBytes = 64 * 1024;

// The properties a listing needs, and no others: some servers work out the rest at a cost.
constexpr char kPropfindBody[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:getcontentlength/>"
    "<D:getlastmodified/><D:getetag/></D:prop></D:propfind>\n";

// The answer to a PROPFIND that lists.
constexpr long kMultiStatus = 207;
// Statuses after which remove() asks again, as the delete may still succeed a moment later.
constexpr long kNotFound = 404;
constexpr long kLocked = 423;
constexpr std::array kLandingWaits{std::chrono::milliseconds(200), std::chrono::milliseconds(500),
                                   std::chrono::milliseconds(1000)};

// The outcome given when the stop switch ends a request or is pulled before one starts, so callers
// see the kStopped code whatever libcurl reported.
FtpOutcome stoppedOutcome() {
    return {FtpOutcome::kStopped, QStringLiteral("Stopped.")};
}

// Any 2xx answer counts as done, so 201, 204 and 207 all pass.
bool isSuccess(long status) {
    return status >= 200 && status < 300;
}

} // namespace

std::optional<WebDavAddress> WebDavAddressOf(const QString& address) {
    static const struct {
        QLatin1String prefix;
        bool secure;
    } kSchemes[] = {{QLatin1String("davs://"), true},    {QLatin1String("webdavs://"), true},
                    {QLatin1String("https://"), true},   {QLatin1String("dav://"), false},
                    {QLatin1String("webdav://"), false}, {QLatin1String("http://"), false}};
    const QString typed = address.trimmed();
    for (const auto& scheme : kSchemes) {
        if (!typed.startsWith(scheme.prefix, Qt::CaseInsensitive))
            continue;
        const QString rest = typed.mid(scheme.prefix.size());
        WebDavAddress found{rest.section(u'/', 0, 0), {}, scheme.secure};
        // Decoding comes before the split, so an encoded slash in the folder becomes a level of
        // its own.
        const QString typedFolder = QUrl::fromPercentEncoding(rest.mid(found.host.size()).toUtf8());
        for (const QString& level : typedFolder.split(u'/', Qt::SkipEmptyParts))
            found.folder += u'/' + level;
        return found;
    }
    return std::nullopt;
}

// One request's settings, on top of TransferEnds, which supplies the body source, listing buffer,
// byte count and read-failure state used below. run() attaches it to the shared easy handle and
// clears the handle's pointers into it afterwards, so a Request needs to live only through run().
struct WebDavConnection::Request : TransferEnds {
    QByteArray url;
    QByteArray method; // in place of GET, or of PUT when there is a source
    QList<QByteArray> headers;
    bool propfind = false;
    bool noBody = false; // HEAD

    // libcurl sends a file again after an answer that asks for the login once more.
    static int seek(void* self, curl_off_t offset, int origin) {
        // Only a rewind to the start is honoured, which is all a resend needs; any other offset or
        // origin makes libcurl give up resending.
        auto* request = static_cast<Request*>(self);
        return origin == SEEK_SET && offset == 0 && request->rewind() ? CURL_SEEKFUNC_OK
                                                                      : CURL_SEEKFUNC_CANTSEEK;
    }

    // Keeps the status line of the last answer (after "100 Continue" and a login asked for).
    static size_t header(char* data, size_t size, size_t count, void* self) {
        // The callback's data is the connection, not the request, so the line lands in
        // m_statusLine with control characters escaped before it reaches any message.
        const size_t bytes = size * count;
        const QByteArray line = QByteArray(data, qsizetype(bytes)).trimmed();
        // Each status line replaces the one before, so after "100 Continue", then 401, then 201,
        // the 201 line is what stays.
        if (line.startsWith("HTTP/"))
            static_cast<WebDavConnection*>(self)->m_statusLine =
                WithControlsEscaped(QString::fromUtf8(line));
        // Returning less than the bytes given would make libcurl abort the transfer.
        return bytes;
    }
};

// When libcurl is not ready or no origin can be made, m_easy stays null and run() answers every
// request with the local setup failure.
WebDavConnection::WebDavConnection(Settings settings) : m_settings(std::move(settings)) {
    // libcurl writes up to CURL_ERROR_SIZE bytes into the error buffer, so the array must be at
    // least that long.
    static_assert(std::tuple_size_v<decltype(m_errorText)> >= CURL_ERROR_SIZE);
    if (!CurlReady())
        return;
    m_origin = ServerBaseUrl(m_settings.address.secure ? "https://" : "http://",
                             m_settings.address.host, m_settings.port);
    if (m_origin.isEmpty())
        return;

    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
    // At most one cached connection: it is reused from request to request, and quit() closes it by
    // replacing the multi handle.
    curl_multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, 1L);
    const long timeout = m_settings.timeoutSeconds;
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, as these requests run off the main
    // thread.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    // Cleared before each request in run() and read by outcomeOf().
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorText.data());
    curl_easy_setopt(m_easy, CURLOPT_USERAGENT, "Kestrova");
    // The address is taken as typed: a redirect is reported, never followed with the password.
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 0L);
    // HTTP/1.1, as WebDAV clients speak it: rclone's HTTP/2 resets a stream whose answer comes
    // before the request's body is read.
    curl_easy_setopt(m_easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    if (!m_settings.user.isEmpty()) {
        // libcurl copies the strings it is given, and takes the safer of the two the server
        // offers.
        curl_easy_setopt(m_easy, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        curl_easy_setopt(m_easy, CURLOPT_USERNAME, m_settings.user.toUtf8().constData());
        curl_easy_setopt(m_easy, CURLOPT_PASSWORD, m_settings.password.toUtf8().constData());
    }
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, long(m_settings.greetingSeconds));
    // After connecting, a transfer is given up only once it moves less than one byte a second for
    // timeoutSeconds, so a large file may take as long as it needs while a silent server ends in a
    // timeout.
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(m_easy, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferBytes);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &Request::header);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    // The seek callback is set once; its data, the current Request, is set and cleared by run().
    curl_easy_setopt(m_easy, CURLOPT_SEEKFUNCTION, &Request::seek);
    // The named file adds to the system's authorities, as for FTP over TLS.
    if (!m_settings.certificateAuthorityFile.isEmpty())
        curl_easy_setopt(m_easy, CURLOPT_CAINFO,
                         QFile::encodeName(m_settings.certificateAuthorityFile).constData());
}

WebDavConnection::~WebDavConnection() {
    if (m_multi)
        curl_multi_cleanup(m_multi);
    if (m_easy)
        curl_easy_cleanup(m_easy);
}

void WebDavConnection::setStopSwitch(StopSwitch* stop) {
    m_stop = stop;
    if (m_easy && stop)
        WatchSockets(m_easy, *stop);
}

bool WebDavConnection::stopRequested() const {
    return m_stop && m_stop->pulled();
}

// Joins the address's folder and the path level by level, dropping empty levels, so "a//b", "/a/b"
// and "a/b/" give the same result. With folder "/dav": ("x/y", false) gives "/dav/x/y", ("x",
// true) gives "/dav/x/"; with an empty folder, "/" gives "/", as an empty join always gets a
// slash.
QString WebDavConnection::serverPath(const QString& path, bool folder) const {
    QString joined = m_settings.address.folder;
    for (const QString& level : path.split(u'/', Qt::SkipEmptyParts))
        joined += u'/' + level;
    return folder || joined.isEmpty() ? joined + u'/' : joined;
}

QByteArray WebDavConnection::urlOf(const QString& path, bool folder) const {
    return m_origin + QUrl::toPercentEncoding(serverPath(path, folder), "/");
}

// Resets the error text, status line and status so nothing from the last request leaks into this
// outcome, sets the request's options on the shared handle, drives it to its end or a stop, then
// clears the options that point into the request. The outcome checks go in order: stop, local read
// failure, then the server's or libcurl's answer.
FtpOutcome WebDavConnection::run(Request& request) {
    if (!m_easy)
        return {FtpOutcome::kLocalFailure,
                QCoreApplication::translate("kestrova::Upload",
                                            "The WebDAV connection cannot be set up."),
                true};
    if (stopRequested())
        return stoppedOutcome();
    m_errorText.fill('\0');
    m_statusLine.clear();
    m_status = 0;
    request.stop = m_stop;
    // The handle holds only a pointer to this list, so it must outlive the transfer; the pointer
    // is cleared below before the list is freed.
    const StringList headers = toStringList(request.headers);
    curl_easy_setopt(m_easy, CURLOPT_URL, request.url.constData());
    // The upload choice comes first: it sets the method that the others then change.
    request.attachTo(m_easy);
    // Set on every request because the handle keeps the last value: a HEAD from storedSize() would
    // otherwise carry over into the next request.
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, request.noBody ? 1L : 0L);
    if (request.propfind) {
        // The body is a static string; its size leaves out the terminating null.
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, kPropfindBody);
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE, long(sizeof kPropfindBody - 1));
    }
    // An empty method leaves libcurl's own choice, which the options set above decide.
    curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST,
                     request.method.isEmpty() ? nullptr : request.method.constData());
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(m_easy, CURLOPT_SEEKDATA, &request);
    const CurlRun ran = RunUntilDone(m_multi, m_easy, [this] { return stopRequested(); });
    // Keep the handle from pointing at the request once it is gone.
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(m_easy, CURLOPT_SEEKDATA, nullptr);
    // A failure while the switch is pulled counts as a stop too, as a cut connection can surface
    // as an ordinary libcurl error; a request that completed in spite of a stop keeps its real
    // outcome.
    if (ran.stopped || (stopRequested() && ran.code != CURLE_OK))
        return stoppedOutcome();
    // A failure reading the local file outranks whatever the server answered.
    if (request.readFailed)
        return request.readFailure();
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_status);
    return outcomeOf(ran.code, m_status);
}

// A completed exchange is judged by its status: 2xx succeeds, 401 is a refused login, 3xx a
// redirect reported with its target since redirects are not followed, and any other a refusal
// carrying the status line, such as "The server refused it: HTTP/1.1 403 Forbidden.". A libcurl
// failure is first tested for an unreached server, then for a timeout or a TLS failure, and
// otherwise reported as a failed transfer.
FtpOutcome WebDavConnection::outcomeOf(int curlCode, long status) const {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        if (isSuccess(status))
            return {};
        if (status == 401)
            return {CURLE_LOGIN_DENIED,
                    QCoreApplication::translate("kestrova::Upload",
                                                "The server refused the login (%1). Check the user "
                                                "name and password.")
                        .arg(m_statusLine)};
        if (status >= 300 && status < 400) {
            char* target = nullptr;
            curl_easy_getinfo(m_easy, CURLINFO_REDIRECT_URL, &target);
            return {FTP::kServerErrorReply,
                    QCoreApplication::translate(
                        "kestrova::Upload",
                        "The server sends the request to another address (%1, to %2). Enter the "
                        "server's WebDAV address as it gives it.")
                        .arg(m_statusLine,
                             WithControlsEscaped(QString::fromUtf8(target ? target : "")))};
        }
        return {FTP::kServerErrorReply,
                QCoreApplication::translate("kestrova::Upload", "The server refused it: %1.")
                    .arg(m_statusLine)};
    }
    const QString detail = CurlFailureDetail(code, m_errorText.data());
    if (const QString unreached = UnreachedServerMessage(code, detail); !unreached.isEmpty())
        return {curlCode, unreached};
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return {curlCode,
                QCoreApplication::translate("kestrova::Upload",
                                            "The server stopped answering: %1. Try again later.")
                    .arg(detail)};
    case CURLE_PEER_FAILED_VERIFICATION:
        return {curlCode, UntrustedCertificateMessage(detail)};
    case CURLE_SSL_CONNECT_ERROR:
        return {curlCode, QCoreApplication::translate(
                              "kestrova::Upload",
                              "A secure connection to the server failed: %1. Check that the "
                              "server offers HTTPS at this address (dav:// is plain HTTP).")
                              .arg(detail)};
    default:
        break;
    }
    return {curlCode, TransferFailedMessage(detail)};
}

// A listing cut off for length is reported as too long unless a stop came. A success must be a 207
// that parses: a plain 200 page at the address is no listing and gets the message on checking the
// address.
FtpOutcome WebDavConnection::propfind(const QString& path, bool folder, const char* depth,
                                      QList<DavResource>& found) {
    Request request;
    request.url = urlOf(path, folder);
    request.method = "PROPFIND";
    request.propfind = true;
    request.headers = {QByteArray("Depth: ") + depth,
                       "Content-Type: application/xml; charset=utf-8"};
    QByteArray answer;
    request.gatherListing(answer);
    const FtpOutcome outcome = run(request);
    if (request.listingTooLong && !outcome.stopped())
        return ListingTooLong(path);
    if (!outcome.succeeded())
        return outcome;
    const std::optional<QList<DavResource>> resources =
        m_status == kMultiStatus ? ReadMultistatus(answer) : std::nullopt;
    if (!resources)
        return {FTP::kServerErrorReply,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "The server's answer (%1) is no WebDAV listing of %2. Check that the address "
                    "is the server's WebDAV address, such as "
                    "davs://cloud.example.com/remote.php/dav/files/USER for Nextcloud.")
                    .arg(m_statusLine, WithControlsEscaped(serverPath(path, folder)))};
    found = *resources;
    return outcome;
}

// Depth 0 of the root asks about the folder itself only; a 404 or 409 is reworded as a missing
// folder, while other failures keep outcomeOf()'s message.
FtpOutcome WebDavConnection::logIn() {
    QList<DavResource> found;
    FtpOutcome outcome = propfind(QStringLiteral("/"), true, "0", found);
    if (outcome.code == FTP::kServerErrorReply && (m_status == 404 || m_status == 409))
        outcome.info = QCoreApplication::translate("kestrova::Upload",
                                                   "The server has no folder %1 (%2). Check the "
                                                   "address.")
                           .arg(WithControlsEscaped(serverPath({}, true)), m_statusLine);
    return outcome;
}

// Stops, successes, refused logins and untrusted certificates never count as a busy server. Among
// server answers only 429 and 503 count, and any failure that is not a server answer, such as a
// dropped connection or a timeout, does.
bool WebDavConnection::refusedAsExtra(const FtpOutcome& outcome) const {
    if (outcome.succeeded() || outcome.stopped() || outcome.loginRefused() ||
        outcome.code == CURLE_PEER_FAILED_VERIFICATION)
        return false;
    return outcome.code != FTP::kServerErrorReply || m_status == 429 || m_status == 503;
}

// A successful PROPFIND is not enough: the answer must name the path as a folder, so a file at
// that path fails here. Entries are matched by path without the final slash that serverPath() adds
// for a folder.
FtpOutcome WebDavConnection::enterFolder(const QString& path) {
    QList<DavResource> found;
    const FtpOutcome outcome = propfind(path, true, "0", found);
    const QString wanted = serverPath(path, true).chopped(1);
    if (outcome.succeeded() &&
        std::none_of(found.cbegin(), found.cend(), [&wanted](const DavResource& resource) {
            return resource.folder && resource.path == wanted;
        }))
        return {FTP::kServerErrorReply,
                QCoreApplication::translate("kestrova::Upload", "%1 is no folder on the server.")
                    .arg(WithControlsEscaped(wanted))};
    return outcome;
}

// An existing folder that answers 405 comes back here as a server refusal.
FtpOutcome WebDavConnection::makeFolder(const QString& path) {
    Request request;
    request.url = urlOf(path, true);
    request.method = "MKCOL";
    return run(request);
}

FtpOutcome WebDavConnection::remove(const QString& path) {
    Request request;
    request.url = urlOf(path);
    request.method = "DELETE";
    FtpOutcome outcome = run(request);
    // A PUT that a stop cut short once all its bytes were on their way may still land a moment
    // later (Apache), and a file the server still writes is locked for a moment (rclone): it is
    // asked again a little later.
    for (const std::chrono::milliseconds wait : kLandingWaits) {
        if (outcome.code != FTP::kServerErrorReply ||
            (m_status != kLocked && m_status != kNotFound))
            break;
        std::this_thread::sleep_for(wait);
        outcome = run(request);
    }
    return outcome;
}

// The Destination is built like the source URL, on the same origin; "Overwrite: T" lets the MOVE
// replace an existing file.
FtpOutcome WebDavConnection::rename(const QString& from, const QString& to) {
    Request request;
    request.url = urlOf(from);
    request.method = "MOVE";
    request.headers = {"Destination: " + urlOf(to), "Overwrite: T"};
    return run(request);
}

// The local file is opened before any request, so a missing file fails without touching the
// server. With checkSize a HEAD follows the PUT: no size known leaves the outcome a success marked
// unproven, and a different size becomes kSizeMismatch, e.g. 1000 bytes read but 800 stored gives
// "The server kept only 800 of the 1000 bytes".
FtpOutcome WebDavConnection::store(const QString& localPath, const QString& remotePath,
                                   const ProgressSink& progress, bool checkSize) {
    QFile source(localPath);
    Request request;
    if (const FtpOutcome opened = request.sendFrom(source, progress); !opened.succeeded())
        return opened;
    request.url = urlOf(remotePath);
    if (m_hashSentFiles)
        request.hashWhatIsSent();
    FtpOutcome outcome = run(request);
    // The hash of what was sent is kept whatever the outcome.
    outcome.sentSha256 = request.sentSha256();
    if (!outcome.succeeded() || !checkSize)
        return outcome;
    // The server's word that the PUT went well is checked by the size of what it holds.
    const std::optional<qint64> stored = storedSize(remotePath);
    // A stop during the HEAD outweighs its answer.
    if (stopRequested())
        return stoppedOutcome();
    if (!stored) {
        outcome.sizeUnproven = true;
        return outcome;
    }
    if (*stored != request.bytesRead)
        return {FtpOutcome::kSizeMismatch,
                QCoreApplication::translate("kestrova::Upload",
                                            "The server kept only %1 of the %2 bytes of %3. "
                                            "Upload the file again.")
                    .arg(*stored)
                    .arg(request.bytesRead)
                    .arg(WithControlsEscaped(remotePath))};
    return outcome;
}

// A HEAD, read for its Content-Length; a server that sends none leaves the length negative, and
// the size is unknown.
std::optional<qint64> WebDavConnection::storedSize(const QString& path) {
    Request request;
    request.url = urlOf(path);
    request.noBody = true;
    if (!run(request).succeeded())
        return -1;
    curl_off_t length = -1;
    curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0)
        return std::nullopt;
    return length;
}

// Empty when the PROPFIND fails or its answer does not name the file itself.
QString WebDavConnection::fineStamp(const QString& path) {
    QList<DavResource> found;
    if (!propfind(path, false, "0", found).succeeded())
        return {};
    const QString wanted = serverPath(path, false);
    for (const DavResource& resource : std::as_const(found))
        if (resource.path == wanted)
            return resource.stamp;
    return {};
}

// Depth 1 gives the folder and its direct entries, which ListingLines turns into the text listing,
// taking wanted as the folder.
FtpOutcome WebDavConnection::listFolder(const QString& folder, QByteArray& listing, Detail) {
    QList<DavResource> found;
    FtpOutcome outcome = propfind(folder, true, "1", found);
    if (!outcome.succeeded())
        return outcome;
    // Entries are known to be in the folder only by their paths: a server whose paths do not
    // show the folder itself is not understood, and its listing proves nothing.
    const QString wanted = serverPath(folder, true).chopped(1);
    if (std::none_of(found.cbegin(), found.cend(),
                     [&wanted](const DavResource& resource) { return resource.path == wanted; }))
        return {FTP::kServerErrorReply,
                QCoreApplication::translate("kestrova::Upload",
                                            "The server's listing of %1 does not name the folder "
                                            "itself, so what it holds is not known.")
                    .arg(WithControlsEscaped(wanted))};
    listing = ListingLines(found, wanted);
    return outcome;
}

void WebDavConnection::quit() {
    if (!m_multi)
        return;
    // The connection lives in the multi handle: closing that closes it.
    curl_multi_cleanup(m_multi);
    // A fresh multi handle with the same one-connection limit lets the connection be used again;
    // the next request opens a new HTTP connection.
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, 1L);
}

} // namespace kestrova
