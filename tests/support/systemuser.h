#pragma once

#include <optional>
#include <QString>

namespace kestrova::test {

// A login on this machine for the servers that check passwords against the system's own users
// (vsftpd through PAM, sshd through the shadow file). It is made by the first test that needs it,
// with no shell and a fresh random password that the tests then share through a file only root
// can read; making it needs root (as in CI).
struct SystemTestUser {
    QString name;
    QString password;
    QString home; // owned by the user
    unsigned uid = 0;
    unsigned gid = 0;
};

// The test login, or nothing with the reason in `*whyNot`.
std::optional<SystemTestUser> PrepareSystemTestUser(QString* whyNot);

// Hands `root` and everything in it to the login, as a host's account owns its web folder.
void GiveToLogin(const QString& root, const SystemTestUser& login);

} // namespace kestrova::test
