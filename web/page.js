// Starts the game on the page: says in plain words when this browser cannot run
// it, keeps the keyboard on the game, tells when it pauses, and saves the
// session as an input script for the native runner. A recording chosen or dropped
// on the page is watched in the game's place.
//
// ?frames=N stops the game after N frame calls, as the runner's --frames N
// does, so that the page's picture can be checked against the runner's.
//
// Host and Join… play with a friend over the network (netplay.js carries the
// datagrams): the host gets a code and a link to give out, with the code in the
// fragment (#join=K7QM-3XPH); opening such a link joins.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const status = document.getElementById('status');
  const saveButton = document.getElementById('save');
  const watchButton = document.getElementById('watch');
  const watchFile = document.getElementById('watch-file');
  const hostButton = document.getElementById('host');
  const joinButton = document.getElementById('join');
  const joinForm = document.getElementById('join-form');
  const joinCode = document.getElementById('join-code');
  const invite = document.getElementById('invite');
  const inviteCode = document.getElementById('invite-code');
  const inviteLink = document.getElementById('invite-link');
  const copyButton = document.getElementById('copy');
  const scriptName = 'twinfire.script';
  // Keys that would scroll the page or press a button instead of reaching the game.
  const pageKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Enter',
                            'PageUp', 'PageDown', 'Home', 'End']);
  const saveKey = 'F2';
  let running = false;

  // The game's state, for whoever watches the page: loading, running, stopped
  // (after a frame limit), watching (a recording) or failed.
  function setState(state) {
    document.body.dataset.game = state;
  }
  setState('loading');

  function fail(text) {
    setState('failed');
    canvas.hidden = true;
    saveButton.hidden = true;
    watchButton.hidden = true;
    hostButton.hidden = true;
    joinButton.hidden = true;
    status.textContent = '';
    message.textContent = text;
    message.hidden = false;
  }

  function canRun() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      fail('TwinFire runs as WebAssembly, which this browser does not offer or has ' +
           'switched off. A current Firefox, Chrome, Edge or Safari can run it.');
      return false;
    }
    if (!canvas.getContext || !canvas.getContext('2d')) {
      fail('This browser cannot draw on a canvas, so TwinFire has nowhere to show its ' +
           'picture. A current Firefox, Chrome, Edge or Safari can run it.');
      return false;
    }
    return true;
  }


  function save() {
    if (!running) return;
    const frames = Module.ccall('twinfire_frames', 'number');
    const script = Module.ccall('twinfire_recording', 'string');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([script], {type: 'text/plain'}));
    link.download = scriptName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    status.textContent = `Saved ${scriptName} after ${frames} frames: ` +
        `twinfire-sim --frames ${frames} --input ${scriptName} plays it again`;
  }

  // The replay says where it is in the page's title; the status line shows it too.
  let watching = '';
  new MutationObserver(() => {
    if (watching) status.textContent = `${watching}: ${document.title}`;
  }).observe(document.querySelector('title'), {childList: true, characterData: true, subtree: true});

  async function watch(file) {
    if (!running || !file) return;
    const text = await file.text();
    const wrong = Module.ccall('twinfire_watch', 'string', ['string', 'string'], [text, file.name]);
    canvas.focus();
    if (wrong) {
      status.textContent = `Cannot watch ${wrong}`;
      return;
    }
    if (link) link.close();  // the game over the network has ended
    link = null;
    watching = `Watching ${file.name}`;
    status.textContent = watching;
    setState('watching');
  }

  watchButton.addEventListener('click', () => watchFile.click());
  watchFile.addEventListener('change', () => {
    watch(watchFile.files[0]);
    watchFile.value = '';  // the same file chosen again is a change too
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    watch(event.dataTransfer.files[0]);
  });

  // Netplay: the game's side in the WebAssembly, its link in netplay.js. The status
  // line shows the game's caption as the native window's title does, and the path.
  let link = null, caption = '', path = '', pump = null;
  function showNetplay() {
    status.textContent = path ? `${caption} (${path})` : caption;
    document.body.dataset.path = path;
  }

  // A hidden page gets no animation frames; the game still talks, and pauses both sides
  // (it has lost the focus). A timer steps it instead, and every datagram that arrives:
  // browsers run a hidden page's timers about once a second (Chrome, after five minutes,
  // once a minute, unless the page holds a WebRTC connection), while network events still
  // come at once. The game's own clock decides how many frames are due.
  function pumpWhileHidden() {
    clearInterval(pump);
    pump = link && document.hidden
        ? setInterval(() => Module.ccall('twinfire_netplay_pump', null), 1000 / 60) : null;
  }
  document.addEventListener('visibilitychange', pumpWhileHidden);

  // The game over the network has ended, for `problem` if there is one: the page shows
  // why, and stays as the game stopped.
  function netplayEnded(problem) {
    if (link) link.close();
    link = null;
    pumpWhileHidden();
    setState('stopped');
    status.textContent = problem ? `Stopped: ${problem}` : 'Stopped';
  }

  function arrived(bytes) {
    Module.ccall('twinfire_datagram', null, ['array', 'number'], [bytes, bytes.length]);
    if (document.hidden) Module.ccall('twinfire_netplay_pump', null);
  }

  function playOverNetwork(host, code) {
    // Until the new link is open, what the new game sends goes nowhere (it sends again).
    const previous = link;
    link = {send() {}, close() {}};
    const refused = Module.ccall('twinfire_netplay', 'string', ['boolean', 'string'], [host, code]);
    if (refused) {
      link = previous;
      status.textContent = `Cannot play over the network: ${refused}`;
      return;
    }
    if (previous) previous.close();
    const room = Module.ccall('twinfire_room_id', 'string', ['string'], [code]);
    watching = '';
    setState('netplay');
    canvas.focus();
    const roomBytes = room.match(/../g).map((pair) => parseInt(pair, 16));
    let thisLink = link;
    pumpWhileHidden();
    const events = {
      datagram: arrived,
      path(name) {
        path = name;
        showNetplay();
      },
      // The link cannot go on: this game ends with its reason, which nothing the game
      // says later (as its own wait for the other side runs out) replaces.
      problem(text) {
        if (link !== thisLink) return;  // a game the page has left
        console.error(text);
        Module.ccall('twinfire_netplay_leave', null);
        netplayEnded(text);
      },
    };
    TwinFireNetplay.connect(host, roomBytes, events).then((opened) => {
      if (link === thisLink) link = thisLink = opened;
      else opened.close();
    }, (error) => events.problem(`cannot meet the other player: ${error.message}`));
  }

  hostButton.addEventListener('click', () => {
    if (!running) return;
    const code = Module.ccall('twinfire_new_code', 'string');
    const address = new URL(location.href);
    address.hash = `join=${code}`;
    inviteCode.textContent = code;
    inviteLink.href = inviteLink.textContent = address.href;
    invite.hidden = false;
    joinForm.hidden = true;
    playOverNetwork(true, code);
  });
  joinButton.addEventListener('click', () => {
    joinForm.hidden = !joinForm.hidden;
    if (!joinForm.hidden) joinCode.focus();
  });
  joinForm.addEventListener('submit', (event) => {
    event.preventDefault();
    if (!running) return;
    joinForm.hidden = true;
    invite.hidden = true;
    playOverNetwork(false, joinCode.value);
  });
  copyButton.addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(inviteLink.href);
      copyButton.textContent = 'Copied';
    } catch (error) {
      getSelection().selectAllChildren(inviteLink);  // for the player to copy
    }
  });
  // A page that goes away says goodbye, so that the other side need not wait to know.
  window.addEventListener('pagehide', () => {
    if (!link) return;
    Module.ccall('twinfire_netplay_leave', null);
    link.close();
  });

  // Before the game's own listeners, so that neither the save key nor what is typed
  // into a field (the code for Join…) reaches the game.
  const typing = (event) => event.target instanceof HTMLInputElement;
  window.addEventListener('keydown', (event) => {
    if (typing(event)) {
      event.stopPropagation();
    } else if (event.key === saveKey) {
      event.preventDefault();
      event.stopPropagation();
      if (!event.repeat) save();
    } else if (pageKeys.has(event.key)) {
      event.preventDefault();
    }
  }, true);
  window.addEventListener('keyup', (event) => {
    if (event.key === saveKey || typing(event)) event.stopPropagation();
  }, true);
  // The game takes the characters of key presses as typed text, and keeps them.
  window.addEventListener('keypress', (event) => {
    if (typing(event)) event.stopPropagation();
  }, true);
  // After the click's own change of focus; the field for the code keeps it.
  document.addEventListener('click', (event) => {
    if (!joinForm.contains(event.target) && event.target !== joinButton) canvas.focus();
  });
  saveButton.addEventListener('click', save);

  if (!canRun()) return;
  canvas.focus();

  const frames = new URLSearchParams(location.search).get('frames');
  window.Module = {
    canvas: canvas,
    arguments: frames !== null && /^\d+$/.test(frames) ? ['--frames', frames] : [],
    // The game's error lines (standard error) as errors, not warnings.
    printErr: (text) => console.error(text),
    onRuntimeInitialized() {
      running = true;
      setState('running');
      saveButton.disabled = false;
      watchButton.disabled = false;
      hostButton.disabled = false;
      joinButton.disabled = false;
      status.textContent = 'Playing';
    },
    // Once the game has started: a link with a code joins that session.
    postRun() {
      const joining = /^#join=(.+)$/.exec(location.hash);
      if (running && joining) playOverNetwork(false, decodeURIComponent(joining[1]));
    },
    // The game's datagrams over the network, and its caption.
    onDatagram(bytes) {
      if (link) link.send(bytes);
    },
    onNetplayStatus(text) {
      document.title = text;
      caption = text.replace(/^TwinFire - /, '');
      showNetplay();
    },
    // Called when the game over the network cannot go on: refused, or the games differ.
    onNetplayEnded: netplayEnded,
    // Called by the game when it pauses (the page is in the background) and goes on.
    onPaused(paused) {
      if (watching || link) return;
      status.textContent = paused ? 'Paused: click the game to go on' : 'Playing';
    },
    // Called by the game when a frame limit (?frames=N) has been reached.
    onStopped(count) {
      setState('stopped');
      status.textContent = `Stopped after ${count} frames`;
    },
    // Called by the game when it cannot start.
    onFailed(text) {
      running = false;
      fail(`The game could not start: ${text}`);
    },
    onAbort(what) {
      running = false;
      fail(location.protocol === 'file:'
          ? 'Browsers load a game like this only from a web server: run scripts/web and ' +
            'open the address it prints.'
          : `The game stopped with an error: ${what}`);
    },
  };
  const script = document.createElement('script');
  script.src = 'twinfire.js';
  script.onerror = () => fail('The game\'s files could not be loaded from the server ' +
                              '(twinfire.js). Reload the page to try again.');
  document.body.appendChild(script);
})();
