#!/usr/bin/env python3
"""An SFTP server with password login for the tests (Debian's python3-asyncssh).

OpenSSH's sshd checks passwords against the system's users, which a test cannot make without
changing the machine; this server takes one user and password of its own. It serves --root as
"/", listens on 127.0.0.1 and a free port, and prints "PORT n", "FINGERPRINT SHA256:..." (its
host key's) and then "READY" once it accepts connections.
"""

import argparse
import asyncio
import sys
import warnings

warnings.simplefilter("ignore")  # asyncssh's notes on old ciphers it still offers

import asyncssh  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    args = parser.parse_args()

    class PasswordOnly(asyncssh.SSHServer):
        def begin_auth(self, username):
            return True

        def password_auth_supported(self):
            return True

        def validate_password(self, username, password):
            return username == args.user and password == args.password

    class RootedSftp(asyncssh.SFTPServer):
        def __init__(self, channel):
            super().__init__(channel, chroot=args.root)

    host_key = asyncssh.generate_private_key("ssh-ed25519")

    async def serve():
        server = await asyncssh.create_server(
            PasswordOnly, "127.0.0.1", 0, server_host_keys=[host_key],
            sftp_factory=RootedSftp, allow_scp=False)
        port = server.sockets[0].getsockname()[1]
        print(f"PORT {port}")
        print(f"FINGERPRINT {host_key.get_fingerprint('sha256')}")
        print("READY", flush=True)
        await server.wait_closed()

    asyncio.run(serve())


if __name__ == "__main__":
    sys.exit(main())
