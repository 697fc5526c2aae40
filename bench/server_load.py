"""The meeting server under ROOMS relayed rooms on the loopback: two WebSocket clients a
room, each sending a 60-byte Relay message RATE times a second to the other for SECONDS
seconds, as two games relayed by the server do (at 60). Measures the server's memory
(VmRSS) empty, with the rooms open and at the end, and its CPU time over the sending
window, from /proc; and how many of the messages sent arrived. Prints Markdown.

    server_load.py TWINFIRE_SERVER [ROOMS [RATE [SECONDS]]]

The clients are Python (python3-websockets), which cannot keep 2,000 connections at 60
messages a second on these machines: the server's CPU is also given per 1,000 messages
relayed, and scaled to the games' own rate from that.
"""
import asyncio
import os
import random
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "server"))
from server_clients import JOIN, JOINED, RELAY, HOST, JOINER, Server, join  # noqa: E402

import websockets  # noqa: E402

PAYLOAD = bytes([RELAY]) + bytes(60)
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


async def open_room(uri, index):
    room = index.to_bytes(32, "big")
    peers = []
    for role in (HOST, JOINER):
        client = await websockets.connect(uri, max_size=None, ping_interval=None)
        await client.send(join(role, room))
        assert (await client.recv())[0] == JOINED
        peers.append(client)
    return peers


async def peer(client, rate, until, counts):
    async def send():
        await asyncio.sleep(random.random() / rate)
        while time.monotonic() < until:
            await client.send(PAYLOAD)
            counts["sent"] += 1
            await asyncio.sleep(1 / rate)

    async def receive():
        try:
            while True:
                message = await asyncio.wait_for(client.recv(), timeout=max(0.1, until + 2 - time.monotonic()))
                if message[0] == RELAY:
                    counts["received"] += 1
        except (asyncio.TimeoutError, websockets.ConnectionClosed):
            pass

    await asyncio.gather(send(), receive())


async def load(program, rooms, rate, seconds):
    server = Server(program, "--max-rooms", str(rooms + 10), "--connections-per-address", "100000")
    pid = server.process.pid
    # Its line per room event must not fill the pipe and stop it.
    threading.Thread(target=server.process.stdout.read, daemon=True).start()
    empty = server.rss_kib()
    started = time.monotonic()
    clients = []
    for first in range(0, rooms, 100):
        for pair in await asyncio.gather(*(open_room(server.uri, i) for i in range(first, min(rooms, first + 100)))):
            clients.extend(pair)
    opening = time.monotonic() - started
    opened = server.rss_kib()
    counts = {"sent": 0, "received": 0}
    cpu0, t0 = cpu_seconds(pid), time.monotonic()
    until = t0 + seconds
    await asyncio.gather(*(peer(client, rate, until, counts) for client in clients))
    cpu1, t1 = cpu_seconds(pid), time.monotonic()
    busy = server.rss_kib()
    for client in clients:
        await client.close()
    server.process.terminate()
    server.process.wait(timeout=10)

    window = min(t1 - t0, seconds)
    per_second = counts["sent"] / window
    share = (cpu1 - cpu0) / (t1 - t0) * 100
    per_thousand_ms = (cpu1 - cpu0) * 1000 / max(1, counts["received"]) * 1000
    games_rate = rooms * 2 * 60
    print(f"| rooms, clients | {rooms}, {2 * rooms} (opened in {opening:.1f} s) |")
    print(f"| server memory empty, rooms open, after relaying | {empty / 1024:.1f} MB, {opened / 1024:.1f} MB, {busy / 1024:.1f} MB |")
    print(f"| memory per room | {(opened - empty) / rooms:.1f} KB |")
    print(f"| messages relayed | {per_second:.0f} a second asked of {rooms * 2 * rate} ({rate} a client), "
          f"{counts['received']} of {counts['sent']} arrived |")
    print(f"| server CPU over {t1 - t0:.1f} s | {share:.1f} % of a core, {per_thousand_ms:.2f} ms per 1,000 messages |")
    print(f"| scaled linearly to the games' rate (60 a client, {games_rate} a second) | "
          f"{per_thousand_ms * games_rate / 1000 / 10:.0f} % of a core |")


def main():
    program = sys.argv[1]
    rooms, rate, seconds = (int(a) for a in (sys.argv[2:] + ["1000", "10", "10"][len(sys.argv) - 2:])[:3])
    asyncio.run(load(program, rooms, rate, seconds))


if __name__ == "__main__":
    main()
