#!/usr/bin/env python3
"""Kalvio demo betting server: the betting server's protocol on loopback, for demos and tests.

    python3 demo_server.py --port 0 --db /tmp/demo.sqlite [--test-endpoints]

The first line on standard output is "PORT=<port>"; standard error gets one line per request.
This module is the HTTP layer only: commands live in commands.py, the database in store.py,
the seeded data in seed.py."""

import argparse
import datetime
import decimal
import functools
import http.server
import os
import pathlib
import re
import signal
import sys
import threading
import time
import traceback
import unicodedata
import urllib.parse

import catalogue
import commands
import commands_accounts
import protocol
import store

SCRIPT_PATH = "/kalvio/"  # ASPPATH of the sample configuration
WEB_PATH = "/web/"  # WEB_ROOT_PATH of the sample configuration
UPDATE_PATH = "/updates/"
TEST_PATH = "/test/"
# A package file or its detached signature, as the updater asks for them, or an index of the
# apt repository that scripts/publish-updates.sh makes of the folder: a plain name that
# cannot leave the update folder.
PACKAGE_FILE = re.compile(r"[A-Za-z0-9][A-Za-z0-9._+~-]{0,127}\.deb(\.sig)?"
                          r"|Packages(\.gz)?|Release|Release\.gpg|InRelease")
WEB_FOLDER = pathlib.Path(__file__).resolve().parent / "web"
LEDGER_PAGE = "ledger.html"
MAX_BODY = 1 << 20
CONTENT_TYPES = {".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8",
                 ".png": "image/png", ".jpg": "image/jpeg", ".svg": "image/svg+xml"}


def reply_line(name, value):
    # The terminal splits replies at line breaks and at p and br tags, so a value must carry
    # neither; our own data never does, but a stray one must not shift the lines after it.
    text = str(value).replace("\r", " ").replace("\n", " ").replace("<", " ")
    return f"{name}={text}"


def format_reply(reply):
    lines = [("STATUS", reply.status), ("ERRCODE", reply.errcode), ("ERRMSG", reply.errmsg),
             ("STATUS_DESC", reply.status_desc)] + list(reply.lines)
    return "<br>".join(reply_line(name, value) for name, value in lines).encode("utf-8")


def log_text(text):
    """Text for the request log on one line: a control character (a line break above all)
    or a line separator from a request becomes an escape, so a value cannot forge a line, and
    a backslash is doubled, so an escape cannot be forged either."""
    return "".join(_LOG_ESCAPES.get(c) or (
        f"\\u{ord(c):04x}" if unicodedata.category(c) in ("Cc", "Cf", "Zl", "Zp") else c)
        for c in text)


_LOG_ESCAPES = {"\\": "\\\\", "\r": "\\r", "\n": "\\n", "\t": "\\t"}


class RequestRefused(Exception):
    """A request the HTTP layer refuses before any command sees it."""

    def __init__(self, code, text):
        super().__init__(text)
        self.code = code


class DemoServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    block_on_close = False  # a stalled test request must not hold up the shutdown
    # Terminals, tests and benchmarks open many connections at once; the default queue of 5
    # turns a burst into dropped connections and retries a second later.
    request_queue_size = 128

    def __init__(self, port, handler, *, db, options, test_endpoints, versions,
                 update_folder=None):
        self.db = db
        self.update_folder = update_folder  # packages and signatures offered under /updates/
        self.options = options
        self.test_endpoints = test_endpoints
        self.versions = versions  # update file name -> version text
        self.stopping = threading.Event()
        super().__init__(("127.0.0.1", port), handler)

    @property
    def web_root(self):
        return f"http://127.0.0.1:{self.server_address[1]}{WEB_PATH}"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KalvioDemo/1.0"
    sys_version = ""

    def do_GET(self):
        self.serve()

    do_POST = do_GET

    def log_message(self, format, *args):
        pass  # serve() writes its own line, without bodies (they may hold passwords)

    def log_error(self, format, *args):
        self.write_log(f"error: {format % args}")

    # One request

    def serve(self):
        self.started = time.monotonic()
        self.notes = []
        self.answered = 0
        try:
            url = urllib.parse.urlsplit(self.path)
            self.route(url, self.read_body())
        except RequestRefused as refusal:
            # The rest of the request was not read: the connection cannot carry another.
            self.close_connection = True
            self.send_text(refusal.code, str(refusal))
        except Exception:
            traceback.print_exc(file=sys.stderr)
            if not self.answered:
                self.send_bytes(500, format_reply(protocol.Reply(
                    status=1, errcode=500, errmsg="Internal server error.",
                    status_desc="SERVER_ERROR")))

    def log_answer(self, code):
        # Written before the reply goes out, so a client that has its reply finds the line.
        self.answered = code
        milliseconds = round((time.monotonic() - self.started) * 1000)
        path = urllib.parse.urlsplit(self.path).path
        self.write_log(" ".join([f'"{self.command} {path}"', str(code), f"{milliseconds}ms",
                                 *self.notes]))

    def write_log(self, text):
        stamp = datetime.datetime.now().isoformat(sep=" ", timespec="seconds")
        sys.stderr.write(f"{stamp} {self.client_address[0]} {log_text(text)}\n")
        sys.stderr.flush()

    def read_body(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            body = b""
            while True:
                size = self.rfile.readline(64).split(b";")[0].strip()
                if not re.fullmatch(rb"[0-9A-Fa-f]{1,8}", size):
                    raise RequestRefused(400, "Bad chunk size")
                size = int(size, 16)
                if size == 0:
                    while self.rfile.readline(MAX_BODY).strip():  # trailer lines
                        pass
                    return body
                if len(body) + size > MAX_BODY:
                    raise RequestRefused(413, "Request body too large")
                body += self.rfile.read(size)
                self.rfile.readline(64)
        length = protocol.to_int(self.headers.get("Content-Length") or "0", 0)
        if length is None:
            raise RequestRefused(400, "Bad Content-Length")
        if length > MAX_BODY:
            raise RequestRefused(413, "Request body too large")
        return self.rfile.read(length) if length > 0 else b""

    def route(self, url, body):
        path = url.path
        lower = path.lower()
        if lower.startswith(SCRIPT_PATH):
            self.serve_command(lower[len(SCRIPT_PATH):], url, body)
        elif lower.startswith(WEB_PATH):
            self.serve_page(path[len(WEB_PATH):], url)
        elif lower.startswith(UPDATE_PATH) and lower[len(UPDATE_PATH):] in self.server.versions:
            version = self.server.versions[lower[len(UPDATE_PATH):]]
            self.send_bytes(200, f"{version}\r\n".encode("ascii"), "text/plain; charset=utf-8")
        elif lower.startswith(UPDATE_PATH) and self.server.update_folder:
            self.serve_package(path[len(UPDATE_PATH):])
        elif path.startswith(TEST_PATH) and self.server.test_endpoints:
            self.serve_test(path[len(TEST_PATH):], url, body)
        else:
            self.send_text(404, "Not found")

    def serve_package(self, name):
        # apt asks for the files of a flat repository ("deb URL ./") as ./NAME.
        if name.startswith("./"):
            name = name[2:]
        if not PACKAGE_FILE.fullmatch(name):
            self.send_text(404, "Not found")
            return
        try:
            data = (pathlib.Path(self.server.update_folder) / name).read_bytes()
        except OSError:
            self.send_text(404, "Not found")
            return
        self.send_bytes(200, data, "application/octet-stream")

    def serve_command(self, script, url, body):
        command = commands.SCRIPTS.get(script)
        if command is None:
            self.send_text(404, "No such script")
            return
        form_type = self.headers.get("Content-Type", "application/x-www-form-urlencoded")
        form = []
        if form_type.lower().startswith("application/x-www-form-urlencoded"):
            form = urllib.parse.parse_qsl(body.decode("utf-8", errors="replace"),
                                          keep_blank_values=True, errors="replace")
        ctx = protocol.Context(
            store=self.server.db, options=self.server.options, web_root=self.server.web_root,
            query=protocol.Fields(urllib.parse.parse_qsl(url.query, keep_blank_values=True,
                                                         errors="replace")),
            form=protocol.Fields(form))
        reply = commands.run(command, ctx)
        if isinstance(reply, protocol.Page):
            self.notes += [command.name, *ctx.log]
            self.send_bytes(200, reply.html.encode("utf-8"))
            return
        self.notes += [command.name, *ctx.log, f"STATUS={reply.status}",
                       f"ERRCODE={reply.errcode}"]
        self.send_bytes(200, format_reply(reply))

    def serve_page(self, name, url):
        # Only plain file names of the web folder: no sub-folders, no way out of it.
        page = WEB_FOLDER / name
        if (not re.fullmatch(r"[A-Za-z0-9_-]+\.[a-z]+", name) or not page.is_file()
                or page.suffix not in CONTENT_TYPES):
            self.send_text(404, "Not found")
            return
        if name == LEDGER_PAGE:
            # The ledger shows the account's entries from the database, in the page's frame.
            query = protocol.Fields(urllib.parse.parse_qsl(url.query, errors="replace"))
            text = commands_accounts.ledger_page(self.server.db, page.read_text("utf-8"),
                                                 query.get("terminalid"))
            self.send_bytes(200, text.encode("utf-8"), CONTENT_TYPES[page.suffix])
            return
        self.send_bytes(200, page.read_bytes(), CONTENT_TYPES[page.suffix])

    # Test endpoints: the raw material for the terminal's HTTP tests

    def serve_test(self, name, url, body):
        # A command post appends "?data1=..." to whatever the URL holds, so a test URL that
        # already has a query arrives as "hex=414243?data1=0": the value ends at that "?".
        query = {name: value.split("?", 1)[0] for name, value in
                 reversed(urllib.parse.parse_qsl(url.query, keep_blank_values=True))}
        if name == "echo":
            self.test_echo(url, body, query.get("reply", ""))
        elif name == "lines":
            count = protocol.to_int(query.get("n", "10"), 0, 400_000)
            if count is None:
                raise RequestRefused(400, "n must be a whole number from 0 to 400000")
            self.send_bytes(200, test_lines(count))
        elif name == "status":
            code = protocol.to_int(query.get("code", "500"), 200, 599)
            self.send_text(code or 500, f"HTTP status {code or 500}")
        elif name == "stall":
            seconds = protocol.to_decimal(query.get("seconds", "30"))
            if seconds is None:
                raise RequestRefused(400, "seconds must be a number")
            seconds = float(max(0, min(seconds, 600)))
            self.notes.append(f"stalling {seconds}s")
            self.server.stopping.wait(seconds)
            self.send_bytes(200, format_reply(protocol.Reply()))
        elif name == "cut":
            self.test_cut()
        elif name == "bytes":
            self.test_bytes(query)
        else:
            self.send_text(404, "Not found")

    def test_echo(self, url, body, reply=""):
        raw_path = self.path.split("?", 1)
        # "reply" adds lines of the test's own ("WID=9002;X=1"): what a booking must carry.
        extra = [line.encode("utf-8") for line in reply.split(";") if "=" in line]
        lines = [b"STATUS=0", b"ERRCODE=0", b"ERRMSG=", b"STATUS_DESC=OK", *extra,
                 b"METHOD=" + self.command.encode("latin-1"),
                 b"PATH=" + raw_path[0].encode("latin-1"),
                 b"QUERY=" + (raw_path[1] if len(raw_path) > 1 else "").encode("latin-1")]
        # The header parser decoded the bytes as Latin-1; encoding back gives them unchanged.
        for header, value in self.headers.items():
            lines.append(b"HEADER_" + header.lower().encode("latin-1") + b"="
                         + value.encode("latin-1"))
        lines.append(b"BODY=" + body)
        self.send_bytes(200, b"<br>".join(lines))

    def test_cut(self):
        part = b"STATUS=0<br>ERRCODE=0<br>ERRMSG=<br>A=1"
        self.log_answer(200)
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(part) + 1000))
        self.end_headers()
        self.wfile.write(part)
        self.wfile.flush()
        self.close_connection = True

    def test_bytes(self, query):
        try:
            data = bytes.fromhex(query.get("hex", ""))
        except ValueError:
            self.send_text(400, "hex must be pairs of hexadecimal digits")
            return
        charset = query.get("charset", "")
        if charset and not re.fullmatch(r"[A-Za-z0-9._:-]+", charset):
            self.send_text(400, "bad charset")
            return
        self.send_bytes(200, data, f"text/html; charset={charset}" if charset else "text/html")

    # Sending

    def send_text(self, code, text):
        self.send_bytes(code, text.encode("utf-8"), "text/plain; charset=utf-8")

    def send_bytes(self, code, data, content_type="text/html; charset=utf-8"):
        self.log_answer(code)
        head = [f"{self.protocol_version} {code} {self.responses.get(code, ('',))[0]}",
                f"Server: {self.version_string().strip()}", f"Date: {self.date_time_string()}",
                f"Content-Type: {content_type}", f"Content-Length: {len(data)}",
                "Cache-Control: no-store"]
        if self.close_connection:
            head.append("Connection: close")
        # Head and body in one write: a body sent after the head in a write of its own waits
        # (Nagle) for the client's delayed acknowledgement of the head, some 40 ms a reply.
        self.wfile.write("\r\n".join(head).encode("latin-1") + b"\r\n\r\n" + data)


@functools.lru_cache(maxsize=4)
def test_lines(count):
    """A reply of count numbered lines, made once: a client's timing is not the server's."""
    lines = [(f"NAME_{i}", f"value {i:07d} of a long reply, padded to 40")
             for i in range(1, count + 1)]
    return format_reply(protocol.Reply(lines=lines))


# Command line

def version_text(text):
    try:
        value = decimal.Decimal(text)
    except decimal.InvalidOperation:
        raise argparse.ArgumentTypeError(f"not a version number: {text!r}")
    if not value.is_finite() or value < 0:
        raise argparse.ArgumentTypeError(f"not a version number: {text!r}")
    return text


def feature_list(text):
    try:
        numbers = {int(part) for part in text.split(",") if part.strip()}
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a list of feature numbers: {text!r}")
    if any(n < 1 for n in numbers):
        raise argparse.ArgumentTypeError("feature numbers start at 1")
    return numbers


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="Kalvio demo betting server (loopback only).")
    parser.add_argument("--port", type=int, required=True,
                        help="port on 127.0.0.1; 0 takes a free one (printed as PORT=<port>)")
    parser.add_argument("--db", required=True,
                        help="SQLite database file; created and seeded when it does not exist")
    parser.add_argument("--test-endpoints", action="store_true",
                        help="serve /test/echo, /test/lines, /test/status, /test/stall,"
                             " /test/cut and /test/bytes for HTTP tests")
    parser.add_argument("--min-app-version", type=version_text, default="4.00",
                        help="oldest terminal version allowed to log on (default 4.00)")
    parser.add_argument("--server-version", type=version_text, default="4.11",
                        help="version offered in /updates/kalvio.txt (default 4.11)")
    parser.add_argument("--pellam-version", type=version_text,
                        help="version offered in /updates/pellam.txt (default: --server-version)")
    parser.add_argument("--update-folder", metavar="DIR",
                        help="offer the packages (*.deb) and their signatures (*.deb.sig) in DIR"
                             " under /updates/, beside the version files")
    parser.add_argument("--feature-off", type=feature_list, action="append", default=[],
                        metavar="N[,N...]",
                        help="withdraw these terminal features (FEATUREID[N]=1); repeatable")
    parser.add_argument("--big-league", type=int, nargs="?", const=5000, default=0,
                        metavar="FIXTURES",
                        help="add \"Big League\" with this many fixtures (default 5000)")
    return parser.parse_args(argv)


def main(argv=None):
    args = parse_arguments(argv)
    if args.big_league > 0:
        catalogue.add_big_league(args.big_league)
    try:
        db = store.Store(args.db)
    except (RuntimeError, OSError, store.sqlite3.Error) as error:
        print(f"demo server: {error}", file=sys.stderr)
        return 2
    options = protocol.Options(
        min_app_version=decimal.Decimal(args.min_app_version),
        features_off=frozenset(n for group in args.feature_off for n in group))
    versions = {"kalvio.txt": args.server_version,
                "pellam.txt": args.pellam_version or args.server_version}
    try:
        server = DemoServer(args.port, Handler, db=db, options=options,
                            test_endpoints=args.test_endpoints, versions=versions,
                            update_folder=args.update_folder)
    except OSError as error:
        print(f"demo server: cannot listen on 127.0.0.1:{args.port}: {error}", file=sys.stderr)
        return 2
    print(f"PORT={server.server_address[1]}", flush=True)
    print(f"demo server on http://127.0.0.1:{server.server_address[1]}, database"
          f" {os.path.abspath(args.db)}", file=sys.stderr, flush=True)

    def stop(signum, frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.stopping.set()
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
