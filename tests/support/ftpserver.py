#!/usr/bin/env python3
"""A small FTP server for the tests: pyftpdlib on 127.0.0.1, passive mode only.

Prints "PORT <number>" on its first output line once it accepts connections.
Ends when its standard input closes, so a test that crashes does not leave it running.
The folder "refused" under the root (when a test makes it) takes no writes: listing and
reading only, so tests can show a server that refuses an upload or a new folder.

--mode makes the server misbehave as some real servers do, for the error paths:
  silent      accepts connections and never greets
  short-store keeps only the first 1000 bytes of every stored file, yet answers 226
  mixed-cwd   answers every CWD with "250-CWD ok" and a last line "550 No such directory."
              and stays in its folder
  no-size     has no SIZE command
  list-only   lists folders with LIST alone: no MLSD, and STAT lists no folder (as vsftpd)
  hidden-files lists folders without their files and only over a data connection (MLSD, LIST),
              so only SIZE can tell a file is there, and SIZE is answered in binary mode only
              (as on ProFTPD), while the listing left the connection in ASCII mode
  slow-store  takes stored data at 256 KiB a second (plain FTP only), so a test can act while
              a file is on its way
  short-store-no-size  both of these at once: a cut-short file only a listing can tell
  no-rename   answers RNFR with "502 Command not implemented.", as servers that rename nothing
  no-rename-over  refuses RNTO onto an existing file ("550 File exists."), as Windows servers do
  case-insensitive  finds every name whatever its letter case, as a Windows server does
  hidden-dot-files  leaves names that begin with "." out of every listing, as some servers do
  no-listing  refuses every listing (LIST, MLSD, NLST, STAT of a path) with 550, as an
              upload-only login
  endless-listing lists every folder over a data connection (MLSD, LIST) without end: the
              folder's entries, then filler lines for ever; STAT lists no folder
  endless-stat lists every folder with STAT, over the control connection, without end
  passing-refusal refuses the first N STORs of a file named "CODE-N-anything" with the reply
              CODE: 426 after taking the data (a transfer cut), 421 closing the connection,
              any other code in place of the 150; files with other names are stored as usual

--delay-ms N holds every reply on the control connection (the greeting too) for N ms before
it leaves, as a distant host's replies arrive, in the order they were made; data connections
are not held. Plain FTP only.
--max-connections-per-ip N answers a control connection beyond N from one address with
"421 Too many connections", as shared hosts do.
"""

import argparse
import collections
import logging
import os
import random
import re
import sys
import tempfile
import threading
import time

from certificates import make_certificates
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.ioloop import IOLoop
from pyftpdlib.servers import FTPServer

REFUSED_FOLDER = "refused"


class Authorizer(DummyAuthorizer):
    """Full rights everywhere but inside the refused folder."""

    def __init__(self, root):
        super().__init__()
        self._refused = os.path.normcase(os.path.realpath(os.path.join(root, REFUSED_FOLDER)))

    def has_perm(self, username, perm, path=None):
        if path is not None:
            real = os.path.normcase(os.path.realpath(path))
            if real == self._refused or real.startswith(self._refused + os.sep):
                return perm in "elr"
        return super().has_perm(username, perm, path)


def tls_handlers(certfile, keyfile, implicit):
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    class EagerTlsDataHandler(TLS_DTPHandler):
        """Runs the data connection's handshake as soon as it opens: libcurl starts TLS there
        before it sends STOR, and would otherwise wait for a server that waits for STOR."""

        def __init__(self, sock, cmd_channel):
            super().__init__(sock, cmd_channel)
            if self._ssl_accepting:
                with self._handle_ssl_want_rw():
                    self._do_ssl_handshake()

    class ExplicitTlsHandler(TLS_FTPHandler):
        dtp_handler = EagerTlsDataHandler

    class ImplicitTlsHandler(ExplicitTlsHandler):
        """TLS from the first byte: the greeting is sent once the handshake is done."""

        def handle(self):
            self.secure_connection(self.ssl_context)
            super().handle()

    handler = ImplicitTlsHandler if implicit else ExplicitTlsHandler
    handler.certfile = certfile
    handler.keyfile = keyfile
    handler.tls_control_required = True
    handler.tls_data_required = True
    return handler


SHORT_STORE_BYTES = 1000
SLOW_STORE_BYTES_PER_SECOND = 256 * 1024


def restricted(handler, mode):
    """The handler class with the restriction of `mode` added, as real servers are configured,
    or the class itself for other modes."""
    from pyftpdlib.filesystems import AbstractedFS

    if mode == "no-rename":
        class NoRename(handler):
            def ftp_RNFR(self, path):
                self.respond("502 Command not implemented.")

        return NoRename
    if mode == "no-rename-over":
        class NoRenameOver(handler):
            def ftp_RNTO(self, path):
                if os.path.isfile(path):
                    self._rnfr = None
                    self.respond("550 File exists.")
                    return
                return super().ftp_RNTO(path)

        return NoRenameOver
    if mode == "case-insensitive":
        class AnyCase(AbstractedFS):
            def ftp2fs(self, ftppath):
                real = super().ftp2fs(ftppath)
                found = self.root
                for part in os.path.relpath(real, self.root).split(os.sep):
                    if part in (".", ""):
                        continue
                    try:
                        names = os.listdir(found)
                    except OSError:
                        names = []
                    match = [n for n in names if n.lower() == part.lower()]
                    found = os.path.join(found, part if part in names or not match else match[0])
                return found

        class CaseInsensitive(handler):
            abstracted_fs = AnyCase

        return CaseInsensitive
    if mode == "hidden-dot-files":
        class NoDotNames(AbstractedFS):
            def listdir(self, path):
                return [name for name in super().listdir(path) if not name.startswith(".")]

        class HiddenDotFiles(handler):
            abstracted_fs = NoDotNames

        return HiddenDotFiles
    if mode == "no-listing":
        class NoListing(handler):
            def refuse(self, path=None):
                self.respond("550 Permission denied.")

            ftp_LIST = ftp_NLST = ftp_MLSD = refuse

            def ftp_STAT(self, path):
                if not path:
                    return super().ftp_STAT(path)
                self.refuse()

        return NoListing
    return handler


def misbehaving(handler, mode):
    """The handler class with the misbehaviour of `mode` added."""
    if mode == "normal":
        return handler
    if mode == "slow-store":
        from pyftpdlib.handlers import ThrottledDTPHandler

        class SlowDataHandler(ThrottledDTPHandler):
            read_limit = SLOW_STORE_BYTES_PER_SECOND

        class SlowStore(handler):
            dtp_handler = SlowDataHandler

        return SlowStore
    if mode in ("endless-listing", "endless-stat"):
        return endless_listings(handler, mode)
    if mode == "passing-refusal":
        return passing_refusals(handler)
    if mode == "hidden-files":
        from pyftpdlib.filesystems import AbstractedFS

        class FoldersOnly(AbstractedFS):
            def listdir(self, path):
                return [name for name in super().listdir(path)
                        if os.path.isdir(os.path.join(path, name))]

        class HiddenFiles(handler):
            abstracted_fs = FoldersOnly

            def ftp_STAT(self, path):
                if not path:
                    return super().ftp_STAT(path)
                self.respond("502 STAT with a path is not implemented.")

        return HiddenFiles

    class Misbehaving(handler):
        def handle(self):
            if mode != "silent":
                super().handle()

        def on_file_received(self, file):
            if mode in ("short-store", "short-store-no-size"):
                with open(file, "r+b") as stored:
                    stored.truncate(SHORT_STORE_BYTES)

        def ftp_CWD(self, path):
            if mode != "mixed-cwd":
                return super().ftp_CWD(path)
            self.push("250-CWD ok\r\n550 No such directory.\r\n")

        def ftp_MLSD(self, path):
            if mode != "list-only":
                return super().ftp_MLSD(path)
            self.respond("500 Unknown command.")

        def ftp_STAT(self, path):
            if mode != "list-only" or not path:
                return super().ftp_STAT(path)
            self.respond("502 STAT with a path is not implemented.")

        def ftp_SIZE(self, path):
            if mode not in ("no-size", "short-store-no-size"):
                return super().ftp_SIZE(path)
            self.respond("502 Command not implemented.")

    return Misbehaving


# A block of listing lines, sent again and again after a folder's own entries.
FILLER_LINES = 1000


def endless(entries, line):
    yield from entries
    block = line * FILLER_LINES
    while True:
        yield block


def endless_listings(handler, mode):
    from pyftpdlib.filesystems import AbstractedFS

    class EndlessFS(AbstractedFS):
        def format_list(self, basedir, listing, ignore_err=True):
            return endless(super().format_list(basedir, listing, ignore_err),
                           b"-rw-r--r--   1 owner    group           1 Jan 01 00:00 filler\r\n")

        def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
            return endless(super().format_mlsx(basedir, listing, perms, facts, ignore_err),
                           b"type=file;size=1;modify=20260101000000; filler\r\n")

    class EndlessListings(handler):
        abstracted_fs = EndlessFS

        def ftp_STAT(self, path):
            if mode == "endless-stat" or not path:
                return super().ftp_STAT(path)
            self.respond("502 STAT with a path is not implemented.")

    return EndlessListings


PASSING_REFUSALS = {
    "421": "Service not available, closing control connection.",
    "425": "Can't open data connection.",
    "426": "Connection closed; transfer aborted.",
    "450": "Requested file action not taken: file busy.",
    "451": "Requested action aborted: local error in processing.",
}


def passing_refusals(handler):
    refused = collections.Counter()  # path -> STORs refused so far

    class CutData(handler.dtp_handler):
        """Takes every byte, then answers that the transfer was cut."""

        def handle_close(self):
            if self._closed or not self.receive or not self.cmd_channel.cut_next_transfer:
                return super().handle_close()
            self.cmd_channel.cut_next_transfer = False
            self._resp = ("426 " + PASSING_REFUSALS["426"], logging.debug)
            self.close()

    class PassingRefusals(handler):
        dtp_handler = CutData
        cut_next_transfer = False

        def ftp_STOR(self, file, mode="w"):
            match = re.match(r"(\d{3})-(\d+)-", os.path.basename(file))
            if not match or refused[file] >= int(match.group(2)):
                return super().ftp_STOR(file, mode)
            refused[file] += 1
            code = match.group(1)
            if code == "426":
                self.cut_next_transfer = True
                return super().ftp_STOR(file, mode)
            # The data connection ends quietly: closed by the client, it would get a stray 226.
            self._shutdown_connecting_dtp()
            if self.data_channel is not None:
                self.data_channel.close()
            self.respond("%s %s" % (code, PASSING_REFUSALS.get(code, "Refused.")))
            if code == "421":
                self.close_when_done()

    return PassingRefusals


def delayed(handler, seconds):
    """The handler class with every reply held for `seconds`. The replies wait in one queue per
    connection and leave from the server's own event loop, so a later reply never overtakes an
    earlier one and other connections go on meanwhile."""
    if not seconds:
        return handler

    class Delayed(handler):
        def __init__(self, *args, **kwargs):
            # Set first: a connection that fails while it is made is closed from in there.
            self._held = collections.deque()  # (when it may leave, what sends it, its arguments)
            self._release = None
            super().__init__(*args, **kwargs)

        def push(self, data):
            self._hold(super().push, data)

        def push_with_producer(self, producer):
            # STAT's listing goes out this way, between two pushed lines: held in the same queue.
            self._hold(super().push_with_producer, producer)

        def close_when_done(self):
            # Closing is held too, or the connection would end before its last replies left.
            self._hold(super().close_when_done)

        def close(self):
            if self._release is not None:
                self._release.cancel()
                self._release = None
            self._held.clear()
            super().close()

        def _hold(self, send, *args):
            self._held.append((time.monotonic() + seconds, send, args))
            if self._release is None:
                self._release = self.ioloop.call_later(seconds, self._send_due)

        def _send_due(self):
            self._release = None
            now = time.monotonic()
            while self._held and self._held[0][0] <= now and not self._closed:
                _, send, args = self._held.popleft()
                send(*args)
            if self._held and not self._closed:
                self._release = self.ioloop.call_later(self._held[0][0] - now, self._send_due)

    return Delayed


class PromptLoop(IOLoop):
    """pyftpdlib's poll takes a timeout of 0 for "wait for ever". A call that falls due at once,
    such as the one a connection closed from within a held reply's release makes, must not wait
    for the next byte from some client, nor hold back every reply due after it."""

    def poll(self, timeout):
        super().poll(0.0001 if timeout == 0 else timeout)


def listen(handler):
    """A server on a free port above 32767, where many hosts run FTP on a port of their own: the
    program's port box must reach them."""
    ports = list(range(40000, 60000))
    random.shuffle(ports)
    loop = PromptLoop()
    for port in ports[:200]:
        try:
            return FTPServer(("127.0.0.1", port), handler, ioloop=loop)
        except OSError:
            continue
    raise SystemExit("no free port from 40000 to 59999")


def end_with_standard_input():
    """The test holds the server's standard input open; the pipe closes when the test ends,
    however it ends. A server left behind would also hold the test's error output open."""

    def watch():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


def main():
    end_with_standard_input()
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--security", choices=["plain", "explicit", "implicit"], default="plain")
    parser.add_argument("--certificates", help="folder for the throwaway certificates")
    parser.add_argument("--mode", default="normal",
                        choices=["normal", "silent", "short-store", "mixed-cwd", "no-size",
                                 "slow-store", "list-only", "hidden-files", "short-store-no-size",
                                 "no-rename", "no-rename-over", "case-insensitive",
                                 "hidden-dot-files", "no-listing", "endless-listing",
                                 "endless-stat", "passing-refusal"])
    parser.add_argument("--delay-ms", type=int, default=0)
    parser.add_argument("--max-connections-per-ip", type=int, default=0)
    args = parser.parse_args()
    if args.delay_ms < 0 or args.max_connections_per_ip < 0:
        parser.error("--delay-ms and --max-connections-per-ip take 0 or more")
    # TLS starts on the socket right after the AUTH reply is made; a held reply would go out
    # encrypted.
    if args.delay_ms and args.security != "plain":
        parser.error("--delay-ms works with plain FTP only")

    authorizer = Authorizer(args.root)
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    if args.security == "plain":
        handler = FTPHandler
        ca_pem = ""
    else:
        folder = args.certificates or tempfile.mkdtemp(prefix="kestrova-ftp-ca-")
        certfile, keyfile, ca_pem = make_certificates(folder)
        handler = tls_handlers(certfile, keyfile, args.security == "implicit")
    handler = delayed(misbehaving(restricted(handler, args.mode), args.mode), args.delay_ms / 1000)
    handler.authorizer = authorizer
    handler.permit_foreign_addresses = False
    handler.passive_ports = None

    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    server = listen(handler)
    server.max_cons_per_ip = args.max_connections_per_ip
    port = server.socket.getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    if ca_pem:
        sys.stdout.write("CA %s\n" % ca_pem)
    sys.stdout.write("READY\n")
    sys.stdout.flush()
    # No fixed poll timeout: the loop sleeps until the next held reply is due, and no longer.
    server.serve_forever(timeout=None, handle_exit=True)


if __name__ == "__main__":
    main()
