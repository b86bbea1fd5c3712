"""A thermal receipt printer on loopback for the terminal's tests: it takes ESC/POS on a raw
port as a network printer does, keeps every byte, and answers the real-time status requests
(DLE EOT 1, 2 and 4) with the state a test set.

    python3 escpos_printer.py          (prints PORT=<its port> first)

A connection that starts with "KALVIO-TEST " is the test speaking, one command a line:

    KALVIO-TEST STATE <flags>   the state from now on: any of paper-out, near-end,
                                cover-open, drawer-open, offline, silent (answers nothing)
                                joined by ",", or "ready"; answers OK
    KALVIO-TEST BYTES           answers the bytes received so far, in hex, on one line
    KALVIO-TEST CLEAR           forgets them; answers OK
"""

import socket
import sys
import threading

CONTROL = b"KALVIO-TEST "
DLE_EOT = b"\x10\x04"


class Printer:
    def __init__(self):
        self.lock = threading.Lock()
        self.received = bytearray()
        self.flags = set()

    def status(self, n):
        with self.lock:
            flags = set(self.flags)
        if "silent" in flags:
            return None
        byte = 0x12
        if n == 1:
            byte |= (0x04 if "drawer-open" in flags else 0) | (0x08 if "offline" in flags else 0)
        elif n == 2:
            byte |= (0x04 if "cover-open" in flags else 0) | (0x20 if "paper-out" in flags else 0)
        elif n == 4:
            byte |= (0x0C if "near-end" in flags else 0) | (0x60 if "paper-out" in flags else 0)
        return bytes([byte])

    def control(self, line):
        words = line.decode("ascii", "replace").split()
        if words[:1] == ["STATE"]:
            flags = words[1].split(",") if len(words) > 1 else []
            with self.lock:
                self.flags = {f for f in flags if f and f != "ready"}
            return b"OK\n"
        if words[:1] == ["BYTES"]:
            with self.lock:
                return self.received.hex().encode() + b"\n"
        if words[:1] == ["CLEAR"]:
            with self.lock:
                self.received.clear()
            return b"OK\n"
        return b"UNKNOWN\n"

    def serve(self, conn):
        with conn:
            pending = b""
            tail = b""  # the start of a status request cut off at the end of a chunk
            first = True
            while True:
                chunk = conn.recv(65536)
                if not chunk:
                    return
                pending += chunk
                if first and len(pending) < len(CONTROL) and CONTROL.startswith(pending):
                    continue
                if first and pending.startswith(CONTROL):
                    while b"\n" in pending:
                        line, pending = pending.split(b"\n", 1)
                        conn.sendall(self.control(line[len(CONTROL):]))
                    continue
                first = False
                with self.lock:
                    self.received += pending
                # Status requests are answered as they come, as a printer does.
                scan = tail + pending
                pending = b""
                at = scan.find(DLE_EOT)
                while 0 <= at and at + 2 < len(scan):
                    answer = self.status(scan[at + 2])
                    if answer:
                        conn.sendall(answer)
                    at = scan.find(DLE_EOT, at + 3)
                if scan.endswith(DLE_EOT):
                    tail = DLE_EOT
                elif scan.endswith(DLE_EOT[:1]):
                    tail = DLE_EOT[:1]
                else:
                    tail = b""


def main():
    printer = Printer()
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print("PORT=%d" % listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=printer.serve, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
