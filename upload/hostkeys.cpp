#include "upload/hostkeys.h"

#include <libssh2.h>
#include <memory>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace kestrova {

namespace {

// libssh2's name for a key type in a known-hosts check; 0 for a type it does not know.
int knownHostKeyBit(const QString& type) {
    static const std::pair<QLatin1String, int> kTypes[] = {
        {QLatin1String("ssh-ed25519"), LIBSSH2_KNOWNHOST_KEY_ED25519},
        {QLatin1String("ssh-rsa"), LIBSSH2_KNOWNHOST_KEY_SSHRSA},
        {QLatin1String("ecdsa-sha2-nistp256"), LIBSSH2_KNOWNHOST_KEY_ECDSA_256},
        {QLatin1String("ecdsa-sha2-nistp384"), LIBSSH2_KNOWNHOST_KEY_ECDSA_384},
        {QLatin1String("ecdsa-sha2-nistp521"), LIBSSH2_KNOWNHOST_KEY_ECDSA_521},
        {QLatin1String("ssh-dss"), LIBSSH2_KNOWNHOST_KEY_SSHDSS}};
    for (const auto& [name, bit] : kTypes)
        if (type == name)
            return bit;
    return 0;
}

QString fingerprintOf(const QByteArray& blob) {
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(QCryptographicHash::hash(blob, QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::OmitTrailingEquals));
}

// A known-hosts file read through libssh2, which knows OpenSSH's forms of the lines.
class HostsFile final {
public:
    explicit HostsFile(const QString& path) {
        libssh2_init(0);
        m_session = libssh2_session_init();
        if (m_session)
            m_hosts = libssh2_knownhost_init(m_session);
        if (m_hosts && QFileInfo(path).isFile())
            libssh2_knownhost_readfile(m_hosts, QFile::encodeName(path).constData(),
                                       LIBSSH2_KNOWNHOST_FILE_OPENSSH);
    }
    ~HostsFile() {
        if (m_hosts)
            libssh2_knownhost_free(m_hosts);
        if (m_session)
            libssh2_session_free(m_session);
    }
    HostsFile(const HostsFile&) = delete;
    HostsFile& operator=(const HostsFile&) = delete;

    // libssh2's verdict, and the key it knows when that differs.
    int check(const HostKey& key, QByteArray* knownKey) const {
        const int keyBit = knownHostKeyBit(key.type());
        if (!m_hosts || keyBit == 0)
            return LIBSSH2_KNOWNHOST_CHECK_FAILURE;
        libssh2_knownhost* found = nullptr;
        const int verdict = libssh2_knownhost_checkp(
            m_hosts, key.host.toUtf8().constData(), key.port == 22 ? -1 : key.port,
            key.blob.constData(), size_t(key.blob.size()),
            LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | keyBit, &found);
        if (verdict == LIBSSH2_KNOWNHOST_CHECK_MISMATCH && found && found->key)
            *knownKey = QByteArray(found->key);
        return verdict;
    }

private:
    LIBSSH2_SESSION* m_session = nullptr;
    LIBSSH2_KNOWNHOSTS* m_hosts = nullptr;
};

} // namespace

QString HostKey::type() const {
    if (blob.size() < 4)
        return {};
    const quint32 length = qFromBigEndian<quint32>(blob.constData());
    if (length > quint32(blob.size() - 4))
        return {};
    return QString::fromLatin1(blob.mid(4, qsizetype(length)));
}

QString HostKey::fingerprint() const {
    return fingerprintOf(blob);
}

QString FingerprintOfBase64Key(const QByteArray& base64) {
    return fingerprintOf(QByteArray::fromBase64(base64));
}

KnownHosts::KnownHosts(QString userFile, QString ownFile)
    : m_userFile(std::move(userFile)), m_ownFile(std::move(ownFile)) {}

QString KnownHosts::userFile() {
    return QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
}

KnownHosts::Check KnownHosts::check(const HostKey& key) const {
    Check result;
    for (const QString& path : {m_userFile, m_ownFile}) {
        QByteArray knownKey;
        const int verdict = HostsFile(path).check(key, &knownKey);
        if (verdict == LIBSSH2_KNOWNHOST_CHECK_MATCH)
            return {Verdict::Known, {}, {}};
        if (verdict == LIBSSH2_KNOWNHOST_CHECK_MISMATCH && result.verdict == Verdict::Unknown)
            result = {Verdict::Changed, FingerprintOfBase64Key(knownKey), path};
    }
    return result;
}

Result<void> KnownHosts::trust(const HostKey& key) const {
    // OpenSSH's form: the bare name on the standard port, "[name]:port" on another.
    const QString name =
        key.port == 22 ? key.host : QStringLiteral("[%1]:%2").arg(key.host).arg(key.port);
    QDir().mkpath(QFileInfo(m_ownFile).absolutePath());
    QFile file(m_ownFile);
    QByteArray line =
        name.toUtf8() + ' ' + key.type().toLatin1() + ' ' + key.blob.toBase64() + '\n';
    if (file.open(QIODevice::ReadWrite | QIODevice::Append)) {
        // A last line without its line end would run into the new one.
        if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n")
            line.prepend('\n');
        if (file.write(line) == line.size() && file.flush())
            return {};
    }
    return Failure{file.errorString()};
}

} // namespace kestrova
