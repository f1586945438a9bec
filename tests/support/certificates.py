"""Throwaway TLS certificates for the test servers, made with openssl at start."""

import os
import subprocess


def make_certificates(folder):
    """A throwaway certificate authority and a server certificate for 127.0.0.1 signed by it."""
    ca_key = os.path.join(folder, "ca.key")
    ca_pem = os.path.join(folder, "ca.pem")
    server_key = os.path.join(folder, "server.key")
    server_csr = os.path.join(folder, "server.csr")
    server_pem = os.path.join(folder, "server.pem")
    extensions = os.path.join(folder, "server.ext")
    with open(extensions, "w") as out:
        out.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                  "basicConstraints=CA:FALSE\n"
                  "keyUsage=digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n")

    def run(*args):
        subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
        "/CN=Kestrova test authority", "-keyout", ca_key, "-out", ca_pem)
    run("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", server_key,
        "-out", server_csr)
    run("x509", "-req", "-in", server_csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
        "-days", "2", "-extfile", extensions, "-out", server_pem)
    return server_pem, server_key, ca_pem
