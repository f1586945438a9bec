#pragma once

#include "storage/result.h"

#include <QString>

namespace kestrova {

// What a private key file tells before it is used: whether a passphrase locks it, and its type.
struct SshKeyFile {
    bool locked = false;
    QString type; // "ssh-ed25519", "ssh-rsa"...; empty when the file does not say
};

// Reads OpenSSH's own form ("BEGIN OPENSSH PRIVATE KEY") and the PEM forms; a failure says why
// the file is no usable key file.
Result<SshKeyFile> ReadSshKeyFile(const QString& path);

} // namespace kestrova
