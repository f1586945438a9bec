#!/usr/bin/env python3
"""Starts one of the FTP servers that web hosts run (vsftpd, ProFTPD or Pure-FTPd, from the
folder where scripts/install-deps unpacks them) on 127.0.0.1, a free port and a passive port range
of its own, with a config file written here, for the interop tests.

The login is a user of this machine (see systemuser.h): vsftpd checks it through PAM, ProFTPD and
Pure-FTPd through password files of their own that map the same name and password to the same
user. The server serves --root, which that user can write.

Prints "PORT <number>", "CA <file>" for TLS, then "READY" once the server accepts connections.
Ends, and takes the server with it, when its standard input closes or when it is killed.
"""

import argparse
import ctypes
import os
import random
import signal
import socket
import subprocess
import sys
import threading
import time

from certificates import make_certificates

SERVERS = "/opt/kestrova-test-servers"
PAM_SERVICE = "kestrova-test-vsftpd"


def free_port(exclude=()):
    for _ in range(200):
        port = random.randrange(40000, 60000)
        if port in exclude:
            continue
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", port))
                return port
            except OSError:
                continue
    raise SystemExit("no free port from 40000 to 59999")


def passive_range():
    # Above the system's range of ports for outgoing connections (32768 to 60999): a client port
    # in TIME_WAIT there would keep vsftpd from listening on it, and after ten tries it gives up
    # ("500 OOPS: priv_sock_get_int").
    first = random.randrange(61000, 65400, 100)
    return first, first + 99


def write(path, text):
    with open(path, "w") as out:
        out.write(text)


def vsftpd(args, folder, port, passive, tls):
    # PAM looks for services in /etc/pam.d alone; this one checks the system's password.
    write("/etc/pam.d/" + PAM_SERVICE,
          "auth required pam_unix.so\naccount required pam_unix.so\n"
          "session required pam_permit.so\n")
    empty = os.path.join(folder, "empty")
    os.mkdir(empty, 0o555)
    lines = [
        "listen=YES", "listen_address=127.0.0.1", "listen_port=%d" % port, "background=NO",
        "anonymous_enable=NO", "local_enable=YES", "write_enable=YES", "local_umask=022",
        "pam_service_name=" + PAM_SERVICE, "local_root=" + args.root,
        "pasv_enable=YES", "pasv_address=127.0.0.1",
        "pasv_min_port=%d" % passive[0], "pasv_max_port=%d" % passive[1],
        "secure_chroot_dir=" + empty, "nopriv_user=nobody", "xferlog_enable=NO",
        # A container may forbid the system call filter vsftpd sets up.
        "seccomp_sandbox=NO",
        "max_per_ip=%d" % (args.session_limit or 50),
    ]
    if args.no_rename:
        lines.append("cmds_denied=RNFR,RNTO")
    if tls:
        certfile, keyfile = tls
        lines += ["ssl_enable=YES", "rsa_cert_file=" + certfile, "rsa_private_key_file=" + keyfile,
                  "force_local_logins_ssl=YES", "force_local_data_ssl=YES",
                  "require_ssl_reuse=NO",
                  "implicit_ssl=%s" % ("YES" if args.security == "implicit" else "NO")]
    config = os.path.join(folder, "vsftpd.conf")
    write(config, "\n".join(lines) + "\n")
    return [SERVERS + "/usr/sbin/vsftpd", config]


def hashed(password):
    return subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=password, text=True,
                          capture_output=True, check=True).stdout.strip()


def proftpd(args, folder, port, passive, tls):
    passwd = os.path.join(folder, "passwd")
    group = os.path.join(folder, "group")
    write(passwd, "%s:%s:%d:%d::%s:/bin/false\n"
          % (args.user, hashed(args.password), args.uid, args.gid, args.root))
    write(group, "kestrova-test:x:%d:\n" % args.gid)
    os.chmod(passwd, 0o600)
    os.chmod(group, 0o600)
    lines = [
        "ServerType standalone", "DefaultServer on", "UseIPv6 off",
        "DefaultAddress 127.0.0.1", "SocketBindTight on", "Port %d" % port,
        "PassivePorts %d %d" % passive, "MasqueradeAddress 127.0.0.1",
        "User nobody", "Group nogroup", "Umask 022", "AllowOverwrite on",
        "PidFile %s/proftpd.pid" % folder, "ScoreboardFile %s/proftpd.scoreboard" % folder,
        "SystemLog %s/proftpd.log" % folder, "WtmpLog off", "TransferLog none",
        "DelayTable none", "UseReverseDNS off",
        "AuthOrder mod_auth_file.c", "AuthUserFile " + passwd, "AuthGroupFile " + group,
        "RequireValidShell off", "DefaultRoot ~",
        # As Debian's own configuration: at most 30 sessions, the 31st closed unanswered.
        "MaxInstances %d" % (args.session_limit or 30),
        "ModulePath %s/usr/lib/proftpd" % SERVERS,
    ]
    if args.no_rename:
        lines += ["<Limit RNFR RNTO>", "DenyAll", "</Limit>"]
    if tls:
        certfile, keyfile = tls
        lines += ["LoadModule mod_tls.c", "TLSEngine on", "TLSRequired on",
                  "TLSProtocol TLSv1.2 TLSv1.3", "TLSRSACertificateFile " + certfile,
                  "TLSRSACertificateKeyFile " + keyfile, "TLSLog %s/tls.log" % folder,
                  "TLSVerifyClient off", "TLSRenegotiate none",
                  "TLSOptions NoSessionReuseRequired%s"
                  % (" UseImplicitSSL" if args.security == "implicit" else "")]
    config = os.path.join(folder, "proftpd.conf")
    write(config, "\n".join(lines) + "\n")
    return [SERVERS + "/usr/sbin/proftpd", "--nodaemon", "--config", config]


def pure_ftpd(args, folder, port, passive, tls):
    if args.security == "implicit":
        raise SystemExit("Pure-FTPd has no implicit TLS")
    passwd = os.path.join(folder, "pureftpd.passwd")
    database = os.path.join(folder, "pureftpd.pdb")
    # Home "root/./" chroots the virtual user into the root, as hosts do.
    write(passwd, "%s:%s:%d:%d::%s/./::::::::::::\n"
          % (args.user, hashed(args.password), args.uid, args.gid, args.root))
    subprocess.run([SERVERS + "/usr/bin/pure-pw", "mkdb", database, "-f", passwd], check=True)
    command = [SERVERS + "/usr/sbin/pure-ftpd", "--bind", "127.0.0.1,%d" % port,
               "--passiveportrange", "%d:%d" % passive, "--forcepassiveip", "127.0.0.1",
               "--login", "puredb:" + database, "--noanonymous", "--minuid", "1",
               "--umask", "133:022", "--maxclientsnumber", "20",
               "--maxclientsperip", str(args.session_limit or 20),
               "--altlog", "clf:%s/transfer.log" % folder]
    if args.no_rename:
        command.append("--norename")
    if tls:
        certfile, keyfile = tls
        command += ["--tls", "2", "--certfile", "%s,%s" % (certfile, keyfile)]
    return command


def die_with_parent():
    # The server goes when this launcher goes, even when the test kills the launcher outright.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def listening(port):
    # Read off the kernel's table rather than by connecting: a trial session would count against
    # a session limit the test sets.
    wanted = "0100007F:%04X" % port
    with open("/proc/net/tcp") as table:
        return any(line.split()[1] == wanted and line.split()[3] == "0A"
                   for line in list(table)[1:])


def wait_until_listening(port, server):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and server.poll() is None:
        if listening(port):
            return True
        time.sleep(0.05)
    return False


def serve(command, folder, port, ca_pem, stdin_to_log=False, env=None, as_user=None):
    """Runs the server `command`, prints "PORT", "CA" and "READY" once it listens on `port`, and
    ends with it, taking it down when the standard input closes or the launcher is asked to end.
    `as_user` is a (uid, gid) to run the server as."""
    # The server's output goes to a log that is shown when the launcher ends, never to the test's
    # own output: a server process left behind would hold that open.
    log = open(os.path.join(folder, "server.log"), "w+")

    def start():
        die_with_parent()
        if as_user:
            os.setgroups([])
            os.setgid(as_user[1])
            os.setuid(as_user[0])

    server = subprocess.Popen(command, stdin=log if stdin_to_log else subprocess.DEVNULL,
                              stdout=log, stderr=log, env=env, start_new_session=True,
                              preexec_fn=start)

    def show_log():
        log.seek(0)
        sys.stderr.write(log.read())
        sys.stderr.flush()

    def end(*_):
        # The whole group: sessions the server forked end with it.
        try:
            os.killpg(server.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        show_log()
        os._exit(0)

    signal.signal(signal.SIGTERM, end)
    threading.Thread(target=lambda: (sys.stdin.read(), end()), daemon=True).start()
    if not wait_until_listening(port, server):
        show_log()
        raise SystemExit("the server did not start listening on port %d" % port)
    sys.stdout.write("PORT %d\n" % port)
    if ca_pem:
        sys.stdout.write("CA %s\n" % ca_pem)
    sys.stdout.write("READY\n")
    sys.stdout.flush()
    server.wait()
    show_log()
    raise SystemExit("the server ended (exit status %d)" % server.returncode)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", choices=["vsftpd", "proftpd", "pure-ftpd"], required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--uid", type=int, required=True)
    parser.add_argument("--gid", type=int, required=True)
    parser.add_argument("--security", choices=["plain", "explicit", "implicit"], default="plain")
    parser.add_argument("--session-limit", type=int, default=0,
                        help="sessions at once from one address; 0 for the server's own limit")
    parser.add_argument("--no-rename", action="store_true",
                        help="refuse every rename, as some hosts are configured")
    parser.add_argument("--folder", required=True, help="for the config, certificates and logs")
    args = parser.parse_args()

    port = free_port()
    passive = passive_range()
    tls = None
    ca_pem = ""
    if args.security != "plain":
        certfile, keyfile, ca_pem = make_certificates(args.folder)
        tls = (certfile, keyfile)
    configure = {"vsftpd": vsftpd, "proftpd": proftpd, "pure-ftpd": pure_ftpd}[args.server]
    command = configure(args, args.folder, port, passive, tls)
    # vsftpd writes its start-up errors to its standard input (an inetd socket).
    serve(command, args.folder, port, ca_pem, stdin_to_log=True)


if __name__ == "__main__":
    main()
