"""UDP round trips across the test bench's link (tests/net/netns.sh).

    udp_probe.py echo PORT
        sends back every datagram that arrives on PORT (IPv4 and IPv6), until killed.
    udp_probe.py probe HOST PORT COUNT
        sends COUNT numbered probes 10 ms apart to HOST's echo, waits a second
        for the last answers, and prints one line: sent, received, the round
        trips' min, mean and max in ms, and how many answers came out of order.
"""
import socket
import struct
import sys
import time

PROBE = struct.Struct("!Iq")  # number, send time in ns
SPACING_S = 0.010
LAST_WAIT_S = 1.0


def echo(port):
    server = socket.socket(socket.AF_INET6, socket.SOCK_DGRAM)
    server.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
    server.bind(("::", port))
    while True:
        data, peer = server.recvfrom(2048)
        server.sendto(data, peer)


def probe(host, port, count):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    client = socket.socket(family, socket.SOCK_DGRAM)
    client.connect((host, port))
    client.setblocking(False)
    round_trips = {}
    order = []
    next_send = time.monotonic()
    sent = 0
    deadline = None
    while deadline is None or time.monotonic() < deadline:
        now = time.monotonic()
        if sent < count and now >= next_send:
            client.send(PROBE.pack(sent, time.monotonic_ns()))
            sent += 1
            next_send += SPACING_S
            if sent == count:
                deadline = now + LAST_WAIT_S
        try:
            data = client.recv(2048)
        except BlockingIOError:
            time.sleep(0.0005)
            continue
        number, sent_ns = PROBE.unpack(data[: PROBE.size])
        if number < count and number not in round_trips:
            round_trips[number] = (time.monotonic_ns() - sent_ns) / 1e6
            order.append(number)
    reordered = sum(1 for a, b in zip(order, order[1:]) if b < a)
    times = list(round_trips.values()) or [0.0]
    print(
        f"sent={sent} received={len(round_trips)} min_ms={min(times):.1f} "
        f"mean_ms={sum(times) / len(times):.1f} max_ms={max(times):.1f} reordered={reordered}"
    )


if __name__ == "__main__":
    if sys.argv[1:2] == ["echo"] and len(sys.argv) == 3:
        echo(int(sys.argv[2]))
    elif sys.argv[1:2] == ["probe"] and len(sys.argv) == 5:
        probe(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        sys.exit(__doc__)
