/*
 * Seals and opens stored passwords with libsodium's secretbox, under a per-user key kept in one
 * file. readKey judges that file as usable, missing, unusable or refused. protect then makes a
 * fresh key through makeKey when the key is missing or unusable, while unprotect only ever reads
 * the key. The stored form is the prefix followed by base64 of nonce, tag and ciphertext, which
 * unprotect splits back in the same order. Each copy of the key held in memory is wiped once a
 * call is done with it.
 */
#include "storage/passwordprotector.h"

#include "storage/atomicfile.h"
#include "storage/inidocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sodium.h>

namespace kestrova {

namespace {

const QString kPrefix = QStringLiteral("kvsb1:");
// The longest password whose sealed form still fits one stored value.
constexpr int kLongestPassword = (IniDocument::kReadLimit - 6) / 4 * 3 - 40;
// Any group or other bit, execute included, makes the key file refused.
constexpr QFileDevice::Permissions kOthersMayTouch =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

bool sodiumReady() {
    // sodium_init runs once per process and its result is kept, so a failed start is reported by
    // every later call rather than tried again.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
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

PasswordProtector::Key PasswordProtector::readKey() const {
    const QFileInfo info(m_keyFile);
    // A link is refused before anything else, even a dangling one, which exists() would report as
    // missing.
    if (info.isSymLink())
        return {KeyState::Refused,
                {},
                QCoreApplication::translate(
                    "kestrova::Storage",
                    "The password key %1 is a symbolic link, which Kestrova does not "
                    "follow. Remove the link; a new key is made when a password is "
                    "next saved.")
                    .arg(native(m_keyFile))};
    if (!info.exists())
        return {};
    // Permissions are judged only for a file. A folder in the key's place falls through to the
    // next test and is unusable, so protect can replace it.
    if (!info.isDir() && (info.permissions() & kOthersMayTouch))
        return {KeyState::Refused,
                {},
                QCoreApplication::translate(
                    "kestrova::Storage",
                    "The password key %1 can be read or changed by other users. Make "
                    "it private (chmod 600 %1) or remove it.")
                    .arg(native(m_keyFile))};
    if (info.isDir())
        return {KeyState::Unusable,
                {},
                QCoreApplication::translate("kestrova::Storage", "a folder stands in its place")};
    QFile file(m_keyFile);
    if (!file.open(QIODevice::ReadOnly))
        return {KeyState::Unusable, {}, file.errorString()};
    // One byte more than a key is read, so a longer file shows as the wrong size instead of being
    // cut to a key. A 40-byte file reads 33 bytes and is unusable.
    const QByteArray bytes = file.read(crypto_secretbox_KEYBYTES + 1);
    if (bytes.size() != crypto_secretbox_KEYBYTES)
        return {KeyState::Unusable,
                {},
                QCoreApplication::translate("kestrova::Storage", "it holds %1 bytes instead of %2")
                    .arg(bytes.size())
                    .arg(crypto_secretbox_KEYBYTES)};
    return {KeyState::Usable, bytes, {}};
}

Result<QByteArray> PasswordProtector::makeKey() const {
    const QString folder = QFileInfo(m_keyFile).absolutePath();
    QString reason;
    // The reasons are tried in order and the first one that fails wins. An empty folder in the
    // key's place is removed so the key can take its path.
    if (QFileInfo(m_keyFile).isDir() && !QDir().rmdir(m_keyFile))
        reason = QCoreApplication::translate("kestrova::Storage",
                                             "a folder that is not empty stands in its place");
    else if (!sodiumReady())
        reason = QCoreApplication::translate("kestrova::Storage",
                                             "the random number source could not be started");
    else if (!QDir().mkpath(folder))
        reason = QCoreApplication::translate("kestrova::Storage", "the folder %1 cannot be made")
                     .arg(native(folder));
    // The buffer exists even on failure, but it is filled only when every step above succeeded.
    QByteArray fresh(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    if (reason.isEmpty()) {
        crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(fresh.data()));
        // The key is written for its owner only, which is what readKey's permission test asks of
        // it on the next read.
        const Result<void> written =
            WriteFileAtomically(m_keyFile, fresh,
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadUser | QFileDevice::WriteUser);
        if (written)
            return fresh;
        // A key that could not be written is wiped and not returned, so nothing is sealed with a
        // key that was never kept.
        sodium_memzero(fresh.data(), fresh.size());
        reason = written.error();
    }
    return Failure{QCoreApplication::translate(
                       "kestrova::Storage",
                       "The password key %1 could not be made: %2. The password was not "
                       "saved; free some space or check the folder, then save again.")
                       .arg(native(m_keyFile), reason)};
}

Result<PasswordProtector::Sealed> PasswordProtector::protect(const QString& plain) const {
    Key key = readKey();
    // A refused key is never replaced here; the user must make it private or remove it first.
    if (key.state == KeyState::Refused)
        return Failure{key.problem};
    QString notice;
    if (key.state != KeyState::Usable) {
        Result<QByteArray> fresh = makeKey();
        if (!fresh)
            return Failure{fresh.error()};
        // A missing key is made quietly. Only replacing an unusable key produces a notice, because
        // that leaves passwords sealed earlier unreadable.
        if (key.state == KeyState::Unusable)
            notice = QCoreApplication::translate(
                         "kestrova::Storage",
                         "The password key %1 could not be used (%2), so a new key "
                         "was made. Passwords saved with the old key cannot be read "
                         "any more: enter them again where they are asked for.")
                         .arg(native(m_keyFile), key.problem);
        key = {KeyState::Usable, std::move(*fresh), {}};
    }
    const QByteArray text = plain.toUtf8();
    // The layout is the nonce, then the tag and ciphertext that crypto_secretbox_easy writes
    // together. A 10-byte password gives 24 + 16 + 10 = 50 bytes.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + text.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh random nonce for each seal means the same password under the same key gives a
    // different stored value every time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(text.constData()), text.size(),
                          nonce, reinterpret_cast<const unsigned char*>(key.bytes.constData()));
    // The copy of the key is wiped as soon as sealing is done.
    sodium_memzero(key.bytes.data(), key.bytes.size());
    // Base64 gives 4 characters per 3 bytes, rounded up: the 50 bytes above become 68 characters,
    // or 74 with the prefix.
    const QString stored = kPrefix + QString::fromLatin1(sealed.toBase64());
    // A value longer than a read gives back could never be opened again.
    if (stored.size() > IniDocument::kReadLimit)
        return Failure{QCoreApplication::translate(
                           "kestrova::Storage",
                           "The password is too long to be kept (at most %1 characters); "
                           "it was not saved.")
                           .arg(kLongestPassword)};
    // The notice travels with the sealed value, so the caller can store the value and then tell
    // the user.
    return Sealed{stored, notice};
}

Result<QString> PasswordProtector::unprotect(const QString& stored) const {
    if (!isProtected(stored))
        return stored;
    // Invalid base64 is not rejected here; the bytes it decodes to are left to the size check and
    // tag check below.
    const QByteArray sealed = QByteArray::fromBase64(stored.sliced(kPrefix.size()).toLatin1());
    Key key = readKey();
    if (key.state == KeyState::Refused)
        return Failure{key.problem};
    // Unlike protect, reading never makes a key, since a new key could not open anything sealed
    // with the old one.
    if (key.state != KeyState::Usable)
        return Failure{
            QCoreApplication::translate("kestrova::Storage",
                                        "The saved password cannot be read: the password key %1 is "
                                        "missing or cannot be used. Enter the password again.")
                .arg(native(m_keyFile))};
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    QByteArray text;
    bool opened = false;
    // Anything shorter than nonce plus tag cannot be a sealed value and counts as not opened.
    // sodiumReady is checked here because unprotect may be the first libsodium call in the
    // process.
    if (sealed.size() >= overhead && sodiumReady()) {
        text.resize(sealed.size() - overhead);
        const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
        // The tag is checked before any text is given back: a wrong key or an altered value makes
        // the open return nonzero.
        opened =
            crypto_secretbox_open_easy(
                reinterpret_cast<unsigned char*>(text.data()), nonce + crypto_secretbox_NONCEBYTES,
                sealed.size() - crypto_secretbox_NONCEBYTES, nonce,
                reinterpret_cast<const unsigned char*>(key.bytes.constData())) == 0;
    }
    sodium_memzero(key.bytes.data(), key.bytes.size());
    // Every failed open, whether from size, library start or tag check, gets the same message
    // about another key.
    if (!opened)
        return Failure{QCoreApplication::translate(
            "kestrova::Storage", "The saved password was sealed with another password key and "
                                 "cannot be read. Enter the password again.")};
    // The decrypted bytes are wiped once they have been copied into the returned string.
    const QString plain = QString::fromUtf8(text);
    if (!text.isEmpty())
        sodium_memzero(text.data(), text.size());
    return plain;
}

} // namespace kestrova
