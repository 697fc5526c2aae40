// The page's netplay link: the game's datagrams between two pages (or a page and a
// native game's client) that met in a room of the meeting server (twinfire-server,
// docs/netplay-server.md). Once both are there, the host offers a WebRTC data channel
// (unordered, never resent, as UDP); the datagrams go over it once it is open, and over
// the server's Relay messages until then and whenever no direct path opens. The game's
// side sees one peer whichever path a datagram takes; its own handshake authenticates
// the other side end to end, so neither the server nor the path is trusted.
//
// Where the server is: the page's `server` query parameter, else "server" of an
// optional netplay.json beside index.html (which may also give "iceServers" for
// RTCPeerConnection), else port 24643 of the page's own host, ws: or wss: as the page's
// scheme. `relay=only` keeps every datagram on the server's relay; `ice=relay` allows
// only TURN candidates.
'use strict';
(function () {
  const kind = {join: 1, joined: 2, peerArrived: 3, peerLeft: 4, signal: 5, relay: 6, error: 7};
  const maxSignal = 4096, maxRelay = 600;
  // Whether the data channel opens in time: past this, the relay carries on alone.
  const directWaitMs = 5000;
  // The server closes a room quiet for 60 s: something said now and then keeps it, also
  // while the datagrams go directly and the server hears nothing of them.
  const keepAliveMs = 20000;
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // Where the meeting server is and how to reach the other side, as the page is configured.
  async function config() {
    const params = new URLSearchParams(location.search);
    let file = {};
    try {
      const response = await fetch('netplay.json', {cache: 'no-store'});
      if (response.ok) file = await response.json();
    } catch (error) {
      // None, or not JSON: the defaults.
    }
    if (!file || typeof file !== 'object') file = {};
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    return {
      server: params.get('server') || (typeof file.server === 'string' && file.server) ||
              `${scheme}//${location.hostname}:24643/`,
      iceServers: Array.isArray(file.iceServers) ? file.iceServers : [],
      relayOnly: params.get('relay') === 'only',
      turnOnly: params.get('ice') === 'relay',
    };
  }

  function message(type, body) {
    const bytes = new Uint8Array(1 + body.length);
    bytes[0] = type;
    bytes.set(body, 1);
    return bytes;
  }

  // Joins the room `room` (32 bytes) as the host or the joiner. `events`: datagram(bytes),
  // path(name: 'meeting server', 'server relay', 'direct' or 'TURN'), problem(text).
  async function connect(host, room, events) {
    const settings = await config();
    // A balancer in front of several servers sends both peers of a room to the same one
    // by this path, as the native game's client names it; a single server ignores it.
    const address = new URL(settings.server);
    address.pathname = address.pathname.replace(/\/?$/, '/r/') +
        Array.from(room.slice(0, 8), (byte) => byte.toString(16).padStart(2, '0')).join('');
    const socket = new WebSocket(address.href);
    socket.binaryType = 'arraybuffer';
    let peer = null, channel = null, fallback = null, closed = false;
    let signals = Promise.resolve();  // handled one after another, as they came
    let path = '', told = false, admitted = false;  // admitted: the server let this side in
    const problem = (text) => {
      if (!told) events.problem(text);
      told = true;
    };
    const setPath = (name) => {
      if (name !== path) events.path(path = name);
    };
    setPath('meeting server');

    function sendToServer(bytes) {
      if (socket.readyState === WebSocket.OPEN) socket.send(bytes);
    }
    function signal(value) {
      const text = encoder.encode(JSON.stringify(value));
      if (text.length <= maxSignal) sendToServer(message(kind.signal, text));
    }
    const keepAlive = setInterval(() => signal({keepAlive: true}), keepAliveMs);

    function closePeer() {
      clearTimeout(fallback);
      if (peer) peer.close();
      peer = channel = null;
      if (closed) return;
      if (socket.readyState === WebSocket.CLOSED) {
        problem(`the meeting server at ${settings.server} went away`);
      } else {
        setPath('server relay');
      }
    }

    // Which path the open channel takes: through a TURN server, or straight.
    async function channelPath() {
      try {
        const stats = await peer.getStats();
        for (const report of stats.values()) {
          const pair = report.type === 'transport' && stats.get(report.selectedCandidatePairId);
          const local = pair && stats.get(pair.localCandidateId);
          if (local) return local.candidateType === 'relay' ? 'TURN' : 'direct';
        }
      } catch (error) {
        // The stats are only for the status line.
      }
      return 'direct';
    }
    // Whether the channel carries the datagrams now: open, and its connection not lost
    // for the moment (ICE may find it again).
    const direct = () => channel && channel.readyState === 'open' && peer.connectionState !== 'disconnected';
    async function showChannelPath() {
      const name = direct() ? await channelPath() : 'server relay';
      if (direct() || name === 'server relay') setPath(name);
    }

    function useChannel(opened) {
      opened.binaryType = 'arraybuffer';
      opened.onopen = () => {
        channel = opened;
        clearTimeout(fallback);
        showChannelPath();
      };
      opened.onclose = () => {
        if (channel === opened) closePeer();
      };
      opened.onmessage = (event) => {
        if (!(event.data instanceof ArrayBuffer)) return;
        const bytes = new Uint8Array(event.data);
        if (bytes.length > 0 && bytes.length <= maxRelay) events.datagram(bytes);
      };
    }

    function newPeer() {
      closePeer();
      peer = new RTCPeerConnection({iceServers: settings.iceServers,
                                    iceTransportPolicy: settings.turnOnly ? 'relay' : 'all'});
      peer.onicecandidate = (event) => {
        if (event.candidate) signal({candidate: event.candidate.toJSON()});
      };
      const connection = peer;
      connection.onconnectionstatechange = () => {
        if (connection !== peer) return;
        if (peer.connectionState === 'failed') closePeer();
        else showChannelPath();
      };
      fallback = setTimeout(() => {
        if (!channel) console.log('netplay: no direct path opened; the meeting server relays');
      }, directWaitMs);
      return peer;
    }

    // The other side arrived: the host offers the direct path.
    async function paired() {
      setPath('server relay');
      if (!host || settings.relayOnly) return;
      const offering = newPeer();
      useChannel(offering.createDataChannel('twinfire', {ordered: false, maxRetransmits: 0}));
      await offering.setLocalDescription(await offering.createOffer());
      signal({description: offering.localDescription.toJSON()});
    }

    function offer() {
      paired().catch((error) => console.warn(`netplay: no direct path offered: ${error}`));
    }

    async function onSignal(text) {
      let value;
      try {
        value = JSON.parse(text);
      } catch (error) {
        return;
      }
      if (!value || typeof value !== 'object' || settings.relayOnly) return;
      const description = value.description;
      if (description && typeof description === 'object' && typeof description.sdp === 'string') {
        if (!host && description.type === 'offer') {
          const answering = newPeer();
          answering.ondatachannel = (event) => useChannel(event.channel);
          await answering.setRemoteDescription({type: 'offer', sdp: description.sdp});
          await answering.setLocalDescription(await answering.createAnswer());
          signal({description: answering.localDescription.toJSON()});
        } else if (host && description.type === 'answer' && peer) {
          await peer.setRemoteDescription({type: 'answer', sdp: description.sdp});
        }
      } else if (value.candidate && typeof value.candidate === 'object' && peer) {
        await peer.addIceCandidate(value.candidate);
      }
    }

    socket.onopen = () => sendToServer(message(kind.join, [host ? 1 : 2, ...room]));
    socket.onmessage = (event) => {
      if (!(event.data instanceof ArrayBuffer)) return;  // the server speaks only binary
      const bytes = new Uint8Array(event.data);
      if (bytes.length === 0) return;
      const body = bytes.subarray(1);
      switch (bytes[0]) {
        case kind.joined:
          admitted = true;
          if (body.length === 1 && body[0] === 2) offer();
          else if (!host) problem('nobody hosts that code on the meeting server: check the code');
          else setPath('meeting server');
          break;
        case kind.peerArrived:
          offer();
          break;
        case kind.peerLeft:
          closePeer();
          break;
        case kind.signal:
          if (body.length > 0 && body.length <= maxSignal) {
            const text = decoder.decode(body);
            signals = signals.then(() => onSignal(text)).catch((error) => {
              console.warn(`netplay: a signal from the other side failed: ${error}`);
            });
          }
          break;
        case kind.relay:
          if (body.length > 0 && body.length <= maxRelay) events.datagram(body.slice());
          break;
        case kind.error:
          problem(`the meeting server: ${decoder.decode(body.subarray(1, 101))}`);
          break;
      }
    };
    socket.onerror = () => {};  // onclose follows and says it
    // A server that goes away takes the room and the relay with it; a direct channel
    // goes on without it until it closes too.
    socket.onclose = () => {
      if (closed) return;
      if (!admitted) problem(`cannot reach the meeting server at ${settings.server}`);
      else if (!direct()) problem(`the meeting server at ${settings.server} went away`);
    };

    return {
      // One of the game's datagrams to the other side, on the best path open.
      send(bytes) {
        if (bytes.length === 0 || bytes.length > maxRelay) return;
        if (direct()) channel.send(bytes);
        else sendToServer(message(kind.relay, bytes));
      },
      close() {
        closed = true;
        clearInterval(keepAlive);
        closePeer();
        socket.close();
      },
    };
  }

  window.TwinFireNetplay = {connect};
})();
