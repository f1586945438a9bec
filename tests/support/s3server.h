#pragma once

#include <memory>
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QProcess;

namespace kestrova::test {

// A real S3 server (s3rver from npm, which checks request signatures) on 127.0.0.1 and a free
// port, run by s3server.js with a data folder of its own, started by the constructor (which waits
// until it listens) and stopped in the destructor. It keeps each object as a file, so the tests
// set up and read back a bucket's objects directly, not through the program under test.
class S3TestServer final {
public:
    static constexpr const char* kAccessKey = "S3RVER";
    static constexpr const char* kSecretKey = "S3RVER";

    // With `clockAheadSeconds` the server's clock runs that far ahead of this computer's: it
    // refuses requests signed with this computer's (RequestTimeTooSkewed), naming its own.
    explicit S3TestServer(const QStringList& buckets = {QStringLiteral("site")},
                          int clockAheadSeconds = 0);
    ~S3TestServer();
    S3TestServer(const S3TestServer&) = delete;
    S3TestServer& operator=(const S3TestServer&) = delete;

    // Whether scripts/install-deps has installed the server where the tests look for it.
    static bool isInstalled();
    bool isRunning() const;
    // "http://127.0.0.1:<port>"
    QString endpoint() const;

    // Stores an object as an earlier upload would have.
    void put(const QString& bucket, const QString& key, const QByteArray& bytes) const;
    void remove(const QString& bucket, const QString& key) const;
    // Every object of the bucket whose key begins with `prefix`, by its key below the prefix.
    QMap<QString, QByteArray> objects(const QString& bucket, const QString& prefix = {}) const;
    // A header the object was stored with ("content-type", "cache-control"); empty without one.
    QString header(const QString& bucket, const QString& key, const QString& name) const;

private:
    QString objectFile(const QString& bucket, const QString& key) const;

    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

} // namespace kestrova::test
