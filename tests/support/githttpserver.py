"""Git's smart HTTP over TLS for the tests: git http-backend behind a small HTTPS server.

Serves the bare repositories under --root at https://127.0.0.1:PORT/NAME.git, every request
asking for the login --user with the token --token as its password (HTTP Basic), as a host's
private repository does. The certificate is for 127.0.0.1, signed by a throwaway authority.
Prints "PORT <n>", "CA <file>", then "READY"; ends when its standard input closes.
"""

import argparse
import base64
import http.server
import os
import ssl
import subprocess
import sys
import threading

from certificates import make_certificates


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--token", required=True)
    parser.add_argument("--certificates", required=True)
    args = parser.parse_args()
    expected = "Basic " + base64.b64encode(
        ("%s:%s" % (args.user, args.token)).encode()).decode()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def body(self):
            if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
                data = b""
                while True:
                    size = int(self.rfile.readline().split(b";")[0].strip(), 16)
                    if size == 0:
                        self.rfile.readline()
                        return data
                    data += self.rfile.read(size)
                    self.rfile.readline()
            return self.rfile.read(int(self.headers.get("Content-Length", "0")))

        def answer(self, status, headers, content):
            self.send_response(status)
            for name, value in headers:
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(content)))
            self.end_headers()
            self.wfile.write(content)

        def serve(self):
            content = self.body()
            if self.headers.get("Authorization") != expected:
                self.answer(401, [("WWW-Authenticate", 'Basic realm="git"')], b"")
                return
            path, _, query = self.path.partition("?")
            environment = dict(os.environ, GIT_PROJECT_ROOT=args.root, GIT_HTTP_EXPORT_ALL="1",
                               PATH_INFO=path, QUERY_STRING=query,
                               REQUEST_METHOD=self.command, REMOTE_USER=args.user,
                               REMOTE_ADDR="127.0.0.1",
                               CONTENT_TYPE=self.headers.get("Content-Type", ""),
                               CONTENT_LENGTH=str(len(content)))
            output = subprocess.run(["git", "http-backend"], input=content, env=environment,
                                    stdout=subprocess.PIPE, check=False).stdout
            head, _, content = output.partition(b"\r\n\r\n")
            status = 200
            headers = []
            for line in head.decode().split("\r\n"):
                name, _, value = line.partition(":")
                if name.lower() == "status":
                    status = int(value.split()[0])
                elif name:
                    headers.append((name, value.strip()))
            self.answer(status, headers, content)

        do_GET = serve
        do_POST = serve

    server_pem, server_key, ca_pem = make_certificates(args.certificates)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(server_pem, server_key)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.write("CA %s\n" % ca_pem)
    sys.stdout.write("READY\n")
    sys.stdout.flush()
    sys.stdin.read()


if __name__ == "__main__":
    main()
