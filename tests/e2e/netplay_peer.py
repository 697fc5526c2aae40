#!/usr/bin/env python3
"""A hostile or mistaken peer of a hosting game, for tests (loopback only).

  netplay_peer.py flood HOST PORT SECONDS
      sends garbage datagrams for SECONDS, about 5,000 a second, and among them
      three Hellos a second that look well formed but have a bad field (the host
      answers each address its share: a real joiner can still pair); prints how
      many it sent.
      Not faster: beyond what the host's receive buffer holds, the kernel drops
      the real peer's packets too, and the test would measure the loopback.
  netplay_peer.py hello HOST PORT PROTOCOL VERSION
      says Hello as a game of that protocol and version would (with a zero
      fingerprint), again every 250 ms until answered (10 s at most); prints the
      answer: "challenge PROTOCOL VERSION" or "refuse REASON".

A Hello (docs/netplay.md): kind 1, protocol u16, the game's version (a length
byte and at most 32 printable bytes), a fingerprint of 32 bytes, a nonce of 32, an
X25519 public key of 32; every field little-endian.
"""
import os
import random
import socket
import struct
import sys
import time

HELLO, CHALLENGE, REFUSE = 1, 2, 5
PROTOCOL = 2


def hello(protocol, version, fingerprint=bytes(32), nonce=None):
    text = version.encode("latin-1")
    return (struct.pack("<BHB", HELLO, protocol, len(text)) + text + fingerprint +
            (nonce if nonce is not None else os.urandom(32)) + os.urandom(32))


def open_socket(host):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    return socket.socket(family, socket.SOCK_DGRAM)


def bad_hellos(rng):
    """Hellos with one field wrong each, in turn."""
    good = hello(PROTOCOL, "1.0.0", os.urandom(32))
    return [
        hello(PROTOCOL, "0.9-other", os.urandom(32)),  # another game's version
        hello(PROTOCOL, "1.0.0", os.urandom(32)),      # another build's fingerprint
        hello(0xFFFF, "1.0.0"),                        # another protocol
        hello(PROTOCOL, "\x01\x1b[2J\x7f"),            # unprintable version text
        struct.pack("<BHB", HELLO, PROTOCOL, 200) + b"v" * 200 + bytes(96),  # version too long
        good[:-1],                                    # short
        good + b"\x00",                               # long
        good[:4] + bytes([rng.randrange(33, 256)]) + good[5:],  # length past the text
    ]


def garbage(rng):
    kind = rng.randrange(4)
    if kind == 0:  # any bytes, any size up to past the largest datagram
        return rng.randbytes(rng.randrange(0, 1500))
    if kind == 1:  # a known kind byte and random bytes after it
        return bytes([rng.randrange(1, 8)]) + rng.randbytes(rng.randrange(0, 600))
    if kind == 2:  # sealed-looking packets of about the right size
        return bytes([rng.choice((6, 7))]) + rng.randbytes(rng.choice((5, 40, 60, 120)))
    return b""


def flood(host, port, seconds):
    rng = random.Random(7)
    sock = open_socket(host)
    sock.setblocking(False)
    hellos = bad_hellos(rng)
    sent = dropped = hellos_sent = 0
    start = time.monotonic()
    while time.monotonic() < start + seconds:
        for _ in range(50):
            if hellos_sent < (time.monotonic() - start) * 3:
                datagram = hellos[hellos_sent % len(hellos)]
                hellos_sent += 1
            else:
                datagram = garbage(rng)
            try:
                sock.sendto(datagram, (host, port))
                sent += 1
            except (BlockingIOError, ConnectionRefusedError):
                dropped += 1
        time.sleep(0.01)
    print(f"sent {sent} datagrams, {dropped} not sent")


def ask_hello(host, port, protocol, version):
    sock = open_socket(host)
    sock.settimeout(0.25)
    datagram = hello(protocol, version)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        sock.sendto(datagram, (host, port))
        try:
            answer = sock.recv(2048)
        except (socket.timeout, ConnectionRefusedError):
            continue
        if answer[:1] == bytes([REFUSE]) and len(answer) == 2:
            print(f"refuse {answer[1]}")
            return
        if answer[:1] == bytes([CHALLENGE]) and len(answer) >= 4:
            theirs, size = struct.unpack_from("<HB", answer, 1)
            print(f"challenge {theirs} {answer[4:4 + size].decode('latin-1')}")
            return
        print(f"an answer of kind {answer[0] if answer else 'none'}, {len(answer)} bytes")
        return
    print("no answer")


def main(argv):
    if len(argv) == 5 and argv[1] == "flood":
        flood(argv[2], int(argv[3]), float(argv[4]))
    elif len(argv) == 6 and argv[1] == "hello":
        ask_hello(argv[2], int(argv[3]), int(argv[4]), argv[5])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
