#pragma once

#include "storage/result.h"

#include <QString>

namespace kestrova {

// Keeps the upload password out of the settings file in the clear: a protected value is sealed
// with a random key that belongs to the user (a file of mode 0600 in the user's configuration
// folder) and carries a version prefix, so that a plain value of an older file is still recognised.
//
// The key is used only when it is the user's alone: a key that others may read, or that is
// reached through a symbolic link, is refused. A key that cannot be used (empty, short, a folder,
// unreadable) is replaced by a fresh one when a password is next sealed; passwords sealed with
// the old key cannot be opened any more, which the user is told.
class PasswordProtector final {
public:
    explicit PasswordProtector(QString keyFile);
    // The key file in the user's configuration folder.
    static QString defaultKeyFile();

    // The protected form with what the user must know after it (a new key replaced an unusable
    // one); a failure when the key can neither be used nor made (nothing must be stored then).
    struct Sealed {
        QString stored;
        QString notice;
    };
    Result<Sealed> protect(const QString& plain) const;
    // A protected value comes back as the text; a plain older value as it stands. A protected
    // value that cannot be opened is a failure that says why.
    Result<QString> unprotect(const QString& stored) const;

    static bool isProtected(const QString& stored);

private:
    enum class KeyState { Usable, Missing, Unusable, Refused };
    struct Key {
        KeyState state = KeyState::Missing;
        QByteArray bytes;
        QString problem; // for Unusable and Refused
    };
    Key readKey() const;
    // A fresh key in place of a missing or unusable one, written to the key file.
    Result<QByteArray> makeKey() const;

    QString m_keyFile;
};

} // namespace kestrova
