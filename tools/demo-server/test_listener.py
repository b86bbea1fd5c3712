"""The demo server's listener, log, database file and texts, over real HTTP on loopback."""

import http.client
import os
import pathlib
import shutil
import socket
import sqlite3
import stat
import tempfile
import threading
import time
import unittest

import demo_server
import seed
import test_demo_server

# A dropped connection attempt is retried after a second: any connection that takes this long
# was dropped by a full listen queue.
SYN_RETRY = 0.9


class ListenerTest(test_demo_server.ServerFixture, unittest.TestCase):
    def address(self):
        host, port = self.origin[len("http://"):].split(":")
        return host, int(port)

    def log_lines(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read().decode("utf-8").splitlines()

    def test_fifty_clients_at_once_are_all_answered_without_delay(self):
        count = 50
        barrier = threading.Barrier(count)
        results = [None] * count

        def client(n):
            barrier.wait(10)
            started = time.monotonic()
            try:
                connection = http.client.HTTPConnection(*self.address(), timeout=10)
                connection.connect()
                connected = time.monotonic() - started
                connection.request("GET", "/updates/kalvio.txt")
                results[n] = (connected, connection.getresponse().read())
                connection.close()
            except OSError as error:
                results[n] = error

        threads = [threading.Thread(target=client, args=(n,)) for n in range(count)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(30)
        failures = [r for r in results if not isinstance(r, tuple)]
        self.assertEqual(failures, [])
        self.assertEqual({body for _, body in results}, {b"4.11\r\n"})
        self.assertLess(max(connected for connected, _ in results), SYN_RETRY)

    def test_keep_alive_requests_do_not_wait_for_acknowledgements(self):
        connection = http.client.HTTPConnection(*self.address(), timeout=10)
        connection.request("GET", "/updates/kalvio.txt")  # connected and warmed up
        connection.getresponse().read()
        started = time.monotonic()
        for _ in range(20):
            connection.request("GET", "/updates/kalvio.txt")
            self.assertEqual(connection.getresponse().read(), b"4.11\r\n")
        # A body sent after its head in a second write waits some 40 ms for the client's
        # delayed acknowledgement: 20 replies would take 800 ms.
        self.assertLess(time.monotonic() - started, 0.4)
        connection.close()

    def test_a_request_cannot_forge_a_log_line(self):
        stamp = "2024-01-01 00:00:00 127.0.0.1"
        values = [f"x\r\n{stamp} forged", f"x\n{stamp} forged", f"x\u2028{stamp} forged",
                  f"x\x85{stamp} forged", f"x\x1b[2K\r{stamp} forged", "x\\n forged"]
        logon = self.log_on()
        for value in values:
            self.command("getwin.asp", logon, {"Type": "1", "RECEIPT": value})
            self.request("/kalvio/login.asp", {"username": value, "password": "x",
                                               "SessionID": "1", "AppVersion": "4.11"})
        first, *lines = self.log_lines()
        self.assertTrue(first.startswith("demo server on "))
        requests = [line for line in lines if '"POST /kalvio/' in line]
        self.assertEqual(len(requests), 1 + 2 * len(values))  # the logon, then two a value
        self.assertFalse([line for line in lines if line.startswith(stamp)])
        for line in lines:
            self.assertRegex(line, r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d 127\.0\.0\.1 ")
            self.assertNotRegex(line, r"[\x00-\x1f\x7f-\x9f]")
        self.assertTrue(any(r"receipt=x\r\n2024-01-01" in line for line in lines))
        self.assertTrue(any(r"receipt=x\\n forged" in line for line in lines))

    def test_a_malformed_body_is_refused_before_any_command(self):
        cases = [  # headers, first bytes of the body, HTTP status
            ({"Content-Length": "abc"}, b"", 400),
            ({"Content-Length": "-5"}, b"", 400),
            ({"Content-Length": "99999999999999999999999"}, b"", 400),
            ({"Content-Length": str(demo_server.MAX_BODY + 1)}, b"", 413),
            ({"Transfer-Encoding": "chunked"}, b"zz\r\n", 400),
            ({"Transfer-Encoding": "chunked"}, b"-1\r\n", 400),
            ({"Transfer-Encoding": "chunked"}, b"7fffffff\r\n", 413),
        ]
        for headers, body, status in cases:
            with self.subTest(headers=headers, body=body):
                with socket.create_connection(self.address(), timeout=10) as raw:
                    head = "".join(f"{name}: {value}\r\n" for name, value in headers.items())
                    raw.sendall(f"POST /kalvio/login.asp HTTP/1.1\r\nHost: x\r\n{head}\r\n"
                                .encode() + body)
                    reply = raw.makefile("rb").readline()
                self.assertEqual(reply.split()[1], str(status).encode())
        self.assertFalse(any("Traceback" in line for line in self.log_lines()))


class DatabaseFileTest(unittest.TestCase):
    def setUp(self):
        self.folder = self.enterContext(tempfile.TemporaryDirectory())
        self.log = self.enterContext(open(pathlib.Path(self.folder) / "server.log", "w+b"))

    def start(self, db):
        server, origin = test_demo_server.start_server(db, [], self.log)
        self.addCleanup(server.stdout.close)
        self.addCleanup(server.wait, 10)
        self.addCleanup(server.terminate)
        return origin

    def test_the_database_and_its_log_files_are_the_owners_alone(self):
        db = pathlib.Path(self.folder) / "fresh.sqlite"
        umask = os.umask(0o022)  # as most shells start a program
        try:
            origin = self.start(db)
        finally:
            os.umask(umask)
        fixture = test_demo_server.ServerFixture()
        fixture.origin = origin
        self.assertNotEqual(fixture.log_on()["LoginID"], "0")
        for suffix in ("", "-wal", "-shm"):
            with self.subTest(file=db.name + suffix):
                mode = stat.S_IMODE(os.stat(f"{db}{suffix}").st_mode)
                self.assertEqual(mode & 0o077, 0, oct(mode))

    def test_a_database_with_older_texts_gets_the_new_ones(self):
        db = pathlib.Path(self.folder) / "older.sqlite"
        shutil.copyfile(test_demo_server.seeded_database(), db)
        with sqlite3.connect(db) as older:
            older.execute("UPDATE text_sets SET version = 1")
            older.execute("UPDATE texts SET text = 'DizUvo' WHERE number = 263")
        older.close()
        fixture = test_demo_server.ServerFixture()
        fixture.origin = self.start(db)
        texts = fixture.request("/kalvio/strdata.asp", query="type=1&regionid=1")
        self.assertEqual(texts["VERSION"], str(seed.TEXT_VERSION))
        self.assertGreater(int(texts["VERSION"]), 1)
        # The function buttons' captions are plain words that say what each one does.
        buttons = (4, 263, 230, 11, 271, 240, 294, 321, 308, 52, 72, 8)
        for number in buttons:
            with self.subTest(text=number):
                self.assertRegex(texts[f"TEXTSTRING({number})"], r"^[A-Z][a-z]+( [A-Z][a-z]+)*$")


if __name__ == "__main__":
    unittest.main()
