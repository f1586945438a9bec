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

    // Opens `file` to be sent; the failure when it cannot be read.
    FtpOutcome sendFrom(QFile& file, const std::function<void(qint64, qint64)>& progressSink);
    // The failure of a source that could not be read to its end.
    FtpOutcome readFailure() const;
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
