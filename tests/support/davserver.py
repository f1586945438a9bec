#!/usr/bin/env python3
"""Starts one of the WebDAV servers hosts run (Apache 2.4 with mod_dav_fs, nginx with its DAV
modules, or `rclone serve webdav`) on 127.0.0.1 and a free port, with a config written here, a
login of its own and, over HTTPS, a certificate from a throwaway authority, for the interop tests.

Run as root, the server runs as --uid/--gid (the login that owns --root); otherwise as the user
running the test.

Prints "PORT <number>", "CA <file>" for HTTPS, then "READY" once the server accepts connections.
Ends, and takes the server with it, when its standard input closes or when it is killed.
"""

import argparse
import base64
import grp
import hashlib
import os
import pwd
import sys

# The scripts beside this one are read, never compiled into the source tree.
sys.dont_write_bytecode = True

from certificates import make_certificates
from realftpserver import free_port, serve, write

NGINX = "/opt/kestrova-test-servers/webdav/usr"
APACHE_MODULES = "/usr/lib/apache2/modules"
REALM = "kestrova-test"


def as_root():
    return os.geteuid() == 0


def apache(args, folder, port, tls):
    if args.digest:
        digest = hashlib.md5(("%s:%s:%s" % (args.user, REALM, args.password)).encode()).hexdigest()
        write(os.path.join(folder, "passwords"), "%s:%s:%s\n" % (args.user, REALM, digest))
    else:
        sha = base64.b64encode(hashlib.sha1(args.password.encode()).digest()).decode()
        write(os.path.join(folder, "passwords"), "%s:{SHA}%s\n" % (args.user, sha))
    locks = os.path.join(folder, "locks")
    os.mkdir(locks)
    modules = ["mpm_event", "alias", "authz_core", "authn_core", "authn_file", "authz_user",
               "dav", "dav_fs", "auth_digest" if args.digest else "auth_basic"]
    if tls:
        modules.append("ssl")
    if args.no_move:
        modules.append("allowmethods")
    lines = ["LoadModule %s_module %s/mod_%s.so" % (m, APACHE_MODULES, m) for m in modules]
    lines += [
        "ServerRoot " + folder, "ServerName 127.0.0.1", "Listen 127.0.0.1:%d" % port,
        "PidFile %s/httpd.pid" % folder, "DefaultRuntimeDir " + folder,
        "ErrorLog /dev/stderr", "LogLevel error",
        "KeepAlive On", "MaxKeepAliveRequests 0", "KeepAliveTimeout 30",
        "DAVLockDB %s/lockdb" % locks, "DocumentRoot " + args.root,
        # A folder that moved, as a host tells of an old address.
        "Redirect 301 /moved/ /",
        '<Directory "%s">' % args.root,
        "Dav On", "AllowOverride None", "Options FollowSymLinks",
        "AuthType %s" % ("Digest" if args.digest else "Basic"), 'AuthName "%s"' % REALM,
        "AuthUserFile %s/passwords" % folder, "Require valid-user",
    ]
    if args.no_move:
        lines.append("AllowMethods GET HEAD OPTIONS PROPFIND PUT MKCOL DELETE")
    lines.append("</Directory>")
    if tls:
        lines += ["SSLEngine on", "SSLCertificateFile " + tls[0],
                  "SSLCertificateKeyFile " + tls[1]]
    if as_root():
        lines += ["User #%d" % args.uid, "Group #%d" % args.gid]
        os.chown(locks, args.uid, args.gid)
    config = os.path.join(folder, "httpd.conf")
    write(config, "\n".join(lines) + "\n")
    return ["/usr/sbin/apache2", "-f", config, "-DFOREGROUND"], None


def nginx(args, folder, port, tls):
    sha = base64.b64encode(hashlib.sha1(args.password.encode()).digest()).decode()
    write(os.path.join(folder, "passwords"), "%s:{SHA}%s\n" % (args.user, sha))
    methods = "PUT DELETE MKCOL" + ("" if args.no_move else " COPY MOVE")
    lines = [
        "load_module %s/lib/nginx/modules/ngx_http_dav_ext_module.so;" % NGINX,
        "daemon off;", "worker_processes 1;", "pid %s/nginx.pid;" % folder,
        "error_log stderr warn;",
        "events { worker_connections 256; }",
        "http {", "access_log off;", "default_type application/octet-stream;",
        "client_max_body_size 0;", "keepalive_requests 100000;", "keepalive_timeout 30s;",
    ]
    lines += ["%s_temp_path %s/%s;" % (kind, folder, kind)
              for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi")]
    lines += [
        "server {", "listen 127.0.0.1:%d%s;" % (port, " ssl" if tls else ""),
        "root %s;" % args.root,
        "location / {", 'auth_basic "%s";' % REALM, "auth_basic_user_file %s/passwords;" % folder,
        "dav_methods %s;" % methods, "dav_ext_methods PROPFIND OPTIONS;",
        "dav_access user:rw group:r all:r;", "}",
    ]
    if tls:
        lines += ["ssl_certificate %s;" % tls[0], "ssl_certificate_key %s;" % tls[1]]
    lines += ["}", "}"]
    if as_root():
        user = pwd.getpwuid(args.uid).pw_name
        group = grp.getgrgid(args.gid).gr_name
        lines.insert(1, "user %s %s;" % (user, group))
    config = os.path.join(folder, "nginx.conf")
    write(config, "\n".join(lines) + "\n")
    return [NGINX + "/sbin/nginx", "-p", folder, "-e", "stderr", "-c", config], None


def rclone(args, folder, port, tls):
    if args.no_move or args.digest:
        raise SystemExit("rclone refuses no MOVE and logs in with basic authentication only")
    home = os.path.join(folder, "home")
    os.mkdir(home)
    command = ["rclone", "serve", "webdav", args.root, "--addr", "127.0.0.1:%d" % port,
               "--user", args.user, "--pass", args.password,
               "--config", os.path.join(home, "rclone.conf"),
               # Changes the tests make on the disk show at once, as on the other servers.
               "--dir-cache-time", "0s"]
    if tls:
        command += ["--cert", tls[0], "--key", tls[1]]
    if as_root():
        os.chown(home, args.uid, args.gid)
        for path in tls or ():
            os.chown(path, args.uid, args.gid)
    return command, {"HOME": home, "XDG_CACHE_HOME": home, "PATH": os.environ["PATH"]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", choices=["apache", "nginx", "rclone"], required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--uid", type=int, default=-1)
    parser.add_argument("--gid", type=int, default=-1)
    parser.add_argument("--plain", action="store_true", help="HTTP rather than HTTPS")
    parser.add_argument("--no-move", action="store_true",
                        help="refuse MOVE and COPY, as some hosts are configured")
    parser.add_argument("--digest", action="store_true", help="digest login (Apache)")
    parser.add_argument("--folder", required=True, help="for the config, certificates and logs")
    args = parser.parse_args()
    if as_root() and args.uid < 0:
        raise SystemExit("run as root, the server needs --uid and --gid")
    # The server, running as the login, passes through this folder to its own files.
    os.chmod(args.folder, 0o711)

    port = free_port()
    tls = None
    ca_pem = ""
    if not args.plain:
        certfile, keyfile, ca_pem = make_certificates(args.folder)
        tls = (certfile, keyfile)
    configure = {"apache": apache, "nginx": nginx, "rclone": rclone}[args.server]
    command, environment = configure(args, args.folder, port, tls)

    # rclone drops to the login here; Apache and nginx do so themselves.
    as_user = (args.uid, args.gid) if as_root() and args.server == "rclone" else None
    serve(command, args.folder, port, ca_pem, env=environment, as_user=as_user)

if __name__ == "__main__":
    main()
