/*
 * Runs s3rver under node through s3server.js, with a "data" and a "partial" folder inside one
 * temporary folder, and works on the data folder directly. An object with key K in bucket B is the
 * file data/B/K._S3rver_object, and put, remove, objects and header all build on that layout
 * through objectFile. The constructor blocks until the script prints READY, keeping the port from
 * a PORT line before it, and the destructor ends the process.
 */
#include "tests/support/s3server.h"

#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace kestrova::test {

namespace {

const QString kObjectSuffix = QStringLiteral("._S3rver_object");

QString packageFolder() {
    return sourceFolder() + QStringLiteral("/build/s3rver/node_modules/@20minutes/s3rver");
}

// The server keeps the characters that file systems refuse as "&" and their hex code.
QString keyOfFileName(QString name) {
    // Each pass replaces the first escape found and then searches again from the start, until none
    // is left. The two hex digits give a value from 0 to 255, e.g. "a&3fb" becomes "a?b".
    static const QRegularExpression escaped(QStringLiteral("&([0-9a-f]{2})"));
    QRegularExpressionMatch match;
    while ((match = escaped.match(name)).hasMatch())
        name.replace(match.capturedStart(), 3, QChar(match.captured(1).toInt(nullptr, 16)));
    return name;
}

} // namespace

S3TestServer::S3TestServer(const QStringList& buckets, int clockAheadSeconds)
    : m_process(std::make_unique<QProcess>()) {
    QDir(m_folder.path()).mkpath(QStringLiteral("data"));
    QDir(m_folder.path()).mkpath(QStringLiteral("partial"));
    // The legacy provider: s3rver's continuation tokens use a cipher OpenSSL 3 keeps there.
    m_process->setProgram(QStringLiteral("node"));
    m_process->setArguments(
        QStringList{"--openssl-legacy-provider", sourceFolder() + "/tests/support/s3server.js",
                    packageFolder(), m_folder.filePath("data"), m_folder.filePath("partial")} +
        buckets);
    // clockAheadSeconds reaches s3server.js only through this variable, which is added to a copy
    // of the whole system environment that the child inherits.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("S3_CLOCK_AHEAD_SECONDS"),
                       QString::number(clockAheadSeconds));
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start();
    if (!m_process->waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start node: " << m_process->errorString().toStdString();
        return;
    }
    const QDeadlineTimer deadline(30000);
    // Lines are read for at most 30 seconds, and only while node runs. A PORT line sets m_port,
    // READY ends the wait, and any other line is dropped. A timeout or an exit adds a failure
    // without throwing, so the test goes on with isRunning() false.
    while (!deadline.hasExpired() && m_process->state() == QProcess::Running) {
        if (!m_process->canReadLine() && !m_process->waitForReadyRead(500))
            continue;
        while (m_process->canReadLine()) {
            const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
            if (line.startsWith(QLatin1String("PORT ")))
                m_port = line.mid(5).toInt();
            else if (line == QLatin1String("READY"))
                return;
        }
    }
    ADD_FAILURE() << "the S3 test server did not come up";
}

S3TestServer::~S3TestServer() {
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Standard input is closed first and the process is given five seconds to end on its own
    // before it is killed.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
}

bool S3TestServer::isInstalled() {
    return QFile::exists(packageFolder() + QStringLiteral("/package.json"));
}

bool S3TestServer::isRunning() const {
    // A port is needed too, so a server that never printed PORT counts as down even while node
    // runs.
    return m_process->state() == QProcess::Running && m_port != 0;
}

QString S3TestServer::endpoint() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString S3TestServer::objectFile(const QString& bucket, const QString& key) const {
    return m_folder.filePath(QStringLiteral("data/") + bucket + u'/' + key);
}

void S3TestServer::put(const QString& bucket, const QString& key, const QByteArray& bytes) const {
    // Removing first drops a stale MD5 and metadata file of an earlier object under the key; only
    // the object's bytes are then written.
    remove(bucket, key);
    const QString file = objectFile(bucket, key);
    QDir().mkpath(QFileInfo(file).path());
    QFile object(file + kObjectSuffix);
    ASSERT_TRUE(object.open(QIODevice::WriteOnly | QIODevice::Truncate));
    object.write(bytes);
}

void S3TestServer::remove(const QString& bucket, const QString& key) const {
    // The server keeps the MD5 and the headers beside the object.
    const QString file = objectFile(bucket, key);
    for (const char* suffix : {"._S3rver_object", "._S3rver_object.md5", "._S3rver_metadata.json"})
        QFile::remove(file + QLatin1String(suffix));
}

QMap<QString, QByteArray> S3TestServer::objects(const QString& bucket,
                                                const QString& prefix) const {
    QMap<QString, QByteArray> found;
    const QDir top(m_folder.filePath(QStringLiteral("data/") + bucket));
    // Hidden is needed for keys that begin with a dot, whose files the iterator would otherwise
    // skip.
    QDirIterator it(top.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!file.endsWith(kObjectSuffix))
            continue;
        // E.g. with prefix "blog/", data/site/blog/a.html._S3rver_object gives key "blog/a.html",
        // which is stored under "a.html"; keys outside the prefix are left out.
        const QString key = keyOfFileName(top.relativeFilePath(file).chopped(kObjectSuffix.size()));
        if (key.startsWith(prefix))
            found.insert(key.mid(prefix.size()), TestFolder::read(file));
    }
    return found;
}

QString S3TestServer::header(const QString& bucket, const QString& key, const QString& name) const {
    const QByteArray json =
        TestFolder::read(objectFile(bucket, key) + QStringLiteral("._S3rver_metadata.json"));
    // A name missing from the JSON object, or a value that is not a string, gives an empty string.
    return QJsonDocument::fromJson(json).object().value(name).toString();
}

} // namespace kestrova::test
