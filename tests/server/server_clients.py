"""twinfire-server between WebSocket clients over the loopback: two peers meet in a room,
signal and relay both ways, a third is refused, floods of garbage and of rooms from other
connections leave the server up, small and the pair's room working, a peer that leaves is
heard of, a quiet room closes, --bind is honoured, and a bad command line is status 2.

    server_clients.py TWINFIRE_SERVER
"""
import asyncio
import hashlib
import os
import random
import signal
import subprocess
import sys

try:
    import websockets
except ImportError:
    print("skipped: python3-websockets is not installed")
    sys.exit(77)

JOIN, JOINED, PEER_ARRIVED, PEER_LEFT, SIGNAL, RELAY, ERROR = range(1, 8)
HOST, JOINER = 1, 2
ROOM_FULL, TOO_FAST, TOO_MANY_CONNECTIONS, QUIET = 2, 5, 6, 7
POLICY_VIOLATION = 1008


def room_id(code):
    """A room of its own for each code: to the server any 32 bytes name a room (the game's
    are Argon2id of the code, src/meeting/room_id.h)."""
    return hashlib.blake2b(b"TwinFire test room" + code.encode(), digest_size=32).digest()


def join(role, room):
    return bytes([JOIN, role]) + room


class Server:
    def __init__(self, program, *options):
        # Under AddressSanitizer freed memory waits in a quarantine, which would look like
        # growth to the memory check: none for the server.
        asan = os.environ.get("ASAN_OPTIONS")
        env = dict(os.environ, ASAN_OPTIONS=(asan + ":" if asan else "") + "quarantine_size_mb=0")
        self.process = subprocess.Popen([program, "--port", "0", "--bind", "127.0.0.1", *options],
                                        stdout=subprocess.PIPE, text=True, env=env)
        first = self.process.stdout.readline().split()
        assert first[:3] == ["listening", "on", "port"], f"the server said {first}"
        self.uri = f"ws://127.0.0.1:{first[3]}/"

    def rss_kib(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))

    def stop(self):
        """Stops it with SIGTERM; its status and the lines it wrote."""
        self.process.send_signal(signal.SIGTERM)
        lines = self.process.stdout.read().splitlines()
        return self.process.wait(timeout=10), lines


async def expect(client, message):
    got = await asyncio.wait_for(client.recv(), 5)
    assert got == message, f"expected {message!r}, got {got[:40]!r}"


async def expect_refused(client, reason):
    """The Error that closes a client, then the close frame with its text."""
    got = await asyncio.wait_for(client.recv(), 5)
    assert got[:2] == bytes([ERROR, reason]), f"expected error {reason}, got {got[:40]!r}"
    try:
        await asyncio.wait_for(client.recv(), 5)
        raise AssertionError("the refused client is still open")
    except websockets.ConnectionClosed as closed:
        assert closed.rcvd.code == POLICY_VIOLATION, closed.rcvd
        assert closed.rcvd.reason == got[2:].decode(), closed.rcvd


async def pair(uri, room):
    host = await websockets.connect(uri)
    joiner = await websockets.connect(uri)
    await host.send(join(HOST, room))
    await expect(host, bytes([JOINED, 1]))
    await joiner.send(join(JOINER, room))
    await expect(joiner, bytes([JOINED, 2]))
    await expect(host, bytes([PEER_ARRIVED]))
    return host, joiner


async def passes_both_ways(host, joiner):
    for kind, size in ((SIGNAL, 4096), (RELAY, 600), (RELAY, 1)):
        for sender, receiver in ((host, joiner), (joiner, host)):
            message = bytes([kind]) + os.urandom(size)
            await sender.send(message)
            await expect(receiver, message)


async def flooder(uri, how):
    """One hostile connection; whatever the server does to it is its own business."""
    try:
        async with websockets.connect(uri, open_timeout=5) as client:
            if how == "garbage":
                await client.send(os.urandom(random.randint(1, 5000)))
            elif how == "text":
                await client.send("not a message of ours")
            elif how == "room":
                await client.send(join(random.choice((HOST, JOINER)), os.urandom(32)))
            elif how == "burst":
                await client.send(join(HOST, os.urandom(32)))
                for _ in range(400):
                    await client.send(bytes([RELAY]) + bytes(600))
            await asyncio.wait_for(client.recv(), 2)
    except (websockets.ConnectionClosed, asyncio.TimeoutError, OSError):
        pass


async def floods(server, host, joiner):
    for wave in range(40):
        await asyncio.gather(*(flooder(server.uri, ("garbage", "text", "room", "burst")[(wave + i) % 4])
                               for i in range(10)))
        if wave == 4:
            rss_start = server.rss_kib()  # once lws and the allocator have warmed up
    # More at once than one address may have: the ones past the limit are refused.
    await asyncio.sleep(0.5)  # the server has seen the last wave go
    crowd = [await websockets.connect(server.uri) for _ in range(20)]

    async def was_refused(client):
        try:
            got = await asyncio.wait_for(client.recv(), 1)
        except asyncio.TimeoutError:
            return False
        finally:
            await client.close()
        assert got[:2] == bytes([ERROR, TOO_MANY_CONNECTIONS]), got[:40]
        return True

    refused = sum(await asyncio.gather(*(was_refused(client) for client in crowd)))
    assert refused == 20 + 2 - 16, f"{refused} of the crowd refused"
    assert server.process.poll() is None, "the server ended under the flood"
    rss_end = server.rss_kib()
    assert rss_end < rss_start + 8192, f"RSS grew from {rss_start} KiB to {rss_end} KiB"
    await passes_both_ways(host, joiner)
    print(f"floods: RSS {rss_start} KiB after a few waves, {rss_end} KiB after all")


async def served(program, test, *options):
    """Runs TEST with a Server started with OPTIONS."""
    server = Server(program, *options)
    try:
        await test(server)
    finally:
        # A failed check leaves no server behind to hold the test's output open.
        if server.process.poll() is None:
            server.process.kill()


def run_all(name, *tests):
    """Each of TESTS, a coroutine function of the server's path, in turn; then a line."""
    for test in tests:
        asyncio.run(test(sys.argv[1]))
    print(f"{name}: passed")


async def meeting(program):
    await served(program, meeting_with)


async def meeting_with(server):
    room = room_id("K7QM3XPH")
    host, joiner = await pair(server.uri, room)
    await passes_both_ways(host, joiner)
    third = await websockets.connect(server.uri)
    await third.send(join(HOST, room))
    await expect_refused(third, ROOM_FULL)
    await floods(server, host, joiner)
    await host.close()
    await expect(joiner, bytes([PEER_LEFT]))
    await joiner.close()
    status, lines = server.stop()
    assert status == 0, f"the server ended with status {status} on SIGTERM"
    name = room.hex()[:8]
    for event in ("opened", "paired", "a peer left", "closed, its peers left"):
        assert f"room {name}: {event}" in lines, f"no 'room {name}: {event}' in {lines[:10]}"


async def quiet(program):
    server = Server(program, "--quiet-seconds", "1")
    room = room_id("ABCD2345")
    host, joiner = await pair(server.uri, room)
    await expect_refused(host, QUIET)
    await expect_refused(joiner, QUIET)
    status, lines = server.stop()
    assert status == 0 and f"room {room.hex()[:8]}: closed, quiet for 1 s" in lines, lines


def listening_addresses(port):
    """The local addresses of the sockets listening on TCP port PORT, as /proc shows them."""
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as lines:
            for line in list(lines)[1:]:
                local, state = line.split()[1], line.split()[3]
                address, local_port = local.split(":")
                if state == "0A" and int(local_port, 16) == port:
                    found.append(address)
    return found


def where_it_listens(program):
    """--bind 127.0.0.1 listens there only; an address the machine lacks is status 1."""
    server = Server(program)  # binds 127.0.0.1, as every test here
    port = int(server.uri.rsplit(":", 1)[1].strip("/"))
    addresses = listening_addresses(port)
    server.stop()
    assert addresses == ["0100007F"], f"--bind 127.0.0.1 listens on {addresses}"
    result = subprocess.run([program, "--port", "0", "--bind", "192.0.2.1"], capture_output=True, text=True,
                            timeout=10)
    assert result.returncode == 1, f"an address it lacks: status {result.returncode}"
    assert result.stderr == "twinfire-server: cannot listen on 192.0.2.1 port 0\n", result.stderr


def bad_command_lines(program):
    for options in (["--port", "65536"], ["--max-rooms", "0"], ["--quiet-seconds", "x"], ["--loud"]):
        result = subprocess.run([program, *options], capture_output=True, text=True, timeout=10)
        assert result.returncode == 2, f"{options}: status {result.returncode}"
        assert result.stderr.startswith("twinfire-server: "), result.stderr


def main():
    program = sys.argv[1]
    asyncio.run(meeting(program))
    asyncio.run(quiet(program))
    where_it_listens(program)
    bad_command_lines(program)
    print("server_clients: passed")


if __name__ == "__main__":
    main()
