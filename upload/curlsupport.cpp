/*
 * Joins libcurl to the upload code. TransferEnds holds the local side of one request: sendFrom
 * sets the file to send, gatherListing sets where received bytes go, and attachTo then points
 * libcurl's read, write and progress callbacks at it, with the callbacks below casting the user
 * pointer back. RunUntilDone drives one easy handle through a multi handle in short polls, so a
 * stop request is seen promptly, and WatchSockets hands each socket libcurl opens to a StopSwitch.
 * The remaining functions build server addresses and turn libcurl codes into the user's messages.
 */
#include "upload/curlsupport.h"

#include "upload/ftpreply.h"
#include "upload/remoteconnection.h"
#include "upload/sha256.h"
#include "upload/stopswitch.h"

#include <curl/curl.h>
#include <poll.h>
#include <QCoreApplication>
#include <QFile>
#include <sys/socket.h>
#include <unistd.h>

namespace kestrova {

namespace {

// Short enough that waiting never stalls a transfer, long enough not to burn a core.
constexpr int kPollMilliseconds = 5;
// Over SSH: short, for the rare wait for room to send, which the server's bytes do not end.
constexpr int kSshWaitMilliseconds = 1;

// libcurl offers size times count bytes of room; returning 0 tells it the file has ended. A failed
// read aborts the transfer and sets readFailed, so sentSha256 then gives nothing. Bytes are hashed
// as they pass, so the hash is of exactly what was handed to libcurl.
size_t readSource(char* buffer, size_t size, size_t count, void* self) {
    auto* ends = static_cast<TransferEnds*>(self);
    const qint64 got = ends->source->read(buffer, static_cast<qint64>(size * count));
    if (got < 0) {
        ends->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    ends->bytesRead += got;
    if (ends->sentHash)
        ends->sentHash->add(buffer, got);
    return static_cast<size_t>(got);
}

// Returning fewer bytes than given, here 0, makes libcurl end the transfer with a write error;
// with no sink the bytes are accepted and dropped.
size_t writeSink(char* data, size_t size, size_t count, void* self) {
    auto* ends = static_cast<TransferEnds*>(self);
    const size_t bytes = size * count;
    if (ends->sink && !ends->sink(data, static_cast<qint64>(bytes)))
        return 0;
    return bytes;
}

// The last argument is the count of bytes uploaded so far; progress is reported only for uploads,
// against the file's size, and a nonzero return makes libcurl abort the transfer.
int progressed(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    auto* ends = static_cast<TransferEnds*>(self);
    if (ends->stop && ends->stop->pulled())
        return 1; // ends the transfer at once
    if (ends->progress && *ends->progress && ends->source)
        (*ends->progress)(sent, ends->sourceSize);
    return 0;
}

// libcurl lets this callback create the socket, so the switch learns of it before any byte moves;
// a failed socket is returned unwatched.
curl_socket_t openWatched(void* stop, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        static_cast<StopSwitch*>(stop)->watch(socket);
    return socket;
}

// The switch forgets the number before it is closed, since the system may hand the same number to
// another socket at once.
int closeWatched(void* stop, curl_socket_t socket) {
    static_cast<StopSwitch*>(stop)->forget(socket);
    return ::close(socket);
}

} // namespace

void WatchSockets(CURL* easy, StopSwitch& stop) {
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &openWatched);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &stop);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &closeWatched);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &stop);
}

TransferEnds::TransferEnds() = default;
TransferEnds::~TransferEnds() = default;

FtpOutcome TransferEnds::sendFrom(QFile& file,
                                  const std::function<void(qint64, qint64)>& progressSink) {
    // libcurl reads large blocks: a buffer of QFile's own would only copy them once more.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {FtpOutcome::kLocalFailure,
                QCoreApplication::translate("kestrova::Upload", "Cannot read the file %1: %2.")
                    .arg(file.fileName(), file.errorString()),
                true};
    source = &file;
    sourceSize = file.size();
    // Only the address is kept: progressSink must outlive the transfer.
    progress = &progressSink;
    return {};
}

void TransferEnds::hashWhatIsSent() {
    sentHash = std::make_unique<Sha256>();
}

QByteArray TransferEnds::sentSha256() const {
    // Empty without hashWhatIsSent, and after a failed read, since the hash would then cover only
    // part of the file.
    return sentHash && !readFailed ? sentHash->digest() : QByteArray();
}

// Resets the counters and the hash as well, so after a resend they describe the second sending
// alone.
bool TransferEnds::rewind() {
    if (!source || !source->seek(0))
        return false;
    bytesRead = 0;
    readFailed = false;
    if (sentHash)
        sentHash->restart();
    return true;
}

FtpOutcome TransferEnds::readFailure() const {
    return {FtpOutcome::kLocalFailure,
            QCoreApplication::translate("kestrova::Upload", "Cannot read the file %1: %2.")
                .arg(source->fileName(), source->errorString()),
            true};
}

void TransferEnds::gatherListing(QByteArray& listing) {
    listing.clear();
    listingTooLong = false;
    // The lambda keeps a reference to listing, which must outlive the request. Each block is
    // checked before it is appended: with a limit of 64 MiB, a block that would take the listing
    // past it is refused whole, and writeSink's 0 then ends the request with listingTooLong set.
    sink = [this, &listing](const char* data, qint64 size) {
        listingTooLong = listing.size() + size > kMostListingBytes;
        if (listingTooLong)
            return false;
        listing.append(data, size);
        return true;
    };
}

FtpOutcome ListingTooLong(const QString& folder) {
    return {FtpOutcome::kLocalFailure,
            QCoreApplication::translate("kestrova::Upload",
                                        "The server's listing of the folder %1 goes on past %2 "
                                        "MiB, far longer than any real folder's, so it was not "
                                        "read to its end. Ask the server's administrator to check "
                                        "the folder.")
                .arg(WithControlsEscaped(folder))
                .arg(kMostListingBytes / (1024 * 1024))};
}

void TransferEnds::attachTo(CURL* easy) {
    // Whether to upload follows from the source alone, so sendFrom must come before attachTo.
    const bool upload = source != nullptr;
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &readSource);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeSink);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &progressed);
    curl_easy_setopt(easy, CURLOPT_READDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // The progress callback, and with it the stop check it makes, runs only when a progress
    // function was given.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, progress ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, upload ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(upload ? sourceSize : -1));
}

bool FtpOutcome::loginRefused() const {
    return code == CURLE_LOGIN_DENIED;
}

bool CurlReady() {
    // A function-local static, so curl_global_init runs once per process and later calls return
    // its first result.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

void StringListDeleter::operator()(curl_slist* list) const {
    curl_slist_free_all(list);
}

// The lines are appended in order; an empty list gives a null pointer, which the deleter frees as
// an empty list.
StringList toStringList(const QList<QByteArray>& lines) {
    curl_slist* list = nullptr;
    for (const QByteArray& line : lines)
        list = curl_slist_append(list, line.constData());
    return StringList(list);
}

QByteArray ServerBaseUrl(const char* scheme, const QString& host, int port) {
    const QString typed = host.trimmed();
    // A slash or '@' would make libcurl read a path or user; such input is refused before parsing.
    if (typed.isEmpty() || typed.contains(u'/') || typed.contains(u'@'))
        return {};
    QByteArray base;
    CURLU* url = curl_url();
    const QByteArray full = scheme + typed.toUtf8() + '/';
    char* parsedHost = nullptr;
    if (curl_url_set(url, CURLUPART_URL, full.constData(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &parsedHost, 0) == CURLUE_OK) {
        char* typedPort = nullptr;
        base = scheme + QByteArray(parsedHost);
        if (port != 0)
            base += ':' + QByteArray::number(port);
        else if (curl_url_get(url, CURLUPART_PORT, &typedPort, 0) == CURLUE_OK)
            base += ':' + QByteArray(typedPort);
        curl_free(typedPort);
    }
    // Freed on every path, including when parsing failed and both pointers stay null.
    curl_free(parsedHost);
    curl_url_cleanup(url);
    return base;
}

QString CurlFailureDetail(int curlCode, const char* errorText) {
    // The text is trimmed before the check, so text of only spaces counts as empty.
    const QString detail = WithControlsEscaped(QString::fromUtf8(errorText).trimmed());
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(curlCode)))
                            : detail;
}

// Only name-lookup and connect failures get a message here; an empty result tells the caller to
// choose another.
QString UnreachedServerMessage(int curlCode, const QString& detail) {
    switch (curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QCoreApplication::translate("kestrova::Upload",
                                           "Cannot find the server: %1. Check the server name.")
            .arg(detail);
    case CURLE_COULDNT_CONNECT:
        return QCoreApplication::translate(
                   "kestrova::Upload",
                   "Cannot connect to the server: %1. Check the server name and port, "
                   "and that the server is running.")
            .arg(detail);
    default:
        return {};
    }
}

QString UntrustedCertificateMessage(const QString& detail) {
    return QCoreApplication::translate("kestrova::Upload",
                                       "The server's certificate is not trusted: %1. Check the "
                                       "server address, or name the certificate authority that "
                                       "signed the server's certificate.")
        .arg(detail);
}

QString TransferFailedMessage(const QString& detail) {
    return QCoreApplication::translate("kestrova::Upload",
                                       "The transfer failed: %1. Check the connection to the "
                                       "server and try again.")
        .arg(detail);
}

CurlRun RunUntilDone(CURLM* multi, CURL* easy, const std::function<bool()>& stopRequested,
                     CurlWait wait, const std::function<void(const CurlRun& run)>& ended) {
    // Starts as CURLE_FAILED_INIT: that is the code when the handle cannot be added, or when the
    // request never finishes, as after a stop, giving {CURLE_FAILED_INIT, true}.
    CurlRun run{CURLE_FAILED_INIT, false};
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return run;
    int running = 1;
    // Ends when perform fails, when nothing runs any more, or on a stop request, which is checked
    // after every step, so it waits at most one short poll.
    while (running) {
        if (curl_multi_perform(multi, &running) != CURLM_OK || !running)
            break;
        if (stopRequested()) {
            run.stopped = true;
            break;
        }
        curl_socket_t socket = CURL_SOCKET_BAD;
        // Falls back to libcurl's own wait while there is no active socket yet, as during
        // connecting.
        if (wait == CurlWait::ForServerBytes &&
            curl_easy_getinfo(easy, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
            socket != CURL_SOCKET_BAD) {
            pollfd serverBytes{socket, POLLIN, 0};
            ::poll(&serverBytes, 1, kSshWaitMilliseconds);
        } else {
            curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
    }
    int left = 0;
    // Reads every queued message, so the queue is empty; only this handle's DONE message sets the
    // code.
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            run.code = message->data.result;
    }
    if (ended)
        ended(run);
    // Removed only after ended has run, so ended still sees the connection as the request's.
    curl_multi_remove_handle(multi, easy);
    return run;
}

} // namespace kestrova
