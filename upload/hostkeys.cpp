/*
 * Reads OpenSSH known-hosts files to judge a server's SSH key, and appends keys the user trusts to
 * the program's own file. Each lookup reads the user's file and then the own file from disk. It
 * keeps the lines that parse and name the server (plain, wildcard, negated or hashed names) and
 * compares their keys with the one shown. HostKeyCheck::admits() must run before refusalMessage(),
 * which words the refusal that admits() recorded for the key last seen.
 */
#include "upload/hostkeys.h"

#include <algorithm>
#include <iterator>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QtEndian>

namespace kestrova {

namespace {

// The key types a client asks a server for, in OpenSSH's order of preference.
const QLatin1String kTypesByPreference[] = {
    QLatin1String("ssh-ed25519"), QLatin1String("ecdsa-sha2-nistp256"),
    QLatin1String("ecdsa-sha2-nistp384"), QLatin1String("ecdsa-sha2-nistp521"),
    QLatin1String("ssh-rsa")};

// The type a key in SSH's wire form names first.
QString typeOf(const QByteArray& blob) {
    // A wire-form key starts with a four-byte big-endian length and then the type name; comparing
    // the length with the size minus 4 makes a length longer than the blob give an empty type
    // instead of reading past it.
    if (blob.size() < 4)
        return {};
    const quint32 length = qFromBigEndian<quint32>(blob.constData());
    if (length > quint32(blob.size() - 4))
        return {};
    return QString::fromLatin1(blob.mid(4, qsizetype(length)));
}

QString fingerprintOf(const QByteArray& blob) {
    // The Base64 hash is printed without padding, which is why admits() strips "=" from a pinned
    // value too.
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(QCryptographicHash::hash(blob, QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::OmitTrailingEquals));
}

// The name a known-hosts file keeps a server under.
QString serverName(const QString& host, int port) {
    // Port 2222 on example.org gives "[example.org]:2222"; port 22 gives the bare host.
    return port == 22 ? host : QStringLiteral("[%1]:%2").arg(host).arg(port);
}

// Whether `text` fits `pattern`, where "*" stands for any run of characters and "?" for one.
bool fitsWildcards(QByteArrayView text, QByteArrayView pattern) {
    // Backtracks: after a mismatch following a "*", the star takes one more character and matching
    // restarts just after it. For text "abcd" and pattern "a*d", the star first takes nothing,
    // fails at "b", then at "c", and widens until "d" meets "d".
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starAt = -1; // the last "*" seen, to widen what it stands for when a match fails
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starText = t;
        } else if (starAt >= 0) {
            p = starAt + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the pattern may stand for nothing, so "ab*" fits "ab".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Whether a line's names field names the server `name` (lower case): a hashed name
// ("|1|" Base64 salt "|" Base64 HMAC-SHA1 of the name), or patterns separated by commas, any of
// which may be negated with "!" to leave the names it fits out.
bool namesServer(const QByteArray& names, const QByteArray& name) {
    if (names.startsWith("|1|")) {
        // "|1|salt|hmac" splits into an empty field, "1", the salt and the HMAC, hence exactly
        // four parts.
        const QList<QByteArray> parts = names.split('|');
        return parts.size() == 4 &&
               QMessageAuthenticationCode::hash(name, QByteArray::fromBase64(parts[2]),
                                                QCryptographicHash::Sha1) ==
                   QByteArray::fromBase64(parts[3]);
    }
    bool named = false;
    // Unlike the hashed form, the patterns are lowered here, so a pattern in any case matches the
    // lower-case name.
    for (const QByteArray& pattern : names.toLower().split(',')) {
        const bool negated = pattern.startsWith('!');
        if (fitsWildcards(name, QByteArrayView(pattern).sliced(negated ? 1 : 0))) {
            // A negated pattern that fits excludes the name whatever the other patterns say, even
            // one listed before it.
            if (negated)
                return false;
            named = true;
        }
    }
    return named;
}

enum class Marker { None, Revoked, CertificateAuthority };

// One usable line of a known-hosts file.
struct Entry {
    Marker marker = Marker::None;
    QByteArray names;
    QByteArray blob;
};

// A line as OpenSSH reads it: an optional marker, the names, the key type and the Base64 key,
// then a comment. Nothing for a comment, an empty line and a line that cannot be read.
std::optional<Entry> readLine(const QByteArray& line) {
    // simplified() turns runs of spaces and tabs into single spaces and trims the ends, so the
    // split yields the fields, and any comment falls into the fields after the key.
    QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.value(0).isEmpty() || fields[0].startsWith('#'))
        return std::nullopt;
    Entry entry;
    if (fields[0].startsWith('@')) {
        if (fields[0] == "@revoked")
            entry.marker = Marker::Revoked;
        else if (fields[0] == "@cert-authority")
            entry.marker = Marker::CertificateAuthority;
        else
            return std::nullopt;
        fields.removeFirst();
    }
    // After any marker, the names, the type and the key must all be present; further fields are
    // the comment and are ignored.
    if (fields.size() < 3)
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(fields[2], QByteArray::AbortOnBase64DecodingErrors);
    entry.names = fields[0];
    entry.blob = decoded.decoded;
    // The key must be whole and of the type the line names.
    if (!decoded || typeOf(entry.blob).toLatin1() != fields[1])
        return std::nullopt;
    return entry;
}

// The usable lines of a known-hosts file that name the server on `port` at `host`.
QList<Entry> entriesNaming(const QString& path, const QString& host, int port) {
    // A missing or unreadable file counts as one with no lines, so an absent known-hosts file
    // simply finds nothing.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray name = serverName(host, port).toLower().toUtf8();
    QList<Entry> found;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (std::optional<Entry> entry = readLine(line); entry && namesServer(entry->names, name))
            found.append(std::move(*entry));
    return found;
}

} // namespace

QString HostKey::type() const {
    return typeOf(blob);
}

QString HostKey::fingerprint() const {
    return fingerprintOf(blob);
}

QByteArray HostKey::knownHostsLine() const {
    return serverName(host, port).toUtf8() + ' ' + type().toLatin1() + ' ' + blob.toBase64() + '\n';
}

KnownHosts::KnownHosts(QString userFile, QString ownFile)
    : m_userFile(std::move(userFile)), m_ownFile(std::move(ownFile)) {}

QString KnownHosts::userFile() {
    return QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
}

KnownHosts::Check KnownHosts::check(const HostKey& key) const {
    // The result when no line holds the key; it becomes Changed at the first plain line holding
    // another key of the same type.
    Check changed;
    bool known = false;
    for (const QString& path : {m_userFile, m_ownFile}) {
        for (const Entry& entry : entriesNaming(path, key.host, key.port)) {
            // A revoked line with this very key ends the search at once, even if a plain line in
            // either file holds it too.
            if (entry.marker == Marker::Revoked && entry.blob == key.blob)
                return {Verdict::Revoked, {}, path};
            // Certificate-authority lines take no part in the verdict.
            if (entry.marker != Marker::None)
                continue;
            if (entry.blob == key.blob)
                known = true;
            else if (changed.verdict == Verdict::Unknown && typeOf(entry.blob) == key.type())
                changed = {Verdict::Changed, fingerprintOf(entry.blob), path};
        }
    }
    // A plain line with the key outweighs any changed one, so a server listed with both an old and
    // a new key of one type is known.
    return known ? Check{Verdict::Known, {}, {}} : changed;
}

std::optional<HostKey> KnownHosts::preferredKey(const QString& host, int port) const {
    std::optional<HostKey> preferred;
    // Starts one past the last rank, so a type missing from the list (find giving the end) is
    // never chosen.
    qsizetype preferredRank = std::size(kTypesByPreference);
    for (const QString& path : {m_userFile, m_ownFile}) {
        for (const Entry& entry : entriesNaming(path, host, port)) {
            const auto rank = std::find(std::begin(kTypesByPreference),
                                        std::end(kTypesByPreference), typeOf(entry.blob)) -
                              std::begin(kTypesByPreference);
            // The strict less-than keeps the first line found among equal types, and the user's
            // file is read before the own one.
            if (entry.marker == Marker::None && rank < preferredRank) {
                preferred = HostKey{host, port, entry.blob};
                preferredRank = rank;
            }
        }
    }
    return preferred;
}

Result<void> KnownHosts::trust(const HostKey& key) const {
    // The own file's folder is made first, since opening a file for append does not create
    // folders.
    QDir().mkpath(QFileInfo(m_ownFile).absolutePath());
    QFile file(m_ownFile);
    QByteArray line = key.knownHostsLine();
    if (file.open(QIODevice::ReadWrite | QIODevice::Append)) {
        // A last line without its line end would run into the new one.
        if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n")
            line.prepend('\n');
        // A short write or a failed flush falls through to the failure, whose text takes the
        // file's error string.
        if (file.write(line) == line.size() && file.flush())
            return {};
    }
    return Failure{QCoreApplication::translate("kestrova::Upload",
                                               "The server's key could not be added to %1: %2. "
                                               "Check that the folder can be written.")
                       .arg(m_ownFile, file.errorString())};
}

HostKeyCheck::HostKeyCheck(KnownHosts known, QString pinnedFingerprint)
    : m_known(std::move(known)), m_pinned(std::move(pinnedFingerprint)) {}

bool HostKeyCheck::admits(const HostKey& key) {
    m_seen = key;
    // The check is kept with the key so that refusalMessage() can name the file and the
    // fingerprint known there.
    m_check = m_known.check(key);
    // A revoked key is never accepted, not even when it is the pinned one.
    if (m_check.verdict == KnownHosts::Verdict::Revoked) {
        m_refusal = Refusal::Revoked;
    } else if (!m_pinned.isEmpty()) {
        // A pinned value pasted with padding or spaces, such as "SHA256:abc= ", is compared as
        // "SHA256:abc", the form fingerprint() gives.
        QString pinned = m_pinned.trimmed();
        while (pinned.endsWith(u'='))
            pinned.chop(1);
        // With a pin set, the pin alone decides: a key that is unknown or changed in the
        // known-hosts files is admitted when its fingerprint matches.
        m_refusal = key.fingerprint() == pinned ? Refusal::None : Refusal::NotPinned;
    } else {
        m_refusal = m_check.verdict == KnownHosts::Verdict::Known     ? Refusal::None
                    : m_check.verdict == KnownHosts::Verdict::Changed ? Refusal::Changed
                                                                      : Refusal::Unknown;
    }
    return m_refusal == Refusal::None;
}

QString HostKeyCheck::refusalMessage() const {
    // Messages show a port other than 22 as host:port, without the brackets of the known-hosts
    // form.
    const QString server =
        m_seen.port == 22 ? m_seen.host : m_seen.host + u':' + QString::number(m_seen.port);
    switch (m_refusal) {
    case Refusal::Unknown:
        return QCoreApplication::translate(
                   "kestrova::Upload",
                   "The server %1 is not known yet: its %2 key has the fingerprint "
                   "%3. It was not trusted, so nothing was sent. Check the "
                   "fingerprint with the server's administrator; then trust the key "
                   "when the upload window asks, or give it to kestrova-cli with "
                   "--hostkey.")
            .arg(server, m_seen.type(), m_seen.fingerprint());
    case Refusal::Changed:
        return QCoreApplication::translate(
                   "kestrova::Upload",
                   "WARNING: the identity of the server %1 has changed, which may be "
                   "an attack (someone posing as the server). Its %2 key now has the "
                   "fingerprint %3, but the key known for it in %4 has the "
                   "fingerprint %5. Nothing was sent. If the server's administrator "
                   "confirms the new key, remove the old one from %4 and upload "
                   "again.")
            .arg(server, m_seen.type(), m_seen.fingerprint(), m_check.file,
                 m_check.knownFingerprint);
    case Refusal::NotPinned:
        return QCoreApplication::translate(
                   "kestrova::Upload",
                   "The server %1 showed a %2 key with the fingerprint %3, not the "
                   "expected %4. This may be an attack (someone posing as the "
                   "server), so nothing was sent. Check the fingerprint with the "
                   "server's administrator.")
            .arg(server, m_seen.type(), m_seen.fingerprint(), m_pinned);
    case Refusal::Revoked:
        return QCoreApplication::translate(
                   "kestrova::Upload",
                   "WARNING: REVOKED HOST KEY DETECTED. The server %1 showed the %2 key with the "
                   "fingerprint %3, which %4 marks as revoked: it must never be accepted. "
                   "Someone may be posing as the server, or the server still uses a key it should "
                   "no longer use. Nothing was sent. Ask the server's administrator for the "
                   "server's current key.")
            .arg(server, m_seen.type(), m_seen.fingerprint(), m_check.file);
    // An admitted key has no refusal and gives an empty message.
    case Refusal::None:
        break;
    }
    return {};
}

} // namespace kestrova
