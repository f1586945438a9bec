#pragma once

#include <QString>

namespace kestrova {

// What a private key file tells before it is used: whether a passphrase locks it, and its type.
struct SshKeyFile {
    QString problem; // why it is no usable key file; empty when it is one
    bool locked = false;
    QString type; // "ssh-ed25519", "ssh-rsa"...; empty when the file does not say
};

// Reads OpenSSH's own form ("BEGIN OPENSSH PRIVATE KEY") and the PEM forms.
SshKeyFile ReadSshKeyFile(const QString& path);

} // namespace kestrova
