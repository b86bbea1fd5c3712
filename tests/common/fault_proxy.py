"""A loopback proxy in front of the demo server that breaks chosen replies on purpose, so the
terminal's tests can see what the agent is told when the network fails at the worst moment.

    python3 fault_proxy.py --upstream PORT      (prints PORT=<its own port> first)

Every request goes on to 127.0.0.1:<upstream> unchanged and its reply comes back unchanged,
unless a fault is armed with GET /__fault?kind=K&path=P[&to=URL]: the next request whose path
contains P then meets fault K, once:

    cut       the server gets the request (and books it); the terminal gets half a reply
    drop      the server gets the request; the connection closes before any reply
    garbage   the server gets the request; the terminal gets a page without a status block
    excess    the server gets the request; the terminal gets the whole reply, announced with a
              Content-Length of half its length
    reset     the server gets the request; the terminal gets half a reply without a length,
              then the connection is reset
    status103 the server never sees it; the terminal is told its session has ended
    redirect  the server never sees it; the terminal is sent on to URL with HTTP 307
    drip      the server never sees it; the terminal gets one byte every half second, for
              at most five minutes
    hold      the server books it; its answer is held back for five minutes
    short     the server books it; the terminal gets its reply up to and with TO (the first
              place it occurs), without a length, and an orderly close: nothing in HTTP
              tells it the reply is not whole

GET /__fault/count?path=P answers how many requests with P in their path reached the server.
"""

import argparse
import http.client
import http.server
import socket
import struct
import sys
import threading
import time
import urllib.parse

CONTROL = "/__fault"
FAULTS = ("cut", "drop", "garbage", "status103", "redirect", "drip", "hold", "excess", "reset",
          "short")
HOP_HEADERS = {"connection", "keep-alive", "transfer-encoding", "content-length", "host"}


class Proxy(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64

    def __init__(self, upstream):
        super().__init__(("127.0.0.1", 0), Handler)
        self.upstream = upstream
        self.lock = threading.Lock()
        self.armed = []  # (kind, path part, redirect target)
        self.forwarded = []  # paths that reached the server

    def take_fault(self, path):
        with self.lock:
            for i, (kind, part, target) in enumerate(self.armed):
                if part in path:
                    del self.armed[i]
                    return kind, target
        return None, None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.handle_request()

    def do_POST(self):
        self.handle_request()

    def handle_request(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        if self.path.startswith(CONTROL):
            self.control()
            return
        kind, target = self.server.take_fault(self.path)
        if kind == "status103":
            self.answer(200, b"STATUS=103<br>ERRCODE=0<br>ERRMSG=The session has ended."
                             b"<br>STATUS_DESC=SESSION_ENDED<br>")
            return
        if kind == "redirect":
            self.send_response(307)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if kind == "drip":
            self.drip()
            return
        status, headers, data = self.forward(body)
        if kind == "hold":
            # The server has booked it; the answer waits until the client is gone.
            time.sleep(300)
            self.close_connection = True
            return
        if kind == "drop":
            self.close_connection = True
            return
        if kind == "short":
            end = data.find(target.encode("utf-8"))
            self.send_response(status)
            self.send_header("Content-Type", headers.get("Content-Type", "text/html"))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data[: end + len(target)] if end >= 0 else data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        if kind in ("cut", "excess", "reset"):
            self.broken(kind, status, headers.get("Content-Type", "text/html"), data)
            return
        if kind == "garbage":
            self.answer(200, b"<html><body>Internal error</body></html>")
            return
        self.answer(status, data, headers.get("Content-Type", "text/html; charset=utf-8"))

    def broken(self, kind, status, content_type, data):
        """The reply, broken on the way: cut short of its Content-Length, longer than it, or
        half of it without a length and then a reset connection."""
        half = data[: len(data) // 2]
        if kind == "excess":
            # Head, body and the excess in one write, so the client always reads the excess
            # with the rest (in two writes it may stop at the announced length first).
            head = (f"HTTP/1.1 {status} OK\r\nContent-Type: {content_type}\r\n"
                    f"Content-Length: {len(half)}\r\nConnection: close\r\n\r\n")
            self.wfile.write(head.encode("latin-1") + data)
            self.wfile.flush()
            self.close_connection = True
            return
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if kind == "reset":
            self.send_header("Connection", "close")
        else:
            self.send_header("Content-Length", str(len(data) if kind == "cut" else len(half)))
        self.end_headers()
        # The body in one write: the client reads an excess together with the rest.
        self.wfile.write(data if kind == "excess" else half)
        self.wfile.flush()
        self.close_connection = True
        if kind == "reset":
            time.sleep(0.2)  # the half is read before the reset
            # A linger of 0 makes the close a reset (RST), not an orderly end of the reply;
            # closed here, before the server's orderly shutdown can send its end.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                       struct.pack("ii", 1, 0))
            self.rfile.close()
            self.connection.close()

    def drip(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", "1000000")
        self.end_headers()
        self.close_connection = True
        try:
            for _ in range(600):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(0.5)
        except OSError:
            pass  # the client gave up, as it should

    def forward(self, body):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.upstream, timeout=60)
        headers = {k: v for k, v in self.headers.items() if k.lower() not in HOP_HEADERS}
        connection.request(self.command, self.path, body=body or None, headers=headers)
        reply = connection.getresponse()
        data = reply.read()
        connection.close()
        with self.server.lock:
            self.server.forwarded.append(self.path)
        return reply.status, dict(reply.getheaders()), data

    def control(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        part = query.get("path", "")
        if url.path == CONTROL + "/count":
            with self.server.lock:
                count = sum(1 for path in self.server.forwarded if part in path)
            self.answer(200, f"STATUS=0<br>ERRCODE=0<br>COUNT={count}<br>".encode())
            return
        kind = query.get("kind", "")
        if kind not in FAULTS or not part:
            self.answer(400, b"unknown fault")
            return
        with self.server.lock:
            self.server.armed.append((kind, part, query.get("to", "")))
        self.answer(200, b"STATUS=0<br>ERRCODE=0<br>ARMED=1<br>")

    def answer(self, status, data, content_type="text/html; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--upstream", type=int, required=True)
    args = parser.parse_args()
    proxy = Proxy(args.upstream)
    print(f"PORT={proxy.server_address[1]}", flush=True)
    try:
        proxy.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
