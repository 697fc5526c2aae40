"""twinfire-server against the faults an adversarial pass found, over the loopback: out of
descriptors it refuses connections with a line or two and does not spin; connections still
in their handshake count against their address's prefix; a /24 opens only its share of
rooms, and so does an IPv6 /64 (in a network namespace of the test's own, as root); a
client that never reads is cut off at once, with what the kernel held for it; and a
server whose standard output nobody reads goes on serving.

    server_faults.py TWINFIRE_SERVER
"""
import asyncio
import fcntl
import os
import resource
import socket
import subprocess
import sys

from server_clients import (ERROR, HOST, JOINER, PEER_LEFT, RELAY, SIGNAL, Server, expect, join, pair,
                            room_id, run_all, served, websockets)

TOO_MANY_CONNECTIONS, TOO_MANY_ROOMS = 6, 9
F_SETPIPE_SZ = 1031  # Linux's fcntl to size a pipe


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def server_sockets(port):
    """The server's side of each TCP connection on PORT that the kernel still holds, closing
    ones too, as (state, bytes in its send queue)."""
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as lines:
            for line in list(lines)[1:]:
                fields = line.split()
                if fields[3] != "0A" and int(fields[1].split(":")[-1], 16) == port:
                    found.append((fields[3], int(fields[4].split(":")[0], 16)))
    return found


def raw_connections(port, count, source="127.0.0.1", first=b""):
    """COUNT TCP connections that send FIRST and never begin their handshake."""
    held = []
    for _ in range(count):
        held.append(socket.create_connection(("127.0.0.1", port), timeout=5, source_address=(source, 0)))
        try:
            held[-1].sendall(first)
        except OSError:
            pass  # dropped already, as some are meant to be
    return held


def port_of(server):
    return int(server.uri.rsplit(":", 1)[1].strip("/"))


def stop_limited(process):
    process.terminate()
    out, err = process.communicate(timeout=10)
    return process.returncode, out.splitlines() + err.splitlines()


# Where the connections come: the direct port, or the balancer's with a PROXY header each.
PORTS = (("the direct port", [], b""),
         ("the balancer's port", ["--proxy-port", "127.0.0.1:0", "--proxy-from", "127.0.0.1"],
          b"PROXY TCP4 198.51.100.7 127.0.0.1 40000 24801\r\n"))


async def descriptors(program):
    """At a limit of 200 descriptors, 300 connections: the ones past it are dropped, a
    line or two says so, the server does not spin, and it serves again once they go;
    through either port."""
    def limit():
        resource.setrlimit(resource.RLIMIT_NOFILE, (200, 200))
    for name, options, header in PORTS:
        process = subprocess.Popen([program, "--port", "0", "--bind", "127.0.0.1", "--connections-per-address",
                                    "1000", *options], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                   preexec_fn=limit)
        port = int(process.stdout.readline().split()[3])
        target = int(process.stdout.readline().split()[4]) if options else port
        held = raw_connections(target, 300, first=header)
        await asyncio.sleep(0.5)  # the server has taken what it will from its listening queue
        cpu_before = cpu_seconds(process.pid)
        await asyncio.sleep(2)
        busy = cpu_seconds(process.pid) - cpu_before
        for connection in held:
            connection.close()
        await asyncio.sleep(0.5)
        host, joiner = await pair(f"ws://127.0.0.1:{port}/", room_id("FDLIMIT2"))
        await host.close()
        await joiner.close()
        status, lines = stop_limited(process)
        assert busy < 0.5, f"{name}: the server spent {busy:.2f} s of CPU in 2 s at its descriptors' limit"
        assert status == 0 and 1 <= len([line for line in lines if "connections:" in line]) <= 4, lines[:20]
        assert len(lines) < 20, f"{name}: {len(lines)} lines at the limit: {lines[:20]}"
        print(f"descriptors, {name}: {busy:.2f} s of CPU in 2 s at the limit, {len(lines)} lines")


async def connect_from(uri, source):
    return await websockets.connect(uri, local_addr=(source, 0), open_timeout=5)


async def refused_with(client, reason):
    got = await asyncio.wait_for(client.recv(), 5)
    assert got[:2] == bytes([ERROR, reason]), f"expected error {reason}, got {got[:40]!r}"


async def prefixes(program):
    """--ipv4-prefix 24: the addresses of one /24 share its connections and its rooms, and
    connections still in their handshake are counted; another /24 is not held back."""
    await served(program, prefixes_with, "--ipv4-prefix", "24", "--connections-per-address", "4",
                 "--rooms-per-address", "3")


async def prefixes_with(server):
    rooms = []
    for n in range(3):
        client = await connect_from(server.uri, f"127.0.0.{2 + n}")
        await client.send(join(HOST, room_id(f"PREFIX{n}A")))
        await expect(client, bytes([2, 1]))
        rooms.append(client)
    fourth = await connect_from(server.uri, "127.0.0.9")
    await fourth.send(join(HOST, room_id("PREFIX3A")))
    await refused_with(fourth, TOO_MANY_ROOMS)
    other = await connect_from(server.uri, "127.0.1.2")
    await other.send(join(HOST, room_id("PREFIX4A")))
    await expect(other, bytes([2, 1]))
    # Three WebSockets and five handshakes not begun: twice the limit, and no more.
    await asyncio.sleep(0.3)  # the refused fourth has gone
    held = raw_connections(port_of(server), 5, "127.0.0.20")
    try:
        await connect_from(server.uri, "127.0.0.21")
        raise AssertionError("a connection past twice the limit of its /24 was let in")
    except (websockets.InvalidHandshake, websockets.ConnectionClosed, OSError, asyncio.TimeoutError, EOFError):
        pass
    for connection in held:
        connection.close()
    await asyncio.sleep(0.3)
    fourth = await connect_from(server.uri, "127.0.0.21")
    fifth = await connect_from(server.uri, "127.0.0.22")
    await refused_with(fifth, TOO_MANY_CONNECTIONS)
    for client in rooms + [fourth, other]:
        await client.close()
    status, lines = server.stop()
    assert status == 0, status
    print("prefixes: a /24 held to 4 connections and 3 rooms, its handshakes counted")


def raw_websocket(port, rcvbuf):
    """A WebSocket by hand, with a small receive buffer, for a client that never reads."""
    client = socket.socket()
    client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, rcvbuf)
    client.connect(("127.0.0.1", port))
    client.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   b"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                   b"Sec-WebSocket-Protocol: twinfire-meeting\r\n\r\n")
    answer = b""
    while b"\r\n\r\n" not in answer:
        answer += client.recv(1)
    assert answer.startswith(b"HTTP/1.1 101"), answer
    return client


def masked_frame(payload):
    mask = os.urandom(4)
    return bytes([0x82, 0x80 | len(payload)]) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload))


async def non_reader(program):
    """A joiner that never reads is cut off as soon as 256 KiB wait for it: its peer hears it
    left, and its socket is gone from the server with nothing left in the kernel for it."""
    server = Server(program)
    port = port_of(server)
    room = room_id("NOREADER")
    host = await websockets.connect(server.uri)
    await host.send(join(HOST, room))
    await expect(host, bytes([2, 1]))
    joiner = raw_websocket(port, 4096)
    joiner.sendall(masked_frame(join(JOINER, room)))
    await expect(host, bytes([3]))
    signal = bytes([SIGNAL]) + os.urandom(4096)
    left = None
    for sent in range(1000):  # 4 MiB at most, within the rate allowed
        await host.send(signal)
        try:
            left = await asyncio.wait_for(host.recv(), 0.009)
            break
        except asyncio.TimeoutError:
            pass
    assert left == bytes([PEER_LEFT]), f"after {sent} signals the host heard {left!r}"
    for _ in range(50):
        if len(server_sockets(port)) == 1:
            break
        await asyncio.sleep(0.1)
    left_over = server_sockets(port)
    joiner.close()
    await host.close()
    status, lines = server.stop()
    assert len(left_over) == 1, f"the server's sockets (state, send queue) after it: {left_over}"
    print(f"non-reader: cut off after {sent + 1} signals of 4 KiB; its socket closed with its queue")


NET_A, NET_B = "2001:db8:0:7::", "2001:db8:0:8::"


async def ipv6_prefixes_here(program):
    """In a network namespace of its own: the hosts of one IPv6 /64 share its rooms."""
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    for address in [NET_A + str(n) for n in range(1, 6)] + [NET_B + "1"]:
        subprocess.run(["ip", "-6", "addr", "add", address + "/128", "dev", "lo", "nodad"], check=True)
    process = subprocess.Popen([program, "--port", "0", "--bind", NET_A + "1", "--rooms-per-address", "3"],
                               stdout=subprocess.PIPE, text=True)
    uri = f"ws://[{NET_A}1]:{process.stdout.readline().split()[3]}/"
    try:
        clients = []
        for n in range(2, 5):
            client = await connect_from(uri, NET_A + str(n))
            await client.send(join(HOST, room_id(f"SIXTY{n}AB")))
            await expect(client, bytes([2, 1]))
            clients.append(client)
        fourth = await connect_from(uri, NET_A + "5")
        await fourth.send(join(HOST, room_id("SIXTY5AB")))
        await refused_with(fourth, TOO_MANY_ROOMS)
        other = await connect_from(uri, NET_B + "1")
        await other.send(join(HOST, room_id("SIXTY6AB")))
        await expect(other, bytes([2, 1]))
    finally:
        process.kill()
    print("ipv6 prefixes: a /64 held to its 3 rooms, another /64 not")


async def ipv6_prefixes(program):
    """ipv6_prefixes_here in a namespace made for it (as root; passed over otherwise)."""
    if os.geteuid() != 0:
        print("ipv6 prefixes: passed over, not root")
        return
    subprocess.run(["unshare", "--net", sys.executable, __file__, "--in-namespace", program], check=True,
                   timeout=60)


async def unread_log(program):
    """Its standard output a pipe of 4 KiB that nobody reads: rooms open, play and close
    as before, long past what the pipe holds, and every line comes once it is read."""
    server = Server(program)
    fcntl.fcntl(server.process.stdout.fileno(), F_SETPIPE_SZ, 4096)
    for n in range(150):
        host, joiner = await pair(server.uri, room_id(f"LOG{n:05d}"))
        await host.send(bytes([RELAY, n % 256]))
        await expect(joiner, bytes([RELAY, n % 256]))
        await host.close()
        await joiner.close()
    status, lines = server.stop()
    assert status == 0, status
    closed = [line for line in lines if line.endswith(": closed, its peers left")]
    assert len(closed) == 150, f"{len(closed)} rooms closed of 150: {lines[-3:]}"
    print(f"unread log: 150 rooms played while nobody read; {len(lines)} lines, none lost")


if __name__ == "__main__":
    if sys.argv[1] == "--in-namespace":
        asyncio.run(ipv6_prefixes_here(sys.argv[2]))
    else:
        run_all("server_faults", descriptors, prefixes, non_reader, ipv6_prefixes, unread_log)
