/*
 * Maps the keyring calls onto QKeychain jobs under one service name, and builds the keys that
 * secrets are stored under. Read, write and remove each create a job and pass it to run. run sets
 * the key, turns the job's single finished signal into one Answer, and starts the job.
 * ServerSecretKey reduces an address to kind, escaped user, host and port, so that the same server
 * always finds one entry.
 */
#include "storage/keyring.h"

#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <qt6keychain/keychain.h>
#include <QUrl>

namespace kestrova {

namespace {

const QString kService = QStringLiteral("Kestrova");

// Starts a job and hands its end to `reply` while `context` lives; the job deletes itself.
void run(QKeychain::Job* job, const QString& key, QObject* context, Keyring::Reply reply) {
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [reply = std::move(reply)](QKeychain::Job* done) {
                         // An answer starts as Done with no secret. Only a read job that ended
                         // without error fills the secret, so a write or removal answers Done with
                         // it empty.
                         Keyring::Answer answer{Keyring::Outcome::Done, {}};
                         if (done->error() == QKeychain::EntryNotFound)
                             answer.outcome = Keyring::Outcome::Missing;
                         else if (done->error() != QKeychain::NoError)
                             answer.outcome = Keyring::Outcome::Unreachable;
                         else if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                             answer.secret = read->textData();
                         reply(answer);
                     });
    job->start();
}

// The port a connection kind uses when none is given.
int standardPort(const QString& kind) {
    static const QHash<QString, int> ports{
        {QStringLiteral("ftp"), 21},   {QStringLiteral("ftpes"), 21},
        {QStringLiteral("ftps"), 990}, {QStringLiteral("sftp"), 22},
        {QStringLiteral("http"), 80},  {QStringLiteral("https"), 443}};
    // An unknown kind gives 0, which ServerSecretKey takes as no port at all.
    return ports.value(kind, 0);
}

} // namespace

void Keyring::read(const QString& key, QObject* context, Reply reply) {
    run(new QKeychain::ReadPasswordJob(kService), key, context, std::move(reply));
}

void Keyring::write(const QString& key, const QString& secret, QObject* context, Reply reply) {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setTextData(secret);
    run(job, key, context, std::move(reply));
}

void Keyring::remove(const QString& key, QObject* context, Reply reply) {
    run(new QKeychain::DeletePasswordJob(kService), key, context, std::move(reply));
}

QString ServerSecretKey(const QString& address, int port, const QString& user) {
    const QString given = address.trimmed();
    const qsizetype mark = given.indexOf(QStringLiteral("://"));
    const QString kind = mark < 0 ? QStringLiteral("ftp") : given.left(mark).toLower();
    const QUrl url(kind + QStringLiteral("://") + (mark < 0 ? given : given.mid(mark + 3)));
    // A name QUrl cannot read still names a server: its text up to a path stands for it.
    const QString host = url.host().isEmpty()
                             ? given.mid(mark < 0 ? 0 : mark + 3).section(u'/', 0, 0).toLower()
                             : url.host();
    const int keyPort = port > 0 ? port : url.port(standardPort(kind));
    // The user is percent-encoded so that an "@" or ":" in it cannot be read as a separator. A
    // port of 0 (unknown kind, none given) leaves out the colon.
    return kind + QStringLiteral("://") + QString::fromLatin1(QUrl::toPercentEncoding(user)) +
           u'@' + host + (keyPort > 0 ? u':' + QString::number(keyPort) : QString());
}

QString KeyFileSecretKey(const QString& keyFile) {
    return QUrl::fromLocalFile(QFileInfo(keyFile).absoluteFilePath()).toString();
}

} // namespace kestrova
