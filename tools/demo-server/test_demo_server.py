"""Tests of the demo server over real HTTP on loopback. Run from this folder:

    python3 -m unittest
"""

import configparser
import http.client
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.parse
import urllib.request

HERE = pathlib.Path(__file__).resolve().parent
CONFIG = HERE.parent.parent / "config"

sys.path.insert(0, str(HERE))
import commands  # noqa: E402
import demo_server  # noqa: E402
import store  # noqa: E402

_template = None


def seeded_database():
    """A database seeded once per test run: seeding hashes the agents' passwords, which is
    slow on purpose, so each test's server starts from a copy."""
    global _template
    if _template is None:
        _template = tempfile.TemporaryDirectory()
        store.Store(str(pathlib.Path(_template.name) / "seeded.sqlite")).close()
    return pathlib.Path(_template.name) / "seeded.sqlite"


def start_server(db, arguments, log):
    """The demo server on a free port of 127.0.0.1: (process, origin)."""
    server = subprocess.Popen(
        [sys.executable, str(HERE / "demo_server.py"), "--port", "0", "--db", str(db),
         *arguments], stdout=subprocess.PIPE, stderr=log)
    first = server.stdout.readline().decode().strip()
    if not re.fullmatch(r"PORT=\d+", first):
        server.kill()
        server.wait(10)
        server.stdout.close()
        raise AssertionError(f"the demo server did not start: {first!r}")
    return server, f"http://127.0.0.1:{first[5:]}"


def parse_reply(data):
    """NAME=VALUE lines of a reply, first occurrence of a name wins (as the terminal reads)."""
    values = {}
    for line in data.decode("utf-8").split("<br>"):
        name, _, value = line.partition("=")
        values.setdefault(name, value)
    return values


class ServerFixture:
    """A demo server of its own for each test, from a freshly seeded database, so sessions and
    bookings never leak between tests; with the helpers that talk to it as the terminal does.
    Test classes take it with unittest.TestCase."""

    extra_arguments = []

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.db = pathlib.Path(self.folder.name) / "demo.sqlite"
        shutil.copyfile(seeded_database(), self.db)
        self.log = open(pathlib.Path(self.folder.name) / "server.log", "w+b")
        self.server, self.origin = start_server(self.db, self.extra_arguments, self.log)

    def tearDown(self):
        self.server.terminate()
        self.server.wait(10)
        self.server.stdout.close()
        self.log.close()
        self.folder.cleanup()

    def request(self, path, fields=None, query=""):
        return parse_reply(self.request_bytes(path, fields, query))

    def request_bytes(self, path, fields=None, query=""):
        url = self.origin + path + (f"?{query}" if query else "")
        data = urllib.parse.urlencode(fields).encode() if fields is not None else None
        with urllib.request.urlopen(url, data=data, timeout=10) as response:
            return response.read()

    def log_on(self, session_id=123456789, password="demo1234", version="4.11", force=False,
               user="demo"):
        return self.request("/kalvio/login.asp", {
            "username": user, "password": password, "SessionID": f"{session_id:09d}",
            "CKey": "200000000", "SKey": "300000000", "AppVersion": version,
            "ForceLogin": "1" if force else "0"})

    def command(self, script, logon, extra=None, session_id=None):
        return parse_reply(self.command_bytes(script, logon, extra, session_id))

    def command_bytes(self, script, logon, extra=None, session_id=None):
        # As the terminal sends it: data1 in the URL, the session line first in the body.
        fields = {"loginid": logon["LoginID"], "sessionid": session_id or logon["SessionID"]}
        fields.update(extra or {})
        return self.request_bytes("/kalvio/" + script, fields,
                                  query=f"data1={logon['TerminalID']}")


class DemoServerTest(ServerFixture, unittest.TestCase):
    extra_arguments = ["--test-endpoints", "--feature-off", "3,12"]

    def test_logon_opens_a_session_that_every_command_checks(self):
        logon = self.log_on()
        self.assertEqual((logon["STATUS"], logon["ERRCODE"]), ("0", "0"))
        self.assertEqual(logon["SessionID"], "123456789")
        self.assertGreater(int(logon["LoginID"]), 0)
        for key in ("TerminalID", "LOGINLOGID", "ReceiptHeader", "Currency", "ShopName",
                    "LastLogin", "REGIONID", "StringVersion", "EUMEMBER"):
            self.assertTrue(logon[key], key)
        self.assertEqual(logon["Activate"], "1")

        self.assertEqual(self.command("termparams.asp", logon)["STATUS"], "0")
        self.assertEqual(self.command("termparams.asp", logon, session_id=1)["STATUS"], "103")
        other_terminal = dict(logon, TerminalID=int(logon["TerminalID"]) + 1)
        self.assertEqual(self.command("termparams.asp", other_terminal)["STATUS"], "103")

        self.assertEqual(self.command("logout.asp", logon,
                                      {"logoutlogid": logon["LoginID"]})["STATUS"], "0")
        self.assertEqual(self.command("inttelcodes.asp", logon)["STATUS"], "103")

    def test_login_ids_are_drawn_at_random(self):
        # The withdrawals page is asked for with the terminal and the login id alone: knowing
        # one login id must not tell the next.
        ids = []
        for _ in range(6):
            logon = self.log_on()
            ids.append(int(logon["LoginID"]))
            self.command("logout.asp", logon, {"logoutlogid": logon["LoginID"]})
        self.assertEqual(len(set(ids)), len(ids))
        self.assertTrue(all(1_000_000 <= login_id < 2**31 for login_id in ids), ids)
        steps = {later - earlier for earlier, later in zip(ids, ids[1:])}
        self.assertNotEqual(steps, {1}, ids)
        self.assertGreater(len(steps), 1, ids)

    def test_refused_logons_are_error_codes_under_status_0(self):
        wrong = self.log_on(password="demo12345")
        self.assertEqual((wrong["STATUS"], wrong["ERRCODE"]), ("0", "1201"))
        self.assertNotIn("LoginID", wrong)
        old = self.log_on(version="3.99")
        self.assertEqual((old["STATUS"], old["ERRCODE"]), ("0", "1202"))
        self.assertTrue(old["ERRMSG"])

    def test_a_second_logon_gets_a_foreign_session_until_forced(self):
        first = self.log_on(session_id=111111111)
        second = self.log_on(session_id=222222222)
        self.assertEqual((second["STATUS"], second["ERRCODE"]), ("0", "0"))
        self.assertEqual(second["SessionID"], "111111111")
        self.assertEqual(second["LoginID"], "0")

        forced = self.log_on(session_id=222222222, force=True)
        self.assertEqual(forced["SessionID"], "222222222")
        self.assertEqual(self.command("termparams.asp", forced)["STATUS"], "0")
        self.assertEqual(self.command("termparams.asp", first)["STATUS"], "103")
        # The other agent is not affected.
        self.assertNotEqual(self.log_on(user="maria", password="maria5678")["LoginID"], "0")

    def test_texts_parameters_and_dialling_codes(self):
        texts = self.request("/kalvio/strdata.asp", query="type=1&regionid=1")
        self.assertEqual(texts["STATUS"], "0")
        self.assertEqual(texts["VERSION"], self.log_on()["StringVersion"])
        numbered = {int(m.group(1)) for m in map(re.compile(r"TEXTSTRING\((\d+)\)$").match, texts)
                    if m}
        self.assertGreaterEqual(len(numbered), 200)
        self.assertTrue({1, 13, 50, 52, 384, 425, 426, 427} <= numbered)
        self.assertIn(r"\n", texts["TEXTSTRING(426)"])  # the terminal's own escape, kept
        self.assertEqual(texts["TEXTSTRING(268)"], self.origin + "/web/main.html")
        with urllib.request.urlopen(texts["TEXTSTRING(268)"], timeout=10) as page:
            self.assertIn(b"<html", page.read())

        logon = self.log_on(force=True)
        params = self.command("termparams.asp", logon)
        flags = {n: params[f"FEATUREID[{n}]"] for n in range(1, 13)}
        self.assertEqual({n for n, v in flags.items() if v != "0"}, {3, 12})
        for key in ("TOTAX", "MAXFOLDS", "MINBET", "MINSTAKEFOLDS[1]", "PARAM_4", "PARAM_5",
                    "PTYPE_10", "PTYPE_11", "PTYPE_12", "PTYPE_13"):
            self.assertIn(key, params)

        codes = self.command("inttelcodes.asp", logon)
        count = sum(1 for name in codes if name.startswith("CID_"))
        self.assertGreaterEqual(count, 30)
        eu = [codes[f"COUNTRY_{n}"] for n in range(1, count + 1) if codes[f"EU_{n}"] == "1"]
        self.assertIn("Ireland", eu)
        self.assertNotIn("Norway", eu)
        self.assertEqual(codes["TERMTELCODE"], "353")

    def test_scripts_and_paths_are_those_of_the_sample_configuration(self):
        terminal = configparser.ConfigParser(interpolation=None)
        terminal.optionxform = str
        terminal.read(CONFIG / "Kalvio40.ini")
        scripts = {name: value.lower() for name, value in terminal["Kalvio"].items()}
        for script, command in commands.SCRIPTS.items():
            self.assertEqual(scripts[command.name], script)
        params = configparser.ConfigParser(interpolation=None)
        params.read(CONFIG / "MerrowParams.ini")
        self.assertEqual(params["MerrowParams"]["ASPPATH"], demo_server.SCRIPT_PATH)
        self.assertEqual(params["MerrowParams"]["WEB_ROOT_PATH"], demo_server.WEB_PATH)
        with urllib.request.urlopen(self.origin + "/updates/kalvio.txt", timeout=10) as file:
            self.assertEqual(file.read().splitlines()[0], b"4.11")

    def test_passwords_stay_out_of_log_and_database(self):
        self.log_on()
        self.log_on(password="secret-guess")
        self.log.flush()
        self.log.seek(0)
        log = self.log.read()
        self.assertIn(b"login.asp", log)
        # Recent writes may still be in the write-ahead log.
        files = [self.db, self.db.with_name(self.db.name + "-wal")]
        stored = b"".join(f.read_bytes() for f in files if f.exists())
        for password in (b"demo1234", b"maria5678", b"secret-guess"):
            self.assertNotIn(password, log)
            self.assertNotIn(password, stored)

    def test_endpoints_for_http_tests(self):
        echo = self.request("/test/echo", {"NOTE": "a&b=c d"}, query="data1=0&cat=3")
        self.assertEqual(echo["METHOD"], "POST")
        self.assertEqual(echo["QUERY"], "data1=0&cat=3")
        self.assertEqual(echo["BODY"], "NOTE=a%26b%3Dc+d")
        self.assertEqual(echo["HEADER_content-type"], "application/x-www-form-urlencoded")

        with urllib.request.urlopen(self.origin + "/test/bytes?hex=53543de9&charset=latin1",
                                    timeout=10) as reply:
            self.assertEqual(reply.read(), b"ST=\xe9")
            self.assertEqual(reply.headers["Content-Type"], "text/html; charset=latin1")
        with self.assertRaises(urllib.error.HTTPError) as status:
            urllib.request.urlopen(self.origin + "/test/status?code=404", timeout=10)
        self.assertEqual(status.exception.code, 404)

        connection = http.client.HTTPConnection(self.origin[7:], timeout=10)
        connection.request("GET", "/test/cut")
        with self.assertRaises(http.client.IncompleteRead):
            connection.getresponse().read()
        connection.close()
        self.assertEqual(len(self.request("/test/lines", query="n=1000")), 4 + 1000)


if __name__ == "__main__":
    unittest.main()


class UpdateFolderTest(ServerFixture, unittest.TestCase):
    """Packages, signatures and apt's indexes are served from the update folder and from
    nowhere else."""

    def setUp(self):
        self.updates = tempfile.TemporaryDirectory()
        folder = pathlib.Path(self.updates.name)
        (folder / "kalvio_4.12_amd64.deb").write_bytes(b"!<arch>\npackage")
        (folder / "kalvio_4.12_amd64.deb.sig").write_bytes(bytes(64))
        (folder / "secret.txt").write_bytes(b"not offered")
        (folder / "InRelease").write_bytes(b"signed index")
        self.extra_arguments = ["--server-version", "4.12", "--update-folder", str(folder)]
        super().setUp()

    def tearDown(self):
        super().tearDown()
        self.updates.cleanup()

    def fetch(self, name):
        try:
            with urllib.request.urlopen(f"{self.origin}/updates/{name}", timeout=10) as file:
                return file.status, file.read()
        except urllib.error.HTTPError as error:
            return error.code, b""

    def test_offers_packages_and_signatures_only(self):
        self.assertEqual(self.fetch("kalvio_4.12_amd64.deb"), (200, b"!<arch>\npackage"))
        self.assertEqual(self.fetch("kalvio_4.12_amd64.deb.sig"), (200, bytes(64)))
        self.assertEqual(self.fetch("kalvio.txt")[1].splitlines()[0], b"4.12")
        for name in ["secret.txt", "kalvio_4.13_amd64.deb", "..%2Fsecret.txt",
                     "%2E%2E/demo.sqlite", ".hidden.deb", "./secret.txt", "././InRelease",
                     "Release"]:
            with self.subTest(name=name):
                self.assertEqual(self.fetch(name)[0], 404)

    def test_offers_the_indexes_of_a_flat_apt_repository(self):
        # apt names the files of "deb URL ./" as ./NAME.
        for name in ["InRelease", "./InRelease", "./kalvio_4.12_amd64.deb"]:
            with self.subTest(name=name):
                self.assertEqual(self.fetch(name)[0], 200)
