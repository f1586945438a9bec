/*
 * Reads just enough of a private key file to tell whether a passphrase locks it and which type it
 * is. ReadSshKeyFile finds the first BEGIN…END block in the file's first 64 KiB. OpenSSH's own
 * form is decoded from base64 and walked as SSH wire strings by WireReader. PEM forms are judged
 * only by their label and body text.
 */
#include "upload/sshkeyfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

namespace kestrova {

namespace {

// Large enough for any key, small enough not to read a wrong file whole.
constexpr qint64 kMostKeyBytes = 64 * 1024;

// The strings of SSH's wire form, one after the other.
class WireReader final {
public:
    explicit WireReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    bool take(QByteArray& text) {
        if (m_bytes.size() - m_at < 4)
            return false;
        // Each string is a four-byte big-endian length followed by that many bytes. A length that
        // runs past the end fails and leaves the position unchanged.
        const quint32 length = qFromBigEndian<quint32>(m_bytes.constData() + m_at);
        if (length > quint32(m_bytes.size() - m_at - 4))
            return false;
        text = m_bytes.mid(m_at + 4, qsizetype(length));
        m_at += 4 + qsizetype(length);
        return true;
    }
    bool skip(qsizetype count) {
        // The position moves even past the end; the false result tells the caller to stop reading.
        m_at += count;
        return m_at <= m_bytes.size();
    }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

Failure unusable(const QString& why) {
    return {why};
}

Result<SshKeyFile> readOpenSshKey(const QByteArray& body) {
    static const QByteArray magic("openssh-key-v1", 15); // with its closing zero
    const QByteArray bytes = QByteArray::fromBase64(body);
    if (!bytes.startsWith(magic))
        return unusable(QCoreApplication::translate("kestrova::Upload", "it is damaged"));
    WireReader reader(bytes.mid(magic.size()));
    QByteArray cipher, kdf, kdfOptions, publicKey, type;
    // After the cipher, the key derivation name and its options come four bytes that are skipped.
    // Then comes the public key blob, whose first string is the key type.
    if (!reader.take(cipher) || !reader.take(kdf) || !reader.take(kdfOptions) || !reader.skip(4) ||
        !reader.take(publicKey) || !WireReader(publicKey).take(type))
        return unusable(QCoreApplication::translate("kestrova::Upload", "it is damaged"));
    // Any cipher other than "none" means a passphrase locks the key.
    return SshKeyFile{cipher != "none", QString::fromLatin1(type)};
}

} // namespace

Result<SshKeyFile> ReadSshKeyFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unusable(QCoreApplication::translate("kestrova::Upload", "it cannot be read: %1")
                            .arg(file.errorString()));
    const QByteArray text = file.read(kMostKeyBytes);
    const int begin = text.indexOf("-----BEGIN ");
    // 11 is the length of "-----BEGIN ". The dashes that close the head are searched for after it,
    // so the label lies between the two.
    const int headEnd = begin < 0 ? -1 : text.indexOf("-----", begin + 11);
    const int end = headEnd < 0 ? -1 : text.indexOf("-----END ", headEnd);
    if (end < 0)
        return unusable(QCoreApplication::translate(
            "kestrova::Upload", "it holds no private key (a public key ends in .pub; "
                                "choose the file without it)"));
    const QByteArray label = text.mid(begin + 11, headEnd - begin - 11);
    const QByteArray body = text.mid(headEnd + 5, end - headEnd - 5);
    if (label == "OPENSSH PRIVATE KEY")
        return readOpenSshKey(body);
    if (!label.endsWith("PRIVATE KEY"))
        return unusable(QCoreApplication::translate("kestrova::Upload", "it holds no private key"));
    // In PEM, either the PKCS#8 encrypted label or "ENCRYPTED" anywhere in the body marks a locked
    // key. Labels other than RSA and EC give no type, so the type stays empty.
    const bool locked = label == "ENCRYPTED PRIVATE KEY" || body.contains("ENCRYPTED");
    const QString type = label == "RSA PRIVATE KEY"  ? QStringLiteral("ssh-rsa")
                         : label == "EC PRIVATE KEY" ? QStringLiteral("ecdsa")
                                                     : QString();
    return SshKeyFile{locked, type};
}

} // namespace kestrova
