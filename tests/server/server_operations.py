"""twinfire-server as an operator runs it, over the loopback: /metrics scraped while rooms
play, room events as JSON, SIGTERM draining (no new room, the open ones go on, the server
ends once they do or at the drain's deadline), a configuration file beside the command
line (the command line wins; a bad line is named, status 2), and a balancer's port whose
PROXY headers name the clients that the limits count.

    server_operations.py TWINFIRE_SERVER
"""
import asyncio
import json
import os
import signal
import socket
import struct
import subprocess
import tempfile
import urllib.error
import urllib.request

from server_clients import (HOST, JOINED, RELAY, ROOM_FULL, TOO_MANY_CONNECTIONS, Server, expect,
                            expect_refused, join, pair, room_id, run_all, websockets)

DRAINING, SERVER_FULL = 10, 4


def scrape(port, path="/metrics"):
    """The samples of the metrics at PORT, by name with labels; the content type."""
    with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", timeout=5) as answer:
        text = answer.read().decode()
        kind = answer.headers["Content-Type"]
    samples = {}
    for line in text.splitlines():
        if line and not line.startswith("#"):
            name, value = line.rsplit(" ", 1)
            samples[name] = int(value)
    return samples, kind


async def metrics(program):
    server = Server(program, "--metrics", "0", "--log-format", "json")
    try:
        metrics_line = server.process.stdout.readline().split()
        assert metrics_line[:3] == ["metrics", "on", "port"], metrics_line
        port = int(metrics_line[3])
        host, joiner = await pair(server.uri, room_id("METRICS2"))
        for size in (1, 100, 600):
            await host.send(bytes([RELAY]) + bytes(size))
            await expect(joiner, bytes([RELAY]) + bytes(size))
        third = await websockets.connect(server.uri)
        await third.send(join(HOST, room_id("METRICS2")))
        await expect_refused(third, ROOM_FULL)
        samples, kind = scrape(port)
        assert kind.startswith("text/plain; version=0.0.4"), kind
        expected = {"twinfire_rooms": 1, "twinfire_connections": 2, "twinfire_rooms_opened_total": 1,
                    "twinfire_messages_relayed_total": 3, "twinfire_bytes_relayed_total": 3 + 701,
                    'twinfire_refused_total{reason="room_full"}': 1, "twinfire_draining": 0}
        for name, value in expected.items():
            assert samples.get(name) == value, f"{name}: {samples.get(name)}, not {value}"
        try:
            scrape(port, "/other")
            raise AssertionError("/other was answered")
        except urllib.error.HTTPError as error:
            assert error.code == 404, error.code
        await host.close()
        await joiner.close()
    finally:
        status, lines = server.stop()
    events = [json.loads(line) for line in lines if line.startswith("{")]
    assert [event["event"] for event in events] == ["opened", "paired", "a peer left", "closed"], lines
    assert events[-1]["why"] == "its peers left" and events[0]["room"] == room_id("METRICS2").hex()[:8], events
    assert all(event["time"].endswith("Z") for event in events), events
    print(f"metrics: {len(samples)} samples scraped; {len(events)} room events as JSON")


async def drain(program):
    """SIGTERM: a new room is refused, the open room plays on, and the server ends with
    status 0 once its peers leave."""
    server = Server(program)
    host, joiner = await pair(server.uri, room_id("DRAIN234"))
    server.process.send_signal(signal.SIGTERM)
    lines = [server.process.stdout.readline() for _ in range(3)]  # opened, paired, draining
    assert lines[2].startswith("draining: 1 rooms open"), f"no line of the drain: {lines}"
    late = await websockets.connect(server.uri)
    await late.send(join(HOST, room_id("LATE2345")))
    await expect_refused(late, DRAINING)
    await host.send(bytes([RELAY, 7]))
    await expect(joiner, bytes([RELAY, 7]))
    assert server.process.poll() is None, "the server ended with a room open"
    await host.close()
    await joiner.close()
    assert server.process.wait(timeout=10) == 0
    print("drain: the open room went on, a new one was refused, and the server ended after it")


async def drain_deadline(program):
    """--drain-seconds 1: what is still open then is closed with a word, and the server ends."""
    server = Server(program, "--drain-seconds", "1")
    host, joiner = await pair(server.uri, room_id("DEADLINE"))
    server.process.send_signal(signal.SIGTERM)
    await expect_refused(host, DRAINING)
    await expect_refused(joiner, DRAINING)
    status, lines = server.stop()
    assert status == 0, status
    assert f"room {room_id('DEADLINE').hex()[:8]}: closed, the server stopped" in lines, lines
    print("drain: at its deadline the room was closed with a word to each peer")


def run(program, *options):
    return subprocess.run([program, *options], capture_output=True, text=True, timeout=10)


async def config_file(program):
    """The file's options apply unless the command line gives them; bad lines are refused."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "server.conf")
        with open(path, "w") as file:
            file.write("# a test's server\nport = 1\nmax-rooms = 1\n\nbind = 192.0.2.1\n")
        # Server gives --port 0 and --bind 127.0.0.1, which win over the file's.
        server = Server(program, "--config", path)
        try:
            host, joiner = await pair(server.uri, room_id("CONFIG23"))
            second = await websockets.connect(server.uri)
            await second.send(join(HOST, room_id("CONFIG34")))
            await expect_refused(second, SERVER_FULL)
            await host.close()
            await joiner.close()
        finally:
            status, _ = server.stop()
        assert status == 0, status
        for text, problem in (("port = 1\nmax-room = 2\n", "2: unknown option '--max-room'"),
                              ("max-rooms = 0\n", "1: --max-rooms needs a whole number from 1"),
                              ("port\n", "1: not a \"key = value\" line"),
                              ("config = other.conf\n", "1: unknown option config")):
            with open(path, "w") as file:
                file.write(text)
            result = run(program, "--config", path)
            assert result.returncode == 2, f"{text!r}: status {result.returncode}"
            assert result.stderr.startswith(f"twinfire-server: {path}:{problem}"), result.stderr
        result = run(program, "--config", os.path.join(folder, "missing.conf"))
        assert result.returncode == 2 and "cannot read" in result.stderr, result.stderr
    print("config: the file's options applied under the command line's; bad lines named")


def proxy_v1(client):
    return f"PROXY TCP4 {client} 127.0.0.1 40000 24801\r\n".encode()


def proxy_v2(client):
    addresses = socket.inet_aton(client) + socket.inet_aton("127.0.0.1") + struct.pack("!HH", 40000, 24801)
    return b"\r\n\r\n\x00\r\nQUIT\n" + bytes([0x21, 0x11]) + struct.pack("!H", len(addresses)) + addresses


async def proxied(port, header):
    """A WebSocket to the balancer's port that HEADER starts."""
    connection = socket.create_connection(("127.0.0.1", port))
    connection.sendall(header)
    return await websockets.connect(f"ws://127.0.0.1:{port}/r/00", sock=connection, open_timeout=5)


async def refused_unread(port, header):
    try:
        client = await proxied(port, header)
    except (websockets.InvalidHandshake, ConnectionError, EOFError, asyncio.TimeoutError):
        return
    await client.close()
    raise AssertionError(f"{header[:20]!r} was let in")


def balancer_server(program, trusted):
    server = Server(program, "--proxy-port", "127.0.0.1:0", "--proxy-from", trusted,
                    "--connections-per-address", "2")
    line = server.process.stdout.readline().split()
    assert line[:4] == ["balancer's", "connections", "on", "port"], line
    return server, int(line[4])


async def balancer_port(program):
    """Each header's client is counted: a third connection naming one client is refused,
    one naming another is let in; no header, a bad one or an untrusted balancer are closed
    unread; a drain closes the port."""
    server, port = balancer_server(program, "127.0.0.1")
    try:
        first = await proxied(port, proxy_v1("198.51.100.7"))
        second = await proxied(port, proxy_v2("198.51.100.7"))
        third = await proxied(port, proxy_v1("198.51.100.7"))
        await expect_refused(third, TOO_MANY_CONNECTIONS)
        other = await proxied(port, proxy_v2("203.0.113.9"))
        await other.send(join(HOST, room_id("PROXY234")))
        await expect(other, bytes([JOINED, 1]))
        for header in (b"GET / HTTP/1.1\r\n", b"PROXY TCP4 198.51.100.300 127.0.0.1 1 2\r\n",
                       proxy_v2("198.51.100.8")[:-1] + b"GET"):
            await refused_unread(port, header)
        for client in (first, second, other):
            await client.close()
        server.process.send_signal(signal.SIGTERM)
        lines = [server.process.stdout.readline() for _ in range(3)]  # opened, closed, draining
        assert lines[2].startswith("draining"), lines
        try:
            socket.create_connection(("127.0.0.1", port), timeout=5).close()
            raise AssertionError("the balancer's port is still open while draining")
        except ConnectionRefusedError:
            pass
    finally:
        server.stop()
    untrusted, port = balancer_server(program, "192.0.2.1")
    try:
        await refused_unread(port, proxy_v1("198.51.100.7"))
    finally:
        untrusted.stop()
    print("balancer's port: its clients counted by the headers' addresses; the rest closed unread")


if __name__ == "__main__":
    run_all("server_operations", metrics, drain, drain_deadline, config_file, balancer_port)
