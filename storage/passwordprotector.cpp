#include "storage/passwordprotector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <sodium.h>

namespace kestrova {

namespace {

const QString kPrefix = QStringLiteral("kvsb1:");

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

PasswordProtector::PasswordProtector(QString keyFile) : m_keyFile(std::move(keyFile)) {}

QString PasswordProtector::defaultKeyFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kestrova/password.key");
}

bool PasswordProtector::isProtected(const QString& stored) {
    return stored.startsWith(kPrefix);
}

QByteArray PasswordProtector::key(bool create) const {
    QFile existing(m_keyFile);
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = existing.readAll();
        return bytes.size() == crypto_secretbox_KEYBYTES ? bytes : QByteArray();
    }
    if (!create || !sodiumReady() || !QDir().mkpath(QFileInfo(m_keyFile).absolutePath()))
        return {};
    QByteArray fresh(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(fresh.data()));
    QSaveFile out(m_keyFile);
    if (!out.open(QIODevice::WriteOnly) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        out.write(fresh) != fresh.size() || !out.commit())
        return {};
    return fresh;
}

QString PasswordProtector::protect(const QString& plain) const {
    const QByteArray secret = key(true);
    if (secret.isEmpty())
        return {};
    const QByteArray message = plain.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          message.size(), nonce,
                          reinterpret_cast<const unsigned char*>(secret.constData()));
    return kPrefix + QString::fromLatin1(sealed.toBase64());
}

QString PasswordProtector::unprotect(const QString& stored) const {
    if (!isProtected(stored))
        return stored;
    const QByteArray sealed = QByteArray::fromBase64(stored.sliced(kPrefix.size()).toLatin1());
    const QByteArray secret = key(false);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (secret.isEmpty() || sealed.size() < overhead || !sodiumReady())
        return {};
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   sealed.size() - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char*>(secret.constData())) != 0)
        return {};
    return QString::fromUtf8(message);
}

} // namespace kestrova
