#pragma once

#include "upload/remoteconnection.h"

#include <atomic>
#include <functional>
#include <memory>
#include <QByteArray>
#include <QList>
#include <QString>

struct curl_slist;
class QFile;

using CURL = void;
using CURLM = void;

namespace kestrova {

class Sha256;

// False when libcurl could not be set up for this process.
bool CurlReady();

// "scheme://host[:port]" for what the user typed as the server: a host name, "name:port" or
// "[v6]", checked by libcurl's own parser. Empty when it is more than a host (a path, a user).
// A `port` of 0 keeps the port typed with the name, or the scheme's own.
QByteArray ServerBaseUrl(const char* scheme, const QString& host, int port);

// A libcurl list of lines (quote commands), freed with it.
struct StringListDeleter {
    void operator()(curl_slist* list) const;
};
using StringList = std::unique_ptr<curl_slist, StringListDeleter>;
StringList toStringList(const QList<QByteArray>& lines);

// The most bytes of a folder's listing that are read: far beyond any real folder's, and far short
// of the memory a server that lists without end would take.
constexpr qint64 kMostListingBytes = 64 * 1024 * 1024;

// The failure of a listing of `folder` that grew past kMostListingBytes.
FtpOutcome ListingTooLong(const QString& folder);

// The local ends of one request: the file it sends, where the bytes it receives go, and how far it
// has come. A stop request ends its transfer at once.
struct TransferEnds {
    QFile* source = nullptr;
    qint64 sourceSize = 0;
    qint64 bytesRead = 0;
    bool readFailed = false;
    std::function<bool(const char* data, qint64 size)> sink;
    const std::function<void(qint64 sent, qint64 total)>* progress = nullptr;
    const StopSwitch* stop = nullptr;
    // A listing that grew past kMostListingBytes ended the request.
    bool listingTooLong = false;
    // The SHA-256 of the bytes read for sending, when asked for.
    std::unique_ptr<Sha256> sentHash;

    TransferEnds();
    ~TransferEnds();

    // Opens `file` to be sent; the failure when it cannot be read.
    FtpOutcome sendFrom(QFile& file, const std::function<void(qint64, qint64)>& progressSink);
    // Hashes the bytes as they are read for sending: the hash is then of what the server got, even
    // when the file changes meanwhile, and the file is read once.
    void hashWhatIsSent();
    // The SHA-256 of the `bytesRead` bytes read for sending; empty when not asked for, or when the
    // file could not be read.
    QByteArray sentSha256() const;
    // Takes the source back to its start, to send it again; false when it cannot go back.
    bool rewind();
    // The failure of a source that could not be read to its end.
    FtpOutcome readFailure() const;
    // Gathers what the request receives into `listing` (emptied first), up to kMostListingBytes.
    void gatherListing(QByteArray& listing);
    // Points the handle's transfer callbacks at these ends; uploads when there is a source.
    void attachTo(CURL* easy);
};

// Lets the switch shut down every socket the handle opens from now on.
void WatchSockets(CURL* easy, StopSwitch& stop);

// libcurl's text of a failure (which can quote the server, so control characters are shown, not
// obeyed), or the code's own description when the text is empty.
QString CurlFailureDetail(int curlCode, const char* errorText);
// The user's message for a server that cannot be found or reached; empty for other codes.
QString UnreachedServerMessage(int curlCode, const QString& detail);
// The user's message for a TLS peer whose certificate no trusted authority signed.
QString UntrustedCertificateMessage(const QString& detail);
// The user's message for a transfer that failed on the way, for no reason of the server's.
QString TransferFailedMessage(const QString& detail);

// What driving one request came to: libcurl's code, or that a stop request ended it.
struct CurlRun {
    int code = 0;
    bool stopped = false;
};

// How to wait between two steps of a request: for what libcurl asks, or, over SSH, for the
// server's bytes (see RunUntilDone).
enum class CurlWait { AsLibcurlAsks, ForServerBytes };

// Drives `easy` through `multi` until it ends. It polls briefly, so that `stopRequested` ends a
// request at once, even in the middle of a large file.
//
// libcurl's SFTP asks to wait for a writable socket whenever libssh2 does not say which way it
// is blocked, and a writable socket is ready at once: the wait turns into a busy loop that takes
// the processor from the server on the same machine. ForServerBytes waits for the server's
// bytes instead, briefly, which is what libssh2 waits for but when the link is full.
// `ended` sees how it ended while the connection is still the request's.
CurlRun RunUntilDone(CURLM* multi, CURL* easy, const std::function<bool()>& stopRequested,
                     CurlWait wait = CurlWait::AsLibcurlAsks,
                     const std::function<void(const CurlRun& run)>& ended = {});

} // namespace kestrova
