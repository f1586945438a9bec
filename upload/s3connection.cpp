#include "upload/s3connection.h"

#include "upload/curlsupport.h"
#include "upload/ftp.h"
#include "upload/ftpreply.h"
#include "upload/s3listing.h"
#include "upload/s3signature.h"
#include "upload/sha256.h"
#include "upload/stopswitch.h"

#include <curl/curl.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>

namespace kestrova {

namespace {

const QLatin1String kScheme("s3://");
// Taken when the settings give a blank region; it also names the host of the default endpoint.
const QString kDefaultRegion = QStringLiteral("us-east-1");
// The SHA-256 of no bytes, the body of every request but a PUT.
const QByteArray kEmptySha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// Reads as large as a small page: most files go in one block.
constexpr long kUploadBufferBytes = 64 * 1024;
// A file this large waits for the storage's "go on" before its body, so that a refusal does not
// cost the whole body; smaller ones go at once, sparing the round trip.
constexpr qint64 kAskBeforeBytes = 1024 * 1024;
constexpr long kContinueWait = 1000; // ms, libcurl's own
// One millisecond: a small file's body goes almost at once, with no real wait for "go on".
constexpr long kShortContinueWait = 1;

// The outcome of every command once the stop switch has been pulled.
FtpOutcome stoppedOutcome() {
    return {FtpOutcome::kStopped, QStringLiteral("Stopped.")};
}

// The third field marks the failure as local, so it is not put down to the storage or the network.
FtpOutcome localFailure(const QString& text) {
    return {FtpOutcome::kLocalFailure, text, true};
}

// A page is shown at once after it is published again; everything else may stay a day in caches.
QByteArray contentHeaders(const QString& name) {
    // Only the name's extension counts, never the content. For example, "index.html" gives
    // text/html and no-cache, "logo.png" gives image/png and a day's max-age. The two values are
    // joined by a newline, which store splits into two headers.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (type.inherits(QStringLiteral("text/html")))
        return "text/html; charset=utf-8\nno-cache";
    return type.name().toLatin1() + "\nmax-age=86400";
}

// A path part "." or ".." that a server or a proxy on the way may take as a step up.
bool holdsDotPart(const QString& key) {
    // split keeps empty parts, so "a//b" passes; only parts that are exactly "." or ".." are
    // refused.
    const QStringList parts = key.split(u'/');
    return parts.contains(QStringLiteral(".")) || parts.contains(QStringLiteral(".."));
}

// The SHA-256 and MD5 of a file's content, read once: the signature needs the first before the
// body goes, the ETag is checked against the second.
struct ContentHashes {
    // The two digests are raw bytes; size counts the bytes actually read, which store compares
    // with the bytes libcurl sent.
    QByteArray sha256;
    QByteArray md5;
    qint64 size = 0;
};

// Reads the whole file once before the request goes, then closes it again, leaving the QFile for
// the request.
std::optional<ContentHashes> hashesOf(QFile& file) {
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Sha256 sha256;
    QCryptographicHash md5(QCryptographicHash::Md5);
    ContentHashes hashes;
    QByteArray block(kUploadBufferBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        // A read error at any point gives nothing, never the hashes of part of the file.
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        sha256.add(block.constData(), got);
        md5.addData(QByteArrayView(block.constData(), got));
        hashes.size += got;
    }
    file.close();
    hashes.sha256 = sha256.digest();
    hashes.md5 = md5.result();
    return hashes;
}

} // namespace

std::optional<S3Place> S3PlaceOf(const QString& address) {
    const QString typed = address.trimmed();
    if (!typed.startsWith(kScheme, Qt::CaseInsensitive))
        return std::nullopt;
    const QString rest = typed.mid(kScheme.size());
    static const QRegularExpression bucketName(
        QStringLiteral("^[a-z0-9][a-z0-9.-]{1,61}[a-z0-9]$"));
    S3Place place{rest.section(u'/', 0, 0), {}};
    if (!bucketName.match(place.bucket).hasMatch())
        place.bucket.clear();
    // section(1) is empty when the address holds no "/", which leaves no prefix; parts emptied by
    // doubled slashes are dropped, and a prefix always ends in "/".
    const QStringList parts = rest.section(u'/', 1).split(u'/', Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        place.prefix = parts.join(u'/') + u'/';
    return place;
}

// One HTTP exchange: what to send and, after the run, what came back. Its base, TransferEnds,
// supplies the body source, the gathered answer, the stop switch and the record of read failures.
struct S3Connection::Request : TransferEnds {
    QByteArray method = "GET";
    QByteArray url;
    // Hex text, sent in x-amz-content-sha256 and covered by the signature.
    QByteArray payloadSha256 = kEmptySha256;
    QList<QByteArray> headers;
    QByteArray answer; // the body of the storage's answer: a listing or an error
    long status = 0;
    QString etag;
    S3Error refusal; // the storage's error answer, when it refused the request
    QDateTime date;  // the storage's clock, from the answer's "Date"

    // libcurl calls this for each header line of the answer, the status line and the closing blank
    // line included. A line with no colon gives -1, so its name is the whole line, which matches
    // neither header. Returning all the bytes takes the line; any other count makes libcurl abort
    // the transfer.
    static size_t headerLine(char* data, size_t size, size_t count, void* self) {
        auto* request = static_cast<Request*>(self);
        const size_t bytes = size * count;
        const QByteArray line = QByteArray(data, qsizetype(bytes)).trimmed();
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).toLower();
        const QString value = QString::fromLatin1(line.mid(colon + 1).trimmed());
        if (name == "etag")
            request->etag = value;
        else if (name == "date")
            request->date = QDateTime::fromString(value, Qt::RFC2822Date);
        return bytes;
    }
};

S3Connection::S3Connection(Settings settings) : m_settings(std::move(settings)) {
    // libcurl writes up to CURL_ERROR_SIZE bytes into the error buffer, so m_errorText must hold
    // at least that many.
    static_assert(std::tuple_size_v<decltype(m_errorText)> >= CURL_ERROR_SIZE);
    if (m_settings.region.trimmed().isEmpty())
        m_settings.region = kDefaultRegion;
    m_settings.region = m_settings.region.trimmed();
    static const QRegularExpression regionName(QStringLiteral("^[a-z0-9-]{1,40}$"));
    const QString bucket = m_settings.bucket;
    QUrl endpoint(m_settings.endpoint.trimmed().isEmpty()
                      ? QStringLiteral("https://s3.%1.amazonaws.com").arg(m_settings.region)
                      : m_settings.endpoint.trimmed(),
                  QUrl::StrictMode);
    // The checks run in order and keep only the first problem. The constructor then returns before
    // opening the handle, and runOnce reports this text whenever there is no handle.
    if (bucket.isEmpty())
        m_settingsProblem = QCoreApplication::translate(
            "kestrova::Upload",
            "The bucket name is not one that object storage allows: 3 to 63 lower-case "
            "letters, digits, dots and hyphens. Enter the address as s3://BUCKET or "
            "s3://BUCKET/folder.");
    else if (holdsDotPart(m_settings.prefix))
        m_settingsProblem = QCoreApplication::translate(
            "kestrova::Upload", "The folder in the address must not hold \".\" or \"..\" as a "
                                "part. Enter it as s3://BUCKET/folder.");
    else if (!regionName.match(m_settings.region).hasMatch())
        m_settingsProblem = QCoreApplication::translate(
                                "kestrova::Upload",
                                "\"%1\" is not a region name, such as eu-central-1, or auto for "
                                "Cloudflare R2.")
                                .arg(m_settings.region);
    else if (!endpoint.isValid() || endpoint.host().isEmpty() ||
             (endpoint.scheme() != u"https" && endpoint.scheme() != u"http") ||
             !endpoint.userInfo().isEmpty() || endpoint.hasQuery() || endpoint.hasFragment() ||
             (!endpoint.path().isEmpty() && endpoint.path() != u"/"))
        m_settingsProblem =
            QCoreApplication::translate(
                "kestrova::Upload",
                "\"%1\" is not an endpoint address. Enter it as https://host or http://host:port, "
                "such as https://ACCOUNT.r2.cloudflarestorage.com, or leave it empty for AWS.")
                .arg(m_settings.endpoint);
    if (!m_settingsProblem.isEmpty() || !CurlReady())
        return;
    // Virtual-hosted addresses where the bucket can be a host name; an IP address, localhost and
    // a bucket with dots (which no wildcard certificate covers) take the bucket in the path.
    const QString host = endpoint.host();
    static const QRegularExpression ipv4(QStringLiteral("^[0-9]+(\\.[0-9]+){3}$"));
    const bool pathStyle = m_settings.pathStyle || ipv4.match(host).hasMatch() ||
                           host.contains(u':') || host == u"localhost" || bucket.contains(u'.');
    QUrl base;
    base.setScheme(endpoint.scheme());
    base.setHost(pathStyle ? host : bucket + u'.' + host);
    base.setPort(endpoint.port());
    // Scheme, host and port, encoded; runOnce cuts this prefix off a request's URL to find the
    // path to sign.
    m_host = base.toEncoded();
    // The authority, sent as the Host header when requests are signed here and not by libcurl.
    m_hostHeader = base.authority(QUrl::FullyEncoded).toLatin1();
    if (pathStyle)
        m_bucketInPath = '/' + bucket.toUtf8();

    if (!m_curl.open())
        return;
    const long timeout = m_settings.timeoutSeconds;
    // The handle may speak only HTTP or HTTPS.
    curl_easy_setopt(m_curl.easy(), CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl then uses no signals for its timeouts, as it requires when threads are in use.
    curl_easy_setopt(m_curl.easy(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl.easy(), CURLOPT_ERRORBUFFER, m_errorText.data());
    // libcurl copies the strings it is given.
    const QByteArray signing = "aws:amz:" + m_settings.region.toLatin1() + ":s3";
    curl_easy_setopt(m_curl.easy(), CURLOPT_AWS_SIGV4, signing.constData());
    curl_easy_setopt(m_curl.easy(), CURLOPT_USERNAME, m_settings.accessKey.toUtf8().constData());
    curl_easy_setopt(m_curl.easy(), CURLOPT_PASSWORD, m_settings.secretKey.toUtf8().constData());
    // Keys are sent as signed: "%2B" must not turn into "+", nor "a/./b" into "a/b".
    curl_easy_setopt(m_curl.easy(), CURLOPT_PATH_AS_IS, 1L);
    // Asks libcurl for the Last-Modified time, which fineStamp reads.
    curl_easy_setopt(m_curl.easy(), CURLOPT_FILETIME, 1L);
    // runOnce passes each request as this callback's data, so the callback fills in that request.
    curl_easy_setopt(m_curl.easy(), CURLOPT_HEADERFUNCTION, &Request::headerLine);
    if (!m_settings.certificateAuthorityFile.isEmpty())
        curl_easy_setopt(m_curl.easy(), CURLOPT_CAINFO,
                         QFile::encodeName(m_settings.certificateAuthorityFile).constData());
    curl_easy_setopt(m_curl.easy(), CURLOPT_CONNECTTIMEOUT, long(m_settings.greetingSeconds));
    // A transfer that moves less than 1 byte a second for timeoutSeconds is aborted and reported
    // as timed out.
    curl_easy_setopt(m_curl.easy(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl.easy(), CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(m_curl.easy(), CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferBytes);
}

S3Connection::~S3Connection() = default;

void S3Connection::setStopSwitch(StopSwitch* stop) {
    m_curl.setStopSwitch(stop);
}

// With prefix "blog/", "/posts/a.html" gives "blog/posts/a.html", and "." gives "blog/" itself.
QString S3Connection::keyOf(const QString& path) const {
    QString relative = path == u'.' ? QString() : path;
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return m_settings.prefix + relative;
}

QByteArray S3Connection::urlOf(const QString& key, const QByteArray& query) const {
    QByteArray url = m_host + m_bucketInPath;
    // The bucket itself is "/bucket" in a path, "/" in a host name.
    if (!key.isEmpty() || m_bucketInPath.isEmpty())
        url += '/' + EncodedKeyPath(key);
    if (!query.isEmpty())
        url += '?' + query;
    return url;
}

// The second try happens at most once per connection: once m_clockOffset is set, later skew
// refusals come back unchanged. A body being sent must be rewound first, or the first outcome
// stands.
FtpOutcome S3Connection::run(Request& request) {
    const FtpOutcome outcome = runOnce(request);
    // A storage that refuses this computer's clock tells its own: the request goes once more,
    // signed with that, as careful clients do.
    if (request.refusal.code != u"RequestTimeTooSkewed" || m_clockOffset ||
        !followStorageClock(request) || (request.source && !request.rewind()))
        return outcome;
    // Keeps the first try's ETag from being read as the second's.
    request.etag.clear();
    return runOnce(request);
}

// The time given in the error body comes first, then the answer's Date header; with neither,
// nothing changes and the refusal stands.
bool S3Connection::followStorageClock(const Request& request) {
    const QDateTime storageTime =
        request.refusal.serverTime.isValid() ? request.refusal.serverTime : request.date;
    if (!storageTime.isValid())
        return false;
    m_clockOffset = QDateTime::currentDateTimeUtc().secsTo(storageTime);
    // libcurl signs only with this computer's clock and would add its own date and signature.
    curl_easy_setopt(m_curl.easy(), CURLOPT_AWS_SIGV4, nullptr);
    curl_easy_setopt(m_curl.easy(), CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(m_curl.easy(), CURLOPT_USERNAME, nullptr);
    curl_easy_setopt(m_curl.easy(), CURLOPT_PASSWORD, nullptr);
    return true;
}

// Sends one request and turns its result into an outcome: a stop, a local read failure, a
// transport failure, or a 2xx answer that succeeds, while any other status is read as the
// storage's refusal.
FtpOutcome S3Connection::runOnce(Request& request) {
    if (!m_curl.easy())
        return localFailure(
            m_settingsProblem.isEmpty()
                ? QCoreApplication::translate(
                      "kestrova::Upload", "The connection to the object storage cannot be set up.")
                : m_settingsProblem);
    if (m_curl.stopRequested())
        return stoppedOutcome();
    // Cleared so that no message left by an earlier request appears in this one's report.
    m_errorText.fill('\0');
    request.stop = m_curl.stopSwitch();
    // Cleared so that an earlier refusal, such as the skew that led to a retry, does not stand for
    // this answer.
    request.refusal = {};
    request.gatherListing(request.answer);
    QList<QByteArray> lines = request.headers;
    lines.append("x-amz-content-sha256: " + request.payloadSha256);
    if (!m_settings.sessionToken.isEmpty())
        lines.append("x-amz-security-token: " + m_settings.sessionToken.toUtf8());
    // Once the storage's clock is followed, the headers are signed here: Host is added so that it
    // is among the signed headers, and the target after m_host is split at "?" into path and
    // query.
    if (m_clockOffset) {
        lines.append("Host: " + m_hostHeader);
        const QByteArray target = request.url.mid(m_host.size());
        const qsizetype question = target.indexOf('?');
        const QByteArray path = question < 0 ? target : target.left(question);
        const QByteArray query = question < 0 ? QByteArray() : target.mid(question + 1);
        lines += SignatureHeaders({request.method, path, query, lines, request.payloadSha256},
                                  m_settings.region, m_settings.accessKey, m_settings.secretKey,
                                  QDateTime::currentDateTimeUtc().addSecs(*m_clockOffset));
    }
    // headers owns the list handed to libcurl and lives until this call returns.
    const StringList headers = toStringList(lines);
    curl_easy_setopt(m_curl.easy(), CURLOPT_URL, request.url.constData());
    curl_easy_setopt(m_curl.easy(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(m_curl.easy(), CURLOPT_HEADERDATA, &request);
    request.attachTo(m_curl.easy());
    // Both options are set on every run, so a HEAD or a DELETE does not carry over to the next
    // request on the same handle.
    curl_easy_setopt(m_curl.easy(), CURLOPT_NOBODY, request.method == "HEAD" ? 1L : 0L);
    curl_easy_setopt(m_curl.easy(), CURLOPT_CUSTOMREQUEST,
                     request.method == "DELETE" ? "DELETE" : nullptr);
    const CurlRun ran = m_curl.run();
    // Keep the handle from pointing at the request once it is gone.
    curl_easy_setopt(m_curl.easy(), CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(m_curl.easy(), CURLOPT_HEADERDATA, nullptr);

    // A stop counts even when libcurl reports an error of its own for the aborted transfer; the
    // connection is then treated as closed.
    if (ran.stopped || (m_curl.stopRequested() && ran.code != CURLE_OK)) {
        m_connected = false;
        return stoppedOutcome();
    }
    // A failure reading the local file comes before libcurl's code in the report.
    if (request.readFailed)
        return request.readFailure();
    if (ran.code != CURLE_OK) {
        const FtpOutcome failed = outcomeOf(ran.code, request);
        m_lastError = failed.info;
        return failed;
    }
    // Any HTTP answer, even a refusal, shows that the connection is open for quit() to close.
    m_connected = true;
    curl_easy_getinfo(m_curl.easy(), CURLINFO_RESPONSE_CODE, &request.status);
    // Only a 2xx status succeeds. For example, a 403 with an AccessDenied body becomes the access
    // message, and a 404 to a HEAD becomes a failure that storedSize turns into -1.
    if (request.status >= 200 && request.status < 300)
        return {};
    request.refusal = ReadS3Error(request.answer);
    const FtpOutcome refused = refusal(request);
    m_lastError = refused.info;
    return refused;
}

FtpOutcome S3Connection::outcomeOf(int curlCode, const Request& request) const {
    const auto code = static_cast<CURLcode>(curlCode);
    const QString detail = CurlFailureDetail(code, m_errorText.data());
    // When UnreachedServerMessage finds that the storage could not be reached, its message comes
    // first.
    if (const QString unreached = UnreachedServerMessage(code, detail); !unreached.isEmpty())
        return {curlCode, unreached};
    switch (code) {
    case CURLE_WRITE_ERROR:
        // A write error counts as a listing that is too long only when the listing passed its
        // limit; otherwise the general message follows.
        if (request.listingTooLong)
            return ListingTooLong(QString::fromUtf8(request.url));
        break;
    case CURLE_OPERATION_TIMEDOUT:
        return {curlCode,
                QCoreApplication::translate(
                    "kestrova::Upload", "The storage %1 stopped answering: %2. Try again later.")
                    .arg(QString::fromUtf8(m_host), detail)};
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
        return {curlCode, QCoreApplication::translate(
                              "kestrova::Upload",
                              "The storage's certificate could not be checked: %1. Check the "
                              "endpoint. Nothing was sent.")
                              .arg(detail)};
    default:
        break;
    }
    return {curlCode, QCoreApplication::translate(
                          "kestrova::Upload",
                          "The connection to the storage failed: %1. Check the endpoint and the "
                          "connection, and try again.")
                          .arg(detail)};
}

FtpOutcome S3Connection::refusal(const Request& request) const {
    const S3Error& error = request.refusal;
    // An answer with no error body, as for a HEAD, is named by its status, such as "HTTP 403".
    const QString code = error.code.isEmpty() ? QStringLiteral("HTTP %1").arg(request.status)
                                              : WithControlsEscaped(error.code);
    // Signature and key refusals get libcurl's login-denied code; the other refusals get
    // FTP::kServerErrorReply, the code for the server's own error replies.
    if (code == u"SignatureDoesNotMatch")
        return {CURLE_LOGIN_DENIED,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "The storage refused the request's signature (SignatureDoesNotMatch): the "
                    "secret access key is not the one of the access key ID %1. Check the secret "
                    "key.")
                    .arg(m_settings.accessKey)};
    if (code == u"InvalidAccessKeyId")
        return {CURLE_LOGIN_DENIED,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "The storage does not know the access key ID %1 (InvalidAccessKeyId). Check "
                    "the access key ID, the endpoint and the region.")
                    .arg(m_settings.accessKey)};
    if (code == u"AccessDenied")
        return {FTP::kServerErrorReply,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "The storage denied access (AccessDenied): the access key %1 may not do this "
                    "in the bucket %2. Give it the right to list, write and delete objects there.")
                    .arg(m_settings.accessKey, m_settings.bucket)};
    if (code == u"NoSuchBucket")
        return {FTP::kServerErrorReply,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "The bucket %1 does not exist (NoSuchBucket). Check the bucket name, the "
                    "endpoint and the region.")
                    .arg(m_settings.bucket)};
    if (code == u"RequestTimeTooSkewed")
        return {FTP::kServerErrorReply,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "This computer's clock differs too much from the storage's "
                    "(RequestTimeTooSkewed), so the storage refuses its requests. Set the clock "
                    "right (turn on the automatic time), then upload again.")};
    if (code == u"PermanentRedirect" || code == u"AuthorizationHeaderMalformed")
        return {FTP::kServerErrorReply,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "The bucket %1 is not in the region %2 (%3). Enter the bucket's region.")
                    .arg(m_settings.bucket, m_settings.region, code)};
    const QString message = WithControlsEscaped(error.message);
    return {FTP::kServerErrorReply,
            message.isEmpty()
                ? QCoreApplication::translate("kestrova::Upload", "The storage refused it (%1).")
                      .arg(code)
                : QCoreApplication::translate("kestrova::Upload", "The storage refused it (%1): %2")
                      .arg(code, message)};
}

// Fetches page after page, adding each page's lines to listing, until a page is not cut short;
// with oneKey a single page holding at most one key is enough.
FtpOutcome S3Connection::listPrefix(const QString& prefix, QByteArray& listing, bool oneKey) {
    listing.clear();
    QString token;
    for (;;) {
        QList<QPair<QByteArray, QString>> query{
            {"list-type", QStringLiteral("2")}, {"prefix", prefix}, {"delimiter", "/"}};
        if (oneKey)
            query.append({"max-keys", QStringLiteral("1")});
        if (!token.isEmpty())
            query.append({"continuation-token", token});
        Request request;
        request.url = urlOf({}, SignedQuery(query));
        if (const FtpOutcome listed = run(request); !listed.succeeded())
            return listed;
        const std::optional<S3ListPage> page = ReadS3ListPage(request.answer);
        if (!page)
            return {FTP::kServerErrorReply,
                    QCoreApplication::translate("kestrova::Upload",
                                                "The storage's listing of %1 could not be read.")
                        .arg(prefix)};
        AppendFolderLines(*page, prefix, listing);
        // The limit applies to the text gathered over all pages, not to a single page.
        if (listing.size() > kMostListingBytes)
            return ListingTooLong(prefix);
        if (oneKey || !page->truncated)
            return {};
        // A listing that goes on must say where; one that comes round again would never end.
        if (page->nextToken.isEmpty() || page->nextToken == token)
            return {FTP::kServerErrorReply,
                    QCoreApplication::translate(
                        "kestrova::Upload",
                        "The storage's listing of %1 does not say where it goes on.")
                        .arg(prefix)};
        token = page->nextToken;
    }
}

FtpOutcome S3Connection::logIn() {
    // Once a login has listed the prefix, later logins skip the round trip while the handle
    // exists, and only check the stop switch.
    if (*m_settings.bucketChecked && m_curl.easy())
        return m_curl.stopRequested() ? stoppedOutcome() : FtpOutcome{};
    QByteArray listing;
    // Listing at most one key shows in one request that the bucket, the keys and the signature all
    // work.
    const FtpOutcome listed = listPrefix(m_settings.prefix, listing, true);
    if (listed.succeeded())
        *m_settings.bucketChecked = true;
    return listed;
}

// Keys are whole paths, with no folders to enter or make, so this and makeFolder only check the
// stop switch.
FtpOutcome S3Connection::enterFolder(const QString&) {
    return m_curl.stopRequested() ? stoppedOutcome() : FtpOutcome{};
}

FtpOutcome S3Connection::makeFolder(const QString&) {
    return m_curl.stopRequested() ? stoppedOutcome() : FtpOutcome{};
}

FtpOutcome S3Connection::remove(const QString& path) {
    const QString key = keyOf(path);
    if (holdsDotPart(key))
        return localFailure(
            QCoreApplication::translate("kestrova::Upload", "%1 is no object name.").arg(path));
    Request request;
    request.method = "DELETE";
    request.url = urlOf(key);
    return run(request);
}

// Every call fails with the server's error code.
FtpOutcome S3Connection::rename(const QString&, const QString&) {
    return {FTP::kServerErrorReply,
            QCoreApplication::translate("kestrova::Upload", "Object storage renames nothing.")};
}

// Hashes the file before sending, because the signature covers the body's SHA-256 before any byte
// goes. checkSize is ignored: each store is checked against the ETag below.
FtpOutcome S3Connection::store(const QString& localPath, const QString& remotePath,
                               const ProgressSink& progress, bool) {
    const QString key = keyOf(remotePath);
    if (holdsDotPart(key))
        return localFailure(QCoreApplication::translate("kestrova::Upload", "%1 is no object name.")
                                .arg(remotePath));
    QFile source(localPath);
    const std::optional<ContentHashes> hashes = hashesOf(source);
    if (!hashes)
        return localFailure(
            QCoreApplication::translate("kestrova::Upload", "Cannot read the file %1: %2.")
                .arg(localPath, source.errorString()));
    Request request;
    if (const FtpOutcome opened = request.sendFrom(source, progress); !opened.succeeded())
        return opened;
    request.method = "PUT";
    request.url = urlOf(key);
    request.payloadSha256 = hashes->sha256.toHex();
    // The type comes from the remote path's last name, so "docs/index.html" is judged by
    // "index.html".
    const QList<QByteArray> content = contentHeaders(remotePath.section(u'/', -1)).split('\n');
    request.headers = {"Content-Type: " + content[0], "Cache-Control: " + content[1]};
    // An empty "Expect:" to drop the header would be signed though not sent: the wait is cut
    // short instead.
    curl_easy_setopt(m_curl.easy(), CURLOPT_EXPECT_100_TIMEOUT_MS,
                     hashes->size < kAskBeforeBytes ? kShortContinueWait : kContinueWait);
    FtpOutcome outcome = run(request);
    if (!outcome.succeeded())
        return outcome;
    // The ETag of an object stored in one part is the MD5 of what the storage holds.
    if (request.bytesRead != hashes->size || Md5OfEtag(request.etag) != hashes->md5)
        return {FtpOutcome::kSizeMismatch,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "The storage's copy of %1 is not the file sent (its ETag is %2, the file's MD5 "
                    "%3): the file changed while it was sent, or the bucket encrypts with a key of "
                    "its own. Upload the file again.")
                    .arg(WithControlsEscaped(remotePath), WithControlsEscaped(request.etag),
                         QString::fromLatin1(hashes->md5.toHex()))};
    // The hash is handed on only after hashSentFiles(), reusing the digest already computed for
    // the signature.
    if (m_hashSentFiles)
        outcome.sentSha256 = hashes->sha256;
    return outcome;
}

// Sends a HEAD for the object at path; storedSize and fineStamp then read the answer's headers
// from the handle.
FtpOutcome S3Connection::head(const QString& path, Request& request) {
    if (holdsDotPart(keyOf(path)))
        return localFailure(
            QCoreApplication::translate("kestrova::Upload", "%1 is no object name.").arg(path));
    request.method = "HEAD";
    request.url = urlOf(keyOf(path));
    return run(request);
}

// A HEAD that fails gives -1. Otherwise the length is the answer's Content-Length, or -1 when
// libcurl saw none.
std::optional<qint64> S3Connection::storedSize(const QString& path) {
    Request request;
    if (!head(path, request).succeeded())
        return -1;
    curl_off_t length = -1;
    curl_easy_getinfo(m_curl.easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length;
}

// The Last-Modified time, in seconds since the epoch, is written in UTC as 14 digits,
// yyyyMMddHHmmss; when libcurl found no time (-1), the stamp is empty.
QString S3Connection::fineStamp(const QString& path) {
    Request request;
    curl_off_t seconds = -1;
    if (!head(path, request).succeeded() ||
        curl_easy_getinfo(m_curl.easy(), CURLINFO_FILETIME_T, &seconds) != CURLE_OK || seconds < 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)
        .toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Stamps to the second and MD5s come with every listing; there are no links.
FtpOutcome S3Connection::listFolder(const QString& folder, QByteArray& listing, Detail) {
    // With prefix "blog/", folder "posts" lists "blog/posts/" and "." lists "blog/" itself; with
    // no prefix, "." lists the top of the bucket.
    QString prefix = keyOf(folder);
    if (!prefix.isEmpty() && !prefix.endsWith(u'/'))
        prefix += u'/';
    return listPrefix(prefix, listing, false);
}

void S3Connection::quit() {
    // Closes only after an answer has come; a stopped request has already marked the connection
    // closed.
    if (!m_connected)
        return;
    m_curl.closeConnection();
    m_connected = false;
}

} // namespace kestrova
