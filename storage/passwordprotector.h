#pragma once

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

    // The protected form, or the empty text when the key can neither be used nor made (nothing
    // must be stored then). *notice gets what the user must know: why it failed, or that a new
    // key replaced an unusable one.
    QString protect(const QString& plain, QString* notice = nullptr) const;
    // A protected value comes back as the text; a plain older value as it stands. A protected
    // value that cannot be opened reads as the empty text, with the reason in *notice.
    QString unprotect(const QString& stored, QString* notice = nullptr) const;

    static bool isProtected(const QString& stored);

private:
    enum class KeyState { Usable, Missing, Unusable, Refused };
    struct Key {
        KeyState state = KeyState::Missing;
        QByteArray bytes;
        QString problem; // for Unusable and Refused
    };
    Key readKey() const;
    // A fresh key in place of a missing or unusable one.
    Key makeKey(QString* failure) const;

    QString m_keyFile;
};

} // namespace kestrova
