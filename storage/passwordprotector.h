#pragma once

#include <QString>

namespace kestrova {

// Keeps the upload password out of the settings file in the clear: a protected value is sealed
// with a random key that belongs to the user (a file of mode 0600 in the user's configuration
// folder) and carries a version prefix, so that a plain value of an older file is still recognised.
class PasswordProtector final {
public:
    explicit PasswordProtector(QString keyFile);
    // The key file in the user's configuration folder.
    static QString defaultKeyFile();

    // The protected form; empty when the key cannot be made or read (nothing is stored then).
    QString protect(const QString& plain) const;
    // A protected value comes back as the text; a plain older value as it stands. A protected
    // value that this user's key cannot open reads as the empty text.
    QString unprotect(const QString& stored) const;

    static bool isProtected(const QString& stored);

private:
    QByteArray key(bool create) const;

    QString m_keyFile;
};

} // namespace kestrova
