#include "upload/sftpconnection.h"

#include "upload/curlsupport.h"
#include "upload/ftp.h"
#include "upload/ftplisting.h"
#include "upload/sshkeyfile.h"
#include "upload/stopswitch.h"

#include <curl/curl.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <string_view>

namespace kestrova {

namespace {

// Large writes keep big uploads at the speed of the link: libssh2 sends them as many SFTP
// writes in flight at once.
constexpr long kUploadBufferBytes = 512 * 1024;
const QLatin1String kScheme("sftp://");

FtpOutcome stoppedOutcome() {
    return {FtpOutcome::kStopped, QStringLiteral("Stopped.")};
}

// A path as libcurl's SFTP commands take it: in double quotes, with `"` and `\` escaped.
QByteArray quoted(const QString& path) {
    QByteArray bytes = path.toUtf8();
    bytes.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + bytes + '"';
}

// libcurl asks the server only for the key type of the first entry it finds for the server in
// the known-hosts file it is given (a hashed entry counts as one for every server). So it is
// given a file of its own with one entry: a key of the type to prefer among those known for the
// server in any of our files, or none when no key is known for it. Only public keys are in it.
std::unique_ptr<QTemporaryFile> keyTypeHint(const KnownHosts& known, const QString& host,
                                            int port) {
    auto hint = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                 QStringLiteral("/kestrova-known-host-XXXXXX"));
    // A hint that cannot be written leaves the choice to the server.
    if (hint->open()) {
        if (const std::optional<HostKey> preferred = known.preferredKey(host, port))
            hint->write(preferred->knownHostsLine());
        hint->close();
    }
    return hint;
}

} // namespace

std::optional<QString> SftpHostOf(const QString& address) {
    const QString typed = address.trimmed();
    if (!typed.startsWith(kScheme, Qt::CaseInsensitive))
        return std::nullopt;
    QString host = typed.mid(kScheme.size());
    if (host.endsWith(u'/'))
        host.chop(1);
    return host;
}

struct SftpConnection::Request : TransferEnds {
    QByteArray url;
    QList<QByteArray> quote; // after the login, before the transfer
    bool noBody = false;

    static int keyChecked(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch,
                          void* self) {
        // The key the server showed comes raw, with its length.
        if (!found || found->len == 0)
            return CURLKHSTAT_REJECT;
        return static_cast<SftpConnection*>(self)->checkHostKey(
            QByteArray(found->key, qsizetype(found->len)));
    }
};

SftpConnection::SftpConnection(Settings settings)
    : m_settings(std::move(settings)),
      m_hostKeys(KnownHosts(m_settings.userKnownHosts, m_settings.ownKnownHosts),
                 m_settings.pinnedFingerprint) {
    static_assert(std::tuple_size_v<decltype(m_errorText)> >= CURL_ERROR_SIZE);
    if (!CurlReady())
        return;
    m_baseUrl = ServerBaseUrl("sftp://", m_settings.host, m_settings.port);
    if (m_baseUrl.isEmpty())
        return;
    // The name and port the host key is known under.
    CURLU* url = curl_url();
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_set(url, CURLUPART_URL, (m_baseUrl + '/').constData(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        m_hostName = QString::fromUtf8(host);
        m_port = QByteArray(port).toInt();
    }
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(url);

    if (!m_curl.open())
        return;
    const long timeout = m_settings.timeoutSeconds;
    curl_easy_setopt(m_curl.easy(), CURLOPT_PROTOCOLS_STR, "sftp");
    curl_easy_setopt(m_curl.easy(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl.easy(), CURLOPT_ERRORBUFFER, m_errorText.data());
    // libcurl copies the strings it is given.
    curl_easy_setopt(m_curl.easy(), CURLOPT_USERNAME, m_settings.user.toUtf8().constData());
    if (m_settings.keyFile.isEmpty()) {
        curl_easy_setopt(m_curl.easy(), CURLOPT_SSH_AUTH_TYPES,
                         long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        curl_easy_setopt(m_curl.easy(), CURLOPT_PASSWORD, m_settings.password.toUtf8().constData());
    } else {
        // The key alone: no agent, no keys of the user's other than the one named.
        curl_easy_setopt(m_curl.easy(), CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PUBLICKEY));
        curl_easy_setopt(m_curl.easy(), CURLOPT_SSH_PRIVATE_KEYFILE,
                         QFile::encodeName(m_settings.keyFile).constData());
        curl_easy_setopt(m_curl.easy(), CURLOPT_KEYPASSWD,
                         m_settings.passphrase.toUtf8().constData());
    }
    // libcurl asks about the server's key only with a known-hosts file of its own; the answer
    // is ours, from every file.
    m_keyTypeHint = keyTypeHint(KnownHosts(m_settings.userKnownHosts, m_settings.ownKnownHosts),
                                m_hostName, m_port);
    curl_easy_setopt(m_curl.easy(), CURLOPT_SSH_KNOWNHOSTS,
                     QFile::encodeName(m_keyTypeHint->fileName()).constData());
    curl_easy_setopt(m_curl.easy(), CURLOPT_SSH_KEYFUNCTION, &Request::keyChecked);
    curl_easy_setopt(m_curl.easy(), CURLOPT_SSH_KEYDATA, this);
    curl_easy_setopt(m_curl.easy(), CURLOPT_CONNECTTIMEOUT, long(m_settings.greetingSeconds));
    curl_easy_setopt(m_curl.easy(), CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(m_curl.easy(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl.easy(), CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(m_curl.easy(), CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferBytes);
}

SftpConnection::~SftpConnection() = default;

void SftpConnection::setStopSwitch(StopSwitch* stop) {
    m_curl.setStopSwitch(stop);
}

QByteArray SftpConnection::urlOf(const QString& remotePath) const {
    // "/~/" starts a path in the login folder.
    if (remotePath.isEmpty() || remotePath == u'.')
        return m_baseUrl + "/~/";
    if (remotePath.startsWith(u'/'))
        return m_baseUrl + QUrl::toPercentEncoding(remotePath, "/");
    return m_baseUrl + "/~/" + QUrl::toPercentEncoding(remotePath, "/");
}

int SftpConnection::checkHostKey(const QByteArray& blob) {
    return m_hostKeys.admits({m_hostName, m_port, blob}) ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
}

bool SftpConnection::lacksKnownKeyTypes(const FtpOutcome& outcome) const {
    // libssh2 finds no key type in common with the server (its LIBSSH2_ERROR_KEX_FAILURE, -5),
    // while the hint asked for the known types only.
    return outcome.code == CURLE_FAILED_INIT && m_keyTypeHint &&
           QFileInfo(m_keyTypeHint->fileName()).size() > 0 &&
           std::string_view(m_errorText.data()).find("ssh session: -5,") != std::string_view::npos;
}

FtpOutcome SftpConnection::run(Request& request) {
    if (!m_curl.easy())
        return {FtpOutcome::kLocalFailure,
                QCoreApplication::translate("kestrova::Upload",
                                            "The SFTP connection cannot be set up."),
                true};
    if (m_curl.stopRequested())
        return stoppedOutcome();
    m_errorText.fill('\0');
    m_hostKeys.forget();
    request.stop = m_curl.stopSwitch();
    const StringList quote = toStringList(request.quote);
    curl_easy_setopt(m_curl.easy(), CURLOPT_URL, request.url.constData());
    curl_easy_setopt(m_curl.easy(), CURLOPT_QUOTE, quote.get());
    curl_easy_setopt(m_curl.easy(), CURLOPT_NOBODY, request.noBody ? 1L : 0L);
    request.attachTo(m_curl.easy());
    const CurlRun ran = m_curl.run(CurlWait::ForServerBytes);
    // Keep the handle from pointing at the request once it is gone.
    curl_easy_setopt(m_curl.easy(), CURLOPT_QUOTE, nullptr);

    // A request ended half way leaves the connection in no known state: libcurl closes it. One
    // that fails once a stop is asked for failed for the stop (its sockets were shut down).
    if (ran.stopped || (m_curl.stopRequested() && ran.code != CURLE_OK)) {
        m_connected = false;
        return stoppedOutcome();
    }
    if (request.readFailed)
        return request.readFailure();
    const FtpOutcome outcome = outcomeOf(ran.code);
    m_connected = outcome.succeeded() || outcome.code == FTP::kServerErrorReply;
    if (!outcome.succeeded())
        m_lastError = outcome.info;
    return outcome;
}

FtpOutcome SftpConnection::outcomeOf(int curlCode) const {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK)
        return {};
    const QString detail = CurlFailureDetail(code, m_errorText.data());
    if (const QString unreached = UnreachedServerMessage(code, detail); !unreached.isEmpty())
        return {curlCode, unreached};
    switch (code) {
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
        return {FTP::kServerErrorReply,
                QCoreApplication::translate("kestrova::Upload", "The server refused it: %1.")
                    .arg(detail)};
    case CURLE_LOGIN_DENIED:
        return {curlCode, loginRefusalMessage()};
    case CURLE_PEER_FAILED_VERIFICATION:
        if (m_hostKeys.refusal() != HostKeyCheck::Refusal::None)
            return {curlCode, m_hostKeys.refusalMessage()};
        return {curlCode,
                QCoreApplication::translate(
                    "kestrova::Upload", "The server's key could not be checked: %1. Nothing was "
                                        "sent.")
                    .arg(detail)};
    case CURLE_OPERATION_TIMEDOUT:
        return {curlCode,
                QCoreApplication::translate("kestrova::Upload",
                                            "The server %1 stopped answering: %2. Try again later.")
                    .arg(m_settings.host, detail)};
    default:
        break;
    }
    return {curlCode,
            QCoreApplication::translate(
                "kestrova::Upload", "The SFTP connection failed: %1. Check the connection to the "
                                    "server and try again.")
                .arg(detail)};
}

QString SftpConnection::loginRefusalMessage() const {
    if (m_settings.keyFile.isEmpty())
        return QCoreApplication::translate(
                   "kestrova::Upload",
                   "The server refused the login as %1. Check the user name and "
                   "password.")
            .arg(m_settings.user);
    QString message = QCoreApplication::translate(
                          "kestrova::Upload",
                          "The server refused the login as %1 with the key %2. Check the user name "
                          "and the key's passphrase, and that the key's public half (%2.pub) is in "
                          "that user's ~/.ssh/authorized_keys on the server.")
                          .arg(m_settings.user, m_settings.keyFile);
    // libssh2 as Debian builds it signs with RSA keys the SHA-1 way, which OpenSSH 8.8 and later
    // refuse unless told otherwise.
    if (const Result<SshKeyFile> key = ReadSshKeyFile(m_settings.keyFile);
        key && key->type == QLatin1String("ssh-rsa"))
        message += QCoreApplication::translate(
            "kestrova::Upload", " RSA keys are signed here with SHA-1, which newer servers "
                                "refuse: an ed25519 key (ssh-keygen -t ed25519) works with "
                                "every current server.");
    return message;
}

FtpOutcome SftpConnection::logIn() {
    Request request;
    request.url = urlOf(QString());
    request.noBody = true;
    FtpOutcome outcome = run(request);
    if (lacksKnownKeyTypes(outcome)) {
        // OpenSSH then takes the key the server has, which is checked as any other key.
        QFile::resize(m_keyTypeHint->fileName(), 0);
        outcome = run(request);
    }
    if (m_hostKeys.refusal() != HostKeyCheck::Refusal::Unknown || !m_settings.trust)
        return outcome;
    // Asked with no connection open: the user may take their time.
    const HostKey key = m_hostKeys.seenKey();
    const bool trusted = m_settings.trust(key);
    if (m_curl.stopRequested())
        return stoppedOutcome();
    if (!trusted)
        return outcome;
    if (const Result<void> added =
            KnownHosts(m_settings.userKnownHosts, m_settings.ownKnownHosts).trust(key);
        !added)
        return {FtpOutcome::kLocalFailure, added.error(), true};
    return run(request);
}

QString SftpConnection::loginFolder() const {
    char* path = nullptr;
    if (!m_curl.easy() ||
        curl_easy_getinfo(m_curl.easy(), CURLINFO_FTP_ENTRY_PATH, &path) != CURLE_OK || !path)
        return {};
    return QString::fromUtf8(path);
}

bool SftpConnection::refusedAsExtra(const FtpOutcome& outcome) const {
    return !outcome.succeeded() && !outcome.stopped() && !outcome.loginRefused() &&
           outcome.code != CURLE_PEER_FAILED_VERIFICATION;
}

FtpOutcome SftpConnection::quote(const QList<QByteArray>& commands) {
    Request request;
    request.url = urlOf(QString());
    request.noBody = true;
    request.quote = commands;
    return run(request);
}

FtpOutcome SftpConnection::enterFolder(const QString& path) {
    Request request;
    request.url = urlOf(path);
    request.noBody = true;
    return run(request);
}

FtpOutcome SftpConnection::makeFolder(const QString& path) {
    return quote({"mkdir " + quoted(path)});
}

FtpOutcome SftpConnection::remove(const QString& path) {
    return quote({"rm " + quoted(path)});
}

FtpOutcome SftpConnection::rename(const QString& from, const QString& to) {
    return quote({"rename " + quoted(from) + ' ' + quoted(to)});
}

FtpOutcome SftpConnection::store(const QString& localPath, const QString& remotePath,
                                 const ProgressSink& progress, bool checkSize) {
    QFile source(localPath);
    Request request;
    if (const FtpOutcome opened = request.sendFrom(source, progress); !opened.succeeded())
        return opened;
    request.url = urlOf(remotePath);
    if (m_hashSentFiles)
        request.hashWhatIsSent();
    FtpOutcome outcome = run(request);
    outcome.sentSha256 = request.sentSha256();
    if (!outcome.succeeded() || !checkSize)
        return outcome;
    const qint64 stored = storedSize(remotePath).value_or(-1);
    if (m_curl.stopRequested())
        return stoppedOutcome();
    if (stored != request.bytesRead)
        return {FtpOutcome::kSizeMismatch,
                QCoreApplication::translate(
                    "kestrova::Upload",
                    "The server kept only %1 of the %2 bytes of %3. Upload the file "
                    "again.")
                    .arg(stored)
                    .arg(request.bytesRead)
                    .arg(remotePath)};
    return outcome;
}

std::optional<qint64> SftpConnection::storedSize(const QString& path) {
    Request request;
    request.url = urlOf(path);
    request.noBody = true;
    if (!run(request).succeeded())
        return -1;
    curl_off_t length = -1;
    curl_easy_getinfo(m_curl.easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length > 0)
        return length;
    // libcurl tells an empty file from one of unknown size only through its folder's listing.
    QByteArray listing;
    const QString folder = path.section(u'/', 0, -2);
    if (!listFolder(folder.isEmpty() && path.startsWith(u'/') ? QStringLiteral("/") : folder,
                    listing)
             .succeeded())
        return -1;
    return ReadFolderListing(listing).files.value(path.section(u'/', -1), {-1, {}}).size;
}

QString SftpConnection::fineStamp(const QString& path) {
    Request request;
    request.url = urlOf(path);
    request.noBody = true;
    curl_easy_setopt(m_curl.easy(), CURLOPT_FILETIME, 1L);
    const bool asked = run(request).succeeded();
    curl_easy_setopt(m_curl.easy(), CURLOPT_FILETIME, 0L);
    curl_off_t seconds = -1;
    if (!asked || curl_easy_getinfo(m_curl.easy(), CURLINFO_FILETIME_T, &seconds) != CURLE_OK ||
        seconds < 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)
        .toString(QStringLiteral("yyyyMMddHHmmss"));
}

// The server lists each entry as lstat shows it: links are always told apart, stamps are whole
// minutes (fineStamp has them to the second).
FtpOutcome SftpConnection::listFolder(const QString& folder, QByteArray& listing, Detail) {
    Request request;
    // A URL that ends with "/" lists the folder, one "ls -l" line an entry.
    request.url = urlOf(folder);
    if (!request.url.endsWith('/'))
        request.url += '/';
    request.gatherListing(listing);
    const FtpOutcome outcome = run(request);
    return request.listingTooLong && !outcome.stopped() ? ListingTooLong(folder) : outcome;
}

void SftpConnection::quit() {
    if (!m_connected)
        return;
    m_curl.closeConnection();
    m_connected = false;
}

} // namespace kestrova
