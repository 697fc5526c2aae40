"""The recipe of docs/netplay-server.md's "Past one machine", run: HAProxy with the
package's example configuration (packaging/balancer/haproxy.cfg) and a certificate made
here, in front of three twinfire-server instances configured from the example 1.conf,
in a network namespace of their own; 300 rooms of scripted clients through wss:// from
another namespace, from 100 addresses. The instances limit 16 connections an address,
so the rooms open only because each instance sees its players' addresses in the PROXY
header and not the balancer's. One instance is killed while the rooms play: its rooms'
connections close at once, and every other room goes on without a wait. Then the
balancer is restarted, and rooms whose players join again meet on the instance they
were on. As root, with haproxy and openssl; otherwise skipped (status 77).

    server_balancer.py TWINFIRE_SERVER SOURCE_DIR
"""
import asyncio
import ctypes
import json
import os
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

from server_clients import HOST, JOINER, JOINED, PEER_ARRIVED, RELAY, join, websockets

BALANCER, CLIENTS = f"tfbal{os.getpid()}", f"tfcli{os.getpid()}"
BALANCER_ADDRESS = "10.77.0.1"
ADDRESSES = [f"10.77.1.{n}" for n in range(1, 101)]
ROOMS, INSTANCES = 300, ("one", "two", "three")
CLONE_NEWNET = 0x40000000


def run(*command, namespace=None):
    prefix = ["ip", "netns", "exec", namespace] if namespace else []
    subprocess.run(prefix + list(command), check=True, stdout=subprocess.DEVNULL)


def make_namespaces():
    """The balancer's and the clients' namespaces, a link between, 100 client addresses."""
    run("ip", "netns", "add", BALANCER)
    run("ip", "netns", "add", CLIENTS)
    run("ip", "link", "add", "tfb" + str(os.getpid()), "netns", BALANCER, "type", "veth",
        "peer", "name", "tfc" + str(os.getpid()), "netns", CLIENTS)
    run("ip", "-n", BALANCER, "addr", "add", BALANCER_ADDRESS + "/24", "dev", "tfb" + str(os.getpid()))
    run("ip", "-n", CLIENTS, "addr", "add", "10.77.0.2/24", "dev", "tfc" + str(os.getpid()))
    batch = "".join(f"addr add {a}/32 dev tfc{os.getpid()}\n" for a in ADDRESSES)
    subprocess.run(["ip", "-n", CLIENTS, "-batch", "-"], input=batch.encode(), check=True)
    for namespace, link in ((BALANCER, "tfb"), (CLIENTS, "tfc")):
        run("ip", "-n", namespace, "link", "set", "lo", "up")
        run("ip", "-n", namespace, "link", "set", link + str(os.getpid()), "up")
    run("ip", "-n", BALANCER, "route", "add", "10.77.1.0/24", "via", "10.77.0.2")


def remove_namespaces():
    for namespace in (BALANCER, CLIENTS):
        subprocess.run(["ip", "netns", "del", namespace], stderr=subprocess.DEVNULL)


def make_certificate(folder):
    """A self-signed certificate for the balancer's address; HAProxy's file of it and its key."""
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                    "/CN=" + BALANCER_ADDRESS, "-addext", "subjectAltName=IP:" + BALANCER_ADDRESS,
                    "-keyout", key, "-out", cert], check=True, capture_output=True)
    pem = os.path.join(folder, "twinfire.pem")
    with open(pem, "w") as out:
        out.write(open(cert).read() + open(key).read())
    return cert, pem


class Instance:
    """twinfire-server from the example 1.conf, its ports renumbered for instance N; the
    rooms it opened, read from its JSON log as it runs."""

    def __init__(self, program, example, folder, n):
        config = os.path.join(folder, f"{n}.conf")
        text = open(example).read()
        for port in ("2470", "2480", "2490"):
            text = text.replace(port + "1", port + str(n))
        open(config, "w").write(text)
        self.process = subprocess.Popen(["ip", "netns", "exec", BALANCER, program, "--config", config],
                                        stdout=subprocess.PIPE, text=True)
        self.rooms = set()
        self.ready = threading.Event()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            if line.startswith("balancer's connections"):
                self.ready.set()
            elif line.startswith("{"):
                event = json.loads(line)
                if event["event"].startswith("opened"):
                    self.rooms.add(event["room"])


class Balancer:
    """HAProxy from the example configuration: the certificate's path, a socket to ask
    it which instances are up, and connections within this machine's descriptors are all
    that change."""

    def __init__(self, example, folder, pem):
        self.config = os.path.join(folder, "haproxy.cfg")
        self.stats = os.path.join(folder, "haproxy.sock")
        text = open(example).read().replace("/etc/haproxy/twinfire.pem", pem)
        text = text.replace("    log /dev/log local0\n", f"    stats socket {self.stats}\n")
        text = text.replace("maxconn 60000", "maxconn 4000")
        open(self.config, "w").write(text)
        self.start()

    def start(self):
        self.process = subprocess.Popen(["ip", "netns", "exec", BALANCER, "haproxy", "-db", "-f",
                                         self.config], stdout=subprocess.DEVNULL)

    def up(self):
        """The instances it sends to now."""
        try:
            with socket.socket(socket.AF_UNIX) as stats:
                stats.connect(self.stats)
                stats.sendall(b"show stat\n")
                text = b"".join(iter(lambda: stats.recv(65536), b"")).decode()
        except OSError:
            return set()
        rows = [line.split(",") for line in text.splitlines() if line.startswith("twinfire,")]
        return {row[1] for row in rows if row[1] != "BACKEND" and row[17] == "UP"}

    def restart(self):
        self.process.terminate()
        self.process.wait(10)
        self.start()


def wait_for(what, check, seconds=20):
    deadline = time.monotonic() + seconds
    while not check():
        assert time.monotonic() < deadline, f"no {what} after {seconds} s"
        time.sleep(0.1)


def enter(namespace):
    """This process into NAMESPACE's network, where its clients connect from."""
    libc = ctypes.CDLL(None, use_errno=True)
    with open(f"/run/netns/{namespace}") as handle:
        assert libc.setns(handle.fileno(), CLONE_NEWNET) == 0, os.strerror(ctypes.get_errno())


class Room:
    """Two players of one room through the balancer, each from an address of its own
    share, exchanging a Relay each way in turn; when each exchange ended."""

    def __init__(self, n, context):
        self.id = os.urandom(32)
        self.hex = self.id[:4].hex()
        self.uri = f"wss://{BALANCER_ADDRESS}/r/{self.id[:8].hex()}"
        self.sources = (ADDRESSES[(2 * n) % 100], ADDRESSES[(2 * n + 1) % 100])
        self.context = context
        self.exchanges = []
        self.closed_at = None

    async def connect(self, source):
        return await websockets.connect(self.uri, ssl=self.context, local_addr=(source, 0),
                                        open_timeout=10)

    async def meet(self):
        self.host = await self.connect(self.sources[0])
        self.joiner = await self.connect(self.sources[1])
        await self.host.send(join(HOST, self.id))
        assert await asyncio.wait_for(self.host.recv(), 10) == bytes([JOINED, 1])
        await self.joiner.send(join(JOINER, self.id))
        assert await asyncio.wait_for(self.joiner.recv(), 10) == bytes([JOINED, 2])
        assert await asyncio.wait_for(self.host.recv(), 10) == bytes([PEER_ARRIVED])

    async def play(self, until):
        """Exchanges until UNTIL (the loop's time) or until the room's connections close."""
        loop = asyncio.get_running_loop()
        try:
            while loop.time() < until:
                for sender, receiver in ((self.host, self.joiner), (self.joiner, self.host)):
                    message = bytes([RELAY]) + os.urandom(20)
                    await sender.send(message)
                    assert await asyncio.wait_for(receiver.recv(), 10) == message
                self.exchanges.append(loop.time())
                await asyncio.sleep(0.5)
        except websockets.ConnectionClosed:
            self.closed_at = loop.time()
        finally:
            await self.host.close()
            await self.joiner.close()


async def open_rooms(rooms):
    """All rooms met, a few dozen at a time."""
    gate = asyncio.Semaphore(30)

    async def opened(room):
        async with gate:
            await room.meet()

    await asyncio.gather(*(opened(room) for room in rooms))


async def kill_while_playing(rooms, instances, victim):
    """The rooms play; 1.5 s in, VICTIM is killed; 3.5 s more of play. The time of the
    kill."""
    loop = asyncio.get_running_loop()
    start = loop.time()
    playing = asyncio.gather(*(room.play(start + 5) for room in rooms))
    await asyncio.sleep(1.5)
    killed_at = loop.time()
    os.kill(instances[victim].process.pid, signal.SIGKILL)
    await playing
    return killed_at


def check_after_kill(rooms, instances, victim, killed_at):
    """The victim's rooms closed soon after the kill; no other room waited or closed."""
    lost = [room for room in rooms if room.hex in instances[victim].rooms]
    kept = [room for room in rooms if room not in lost]
    assert lost and kept, (len(lost), len(kept))
    for room in lost:
        assert room.closed_at is not None, f"room {room.hex} of the killed instance is still open"
        assert room.closed_at - killed_at < 5, f"room {room.hex} closed {room.closed_at - killed_at} s late"
    worst = {True: 0, False: 0}  # before the kill, and from it on
    for room in kept:
        assert room.closed_at is None, f"room {room.hex} of a running instance closed"
        for a, b in zip(room.exchanges, room.exchanges[1:]):
            worst[b < killed_at] = max(worst[b < killed_at], b - a)
    # An exchange every 0.5 s: a room that waited for the dead instance, or for the
    # balancer to find it dead (two checks a second apart), would show a gap of seconds.
    # What is more than 0.5 s is these clients' own loop, busy with 600 connections.
    assert worst[False] < 2, f"a room of a running instance waited {worst[False]:.2f} s"
    print(f"killed instance {victim + 1}: its {len(lost)} rooms closed; {len(kept)} rooms went on, "
          f"the longest gap between exchanges {worst[True] * 1000:.0f} ms before the kill, "
          f"{worst[False] * 1000:.0f} ms after")
    return kept


async def rejoin_after_restart(kept, instances, balancer):
    """After the balancer's restart, a few rooms meet again and land where they were."""
    balancer.restart()
    wait_for("instance up after the restart", lambda: len(balancer.up()) == 2)
    again = kept[:30]
    for room in again:
        before = next(n for n, i in enumerate(instances) if room.hex in i.rooms)
        instances[before].rooms.discard(room.hex)
        room.before = before
        room.exchanges = []
    await open_rooms(again)
    loop = asyncio.get_running_loop()
    await asyncio.gather(*(room.play(loop.time() + 0.5) for room in again))
    wait_for("the rooms' logs", lambda: all(room.hex in instances[room.before].rooms for room in again), 5)
    assert all(room.closed_at is None and room.exchanges for room in again)
    print(f"balancer restarted: {len(again)} rooms met again, each on its instance")


async def clients(instances, balancer, cert):
    context = ssl.create_default_context(cafile=cert)
    rooms = [Room(n, context) for n in range(ROOMS)]
    await open_rooms(rooms)
    wait_for("every room in a log", lambda: sum(len(i.rooms) for i in instances) == ROOMS, 5)
    print(f"{ROOMS} rooms through wss://, on the instances: {[len(i.rooms) for i in instances]}")
    victim = max(range(len(instances)), key=lambda n: len(instances[n].rooms))
    killed_at = await kill_while_playing(rooms, instances, victim)
    kept = check_after_kill(rooms, instances, victim, killed_at)
    await rejoin_after_restart(kept, instances, balancer)


def main():
    program, source = sys.argv[1], sys.argv[2]
    if os.geteuid() != 0 or not shutil.which("haproxy") or not shutil.which("openssl"):
        print("skipped: needs root, haproxy and openssl")
        sys.exit(77)
    examples = os.path.join(source, "packaging", "balancer")
    processes = []
    make_namespaces()
    try:
        with tempfile.TemporaryDirectory() as folder:
            cert, pem = make_certificate(folder)
            instances = [Instance(program, os.path.join(examples, "1.conf"), folder, n)
                         for n in (1, 2, 3)]
            processes += [i.process for i in instances]
            for i in instances:
                assert i.ready.wait(10), "an instance did not start"
            balancer = Balancer(os.path.join(examples, "haproxy.cfg"), folder, pem)
            processes.append(balancer)
            wait_for("three instances up", lambda: len(balancer.up()) == 3)
            enter(CLIENTS)
            asyncio.run(clients(instances, balancer, cert))
    finally:
        for process in processes:
            process = getattr(process, "process", process)
            if process.poll() is None:
                process.kill()
                process.wait()
        remove_namespaces()
    print("server_balancer: passed")


if __name__ == "__main__":
    main()
