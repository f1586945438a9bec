#pragma once

#include "upload/curlsupport.h"
#include "upload/remoteconnection.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>

namespace kestrova {

// Where an "s3://BUCKET" or "s3://BUCKET/prefix" address publishes.
struct S3Place {
    QString bucket;
    QString prefix; // "" or "folder/below/": keys begin with it
};
// The bucket and prefix of an "s3://" address, or nothing when the address is not an object
// storage one. A bucket name that storage does not allow (3 to 63 lower-case letters, digits,
// dots and hyphens) makes an empty bucket: it would end up in the storage's host name.
std::optional<S3Place> S3PlaceOf(const QString& address);

// One connection to an object storage bucket that speaks the S3 protocol (AWS S3, Cloudflare R2,
// Backblaze B2, MinIO), over HTTP(S) through libcurl on one easy handle driven through a multi
// handle, so that requests share the connection and a stop request ends one at once. Requests
// are signed with the access key (AWS signature version 4), each with the SHA-256 of its body, so
// that the storage refuses a body changed or cut on the way.
//
// A bucket holds objects, not files in folders: server paths ("/www/index.htm") name keys below
// the prefix ("prefix/www/index.htm"), a folder is the common prefix of the keys in it, and a
// folder is there as soon as a key is. A PUT replaces an object at once and whole, so nothing is
// renamed; its ETag (the MD5 of the bytes, for an object stored in one part) proves what arrived
// and lets a listing tell unchanged files without any record.
class S3Connection final : public RemoteConnection {
public:
    struct Settings {
        QString bucket;
        QString prefix;
        QString endpoint;       // "https://host[:port]"; empty: AWS for the region
        QString region;         // empty: us-east-1
        bool pathStyle = false; // the bucket in the path even where it could be in the host name
        QString accessKey;
        QString secretKey;
        QString sessionToken; // of temporary credentials, or empty
        QString certificateAuthorityFile;
        int timeoutSeconds = 300;
        int greetingSeconds = 30;
        // Shared by the connections of one upload: set once the storage took the key for the
        // bucket, so that the connections after the first log in without asking again.
        std::shared_ptr<std::atomic_bool> bucketChecked = std::make_shared<std::atomic_bool>();
    };

    explicit S3Connection(Settings settings);
    ~S3Connection() override;
    S3Connection(const S3Connection&) = delete;
    S3Connection& operator=(const S3Connection&) = delete;
    // Empty when the settings make a storage address; else what is wrong with them.
    QString settingsProblem() const { return m_settingsProblem; }

    void setStopSwitch(StopSwitch* stop) override;
    // Lists the prefix once per upload (Settings::bucketChecked): a wrong key or secret, or a
    // missing bucket, shows before anything is sent.
    FtpOutcome logIn() override;
    QString loginFolder() const override { return QStringLiteral("/"); }
    QString lastReply() const override { return m_lastError; }
    bool refusedAsExtra(const FtpOutcome&) const override { return false; }
    // Folders are prefixes: every one is there, and making one makes nothing.
    FtpOutcome enterFolder(const QString& path) override;
    FtpOutcome makeFolder(const QString& path) override;
    FtpOutcome remove(const QString& path) override;
    void hashSentFiles() override { m_hashSentFiles = true; }
    // The object's ETag must be the MD5 of the bytes sent, whatever `checkSize` says.
    FtpOutcome store(const QString& localPath, const QString& remotePath,
                     const ProgressSink& progress, bool checkSize) override;
    // Object storage renames nothing; a store replaces at once (storesReplaceAtomically).
    FtpOutcome rename(const QString& from, const QString& to) override;
    bool renameReplacesFiles() const override { return true; }
    bool storesReplaceAtomically() const override { return true; }
    bool listsContentMd5() const override { return true; }
    std::optional<qint64> storedSize(const QString& path) override;
    QString fineStamp(const QString& path) override;
    FtpOutcome listFolder(const QString& folder, QByteArray& listing,
                          Detail detail = Detail::Stamps) override;
    void quit() override;

private:
    struct Request;

    FtpOutcome run(Request& request);
    FtpOutcome runOnce(Request& request);
    // Signs every request from now on with the storage's clock rather than this computer's.
    bool followStorageClock(const Request& request);
    FtpOutcome outcomeOf(int curlCode, const Request& request) const;
    FtpOutcome refusal(const Request& request) const;
    QString keyOf(const QString& path) const;
    QByteArray urlOf(const QString& key, const QByteArray& query = {}) const;
    // Sends the request for the object `path` and reads its headers, without its content.
    FtpOutcome head(const QString& path, Request& request);
    FtpOutcome listPrefix(const QString& prefix, QByteArray& listing, bool oneKey);

    Settings m_settings;
    QString m_settingsProblem;
    QByteArray m_host;         // "scheme://host[:port]", the bucket in it where it goes there
    QByteArray m_bucketInPath; // "/bucket" where the bucket goes in the path, else empty
    QByteArray m_hostHeader;   // "host[:port]"
    // Seconds the storage's clock is ahead of this computer's, once it refused a request for
    // the difference: requests are then signed here (SignatureHeaders), not by libcurl.
    std::optional<qint64> m_clockOffset;
    CurlSession m_curl;
    std::array<char, 256> m_errorText{};
    QString m_lastError;
    bool m_connected = false;
    bool m_hashSentFiles = false;
};

} // namespace kestrova
