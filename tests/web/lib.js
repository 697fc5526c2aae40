// What the browser tests share: the page's server, Debian's headless chromium
// with a profile of its own, key presses as a keyboard sends them, the page's
// picture and the native runner's. Every process started here is stopped by
// its PID.
'use strict';
const {spawn, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const webBuild = path.resolve(root, process.env.TWINFIRE_WEB_BUILD || 'build-web');
const nativeBuild = path.resolve(root, process.env.TWINFIRE_BUILD || 'build');
const paths = {
  page: path.join(webBuild, 'page'),
  simJs: path.join(webBuild, 'twinfire-sim.js'),
  nativeSim: path.join(nativeBuild, 'twinfire-sim'),
  meetingServer: path.join(nativeBuild, 'twinfire-server'),
  testScripts: path.join(nativeBuild, 'tests', 'twinfire-test-scripts'),
};

// The picture's colours, as in the real-window tests.
const colours = {
  player1: [0x006000, 0x008000],
  player2: [0x0000c0, 0x0000ff],
  rocket: [0xc0c0ff],
};

function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `twinfire-${name}-`));
}

function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', resolve);
    process.kill(child.pid, 'SIGTERM');
  });
}

// Serves FOLDER on 127.0.0.1 with the project's server: {url, stop}.
async function serve(folder) {
  const server = spawn('python3', [path.join(root, 'web/serve.py'), folder],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  const url = await new Promise((resolve, reject) => {
    readline.createInterface({input: server.stdout}).once('line', resolve);
    server.once('exit', (code) => reject(new Error(`the web server ended with status ${code}`)));
  });
  return {url, stop: () => stop(server)};
}

// Debian's chromium, headless, with a fresh profile that goes with it; `args`, more
// of chromium's switches; `program`, one that runs chromium elsewhere (in a network
// namespace), whose debugging port would be out of reach: puppeteer then talks to it
// over its standard pipes.
async function launchBrowser(args = [], program = null) {
  const profile = tempDir('chromium');
  const browser = await puppeteer.launch({
    executablePath: program || '/usr/bin/chromium',
    pipe: program !== null,
    headless: true,
    userDataDir: profile,
    args: ['--headless=new', '--no-sandbox', '--disable-dev-shm-usage',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', ...args],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Opens URL in a new tab of BROWSER; `problems` collects every console error and
// warning (emscripten reports an abort as a warning), uncaught exception and
// failed request of the page.
async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({width: 1024, height: 900});
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  page.on('requestfailed', (request) =>
    problems.push(`request ${request.url()}: ${request.failure().errorText}`));
  await page.goto(url);
  return {page, problems};
}

// The game's state on the page: loading, running, stopped (a frame limit was
// reached) or failed, as page.js keeps it.
function waitForGame(page, state, timeout = 60000) {
  return page.waitForSelector(`body[data-game="${state}"]`, {timeout}).catch(async (error) => {
    const now = await page.evaluate(() => [document.body.dataset.game, document.getElementById('status').textContent])
        .catch(() => ['unknown', '']);
    throw new Error(`the page is ${now[0]} ("${now[1]}"), never ${state}: ${error.message}`);
  });
}

// Frame calls the game has made so far.
function frames(page) {
  return page.evaluate(() => Module.ccall('twinfire_frames', 'number'));
}

async function untilFrames(page, count, timeout = 60000) {
  await page.waitForFunction((n) => Module.ccall('twinfire_frames', 'number') >= n,
                             {timeout, polling: 'raf'}, count);
}

// A key as a keyboard of some layout sends it: `code` names the key's place
// (as on a US keyboard), `key` and `keyCode` what the layout makes of it.
async function keyEvent(page, type, {code, key, keyCode}) {
  const session = await page.createCDPSession();
  const text = key.length === 1 ? key : undefined;
  await session.send('Input.dispatchKeyEvent', {
    type: type === 'down' ? (text ? 'keyDown' : 'rawKeyDown') : 'keyUp',
    code, key, text, unmodifiedText: text,
    windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
  });
  await session.detach();
}

// The canvas's pixels as RGB, 3 bytes each, rows top to bottom.
async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    // Read through a copy: reading the game's own canvas again and again makes the
    // browser warn that it is not set up for that.
    const canvas = document.getElementById('canvas');
    if (!window.readback) {
      window.readback = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
    }
    const copy = window.readback;
    copy.canvas.width = canvas.width;
    copy.canvas.height = canvas.height;
    copy.drawImage(canvas, 0, 0);
    const rgba = copy.getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array(rgba.length / 4 * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) rgb.set(rgba.subarray(i, i + 3), j);
    let binary = '';
    for (let i = 0; i < rgb.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  });
  return Buffer.from(base64, 'base64');
}

function run(program, args, options = {}) {
  const result = spawnSync(program, args, {encoding: 'buffer', maxBuffer: 1 << 30, ...options});
  if (result.error) throw result.error;
  return result;
}

// The native runner's picture after FRAMES frame calls of SCRIPT (a file or
// null), as RGB like canvasRgb.
function nativePictureRgb(frames, script, folder) {
  const png = path.join(folder, `native-${frames}.png`);
  const args = ['--frames', String(frames), '--screenshot', png];
  if (script) args.push('--input', script);
  const sim = run(paths.nativeSim, args);
  if (sim.status !== 0) throw new Error(`twinfire-sim failed: ${sim.stderr}`);
  const rgb = run('convert', [png, '-alpha', 'off', '-depth', '8', 'rgb:-']);
  if (rgb.status !== 0) throw new Error(`convert failed: ${rgb.stderr}`);
  return rgb.stdout;
}

// Where two RGB pictures of 640 x 480 differ: "" when nowhere.
function pictureDifference(actual, expected) {
  if (actual.length !== expected.length) {
    return `${actual.length / 3} pixels instead of ${expected.length / 3}`;
  }
  let count = 0;
  let first = -1;
  for (let i = 0; i < actual.length; i += 3) {
    if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] ||
        actual[i + 2] !== expected[i + 2]) {
      if (first < 0) first = i / 3;
      ++count;
    }
  }
  if (count === 0) return '';
  return `${count} pixels differ, the first at (${first % 640}, ${Math.floor(first / 640)})`;
}

// Saves an RGB picture as a PNG for a look (ImageMagick).
function saveRgb(rgb, file) {
  run('convert', ['-size', '640x480', '-depth', '8', 'rgb:-', file], {input: rgb});
}

// The leftmost column of the playfield (x < 500) that holds one of COLOURS in
// the rows from TOP to BOTTOM, or -1.
function leftOf(rgb, wanted, top = 0, bottom = 480) {
  let left = -1;
  for (let y = top; y < bottom; ++y) {
    for (let x = 0; x < 500 && (left < 0 || x < left); ++x) {
      const i = (y * 640 + x) * 3;
      if (wanted.includes((rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2])) left = x;
    }
  }
  return left;
}

// How many pixels of the region hold one of COLOURS.
function count(rgb, wanted, {x = 0, y = 0, w = 640, h = 480} = {}) {
  let n = 0;
  for (let row = y; row < y + h; ++row) {
    for (let col = x; col < x + w; ++col) {
      const i = (row * 640 + col) * 3;
      if (wanted.includes((rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2])) ++n;
    }
  }
  return n;
}

// Netplay in the page.

function status(page) {
  return page.$eval('#status', (line) => line.textContent);
}

// Waits until the status line matches PATTERN.
async function untilStatus(page, pattern, timeout = 20000) {
  await page.waitForFunction(
      (source) => new RegExp(source).test(document.getElementById('status').textContent),
      {timeout, polling: 100}, pattern.source)
      .catch(async (error) => {
        throw new Error(`the status "${await status(page)}" never matched ${pattern}: ${error.message}`);
      });
}

function recording(page) {
  return page.evaluate(() => Module.ccall('twinfire_recording', 'string'));
}

// A twinfire-server on the loopback, on a port it picks: {url, stop}.
async function startMeetingServer() {
  const server = spawn(paths.meetingServer, ['--port', '0', '--bind', '127.0.0.1'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  const lines = readline.createInterface({input: server.stdout});
  const port = await new Promise((resolve, reject) => {
    lines.on('line', (line) => {
      const listening = /^listening on port (\d+)$/.exec(line);
      if (listening) resolve(listening[1]);
    });
    server.once('exit', (code) => reject(new Error(`twinfire-server ended with status ${code}`)));
  });
  return {
    url: `ws://127.0.0.1:${port}/`,
    // SIGTERM drains the server, whose rooms play on; SIGKILL is a server that goes away.
    stop: (signal = 'SIGTERM') => new Promise((resolve) => {
      if (server.exitCode !== null) return resolve();
      server.once('exit', resolve);
      process.kill(server.pid, signal);
    }),
  };
}

// Keys of both planes: player 1's arrows and X, player 2's W A S D and Q.
const netplayKeys = {
  right: {code: 'ArrowRight', key: 'ArrowRight', keyCode: 39},
  left: {code: 'ArrowLeft', key: 'ArrowLeft', keyCode: 37},
  up: {code: 'ArrowUp', key: 'ArrowUp', keyCode: 38},
  down: {code: 'ArrowDown', key: 'ArrowDown', keyCode: 40},
  fire1: {code: 'KeyX', key: 'x', keyCode: 88},
  up2: {code: 'KeyW', key: 'w', keyCode: 87},
  left2: {code: 'KeyA', key: 'a', keyCode: 65},
  down2: {code: 'KeyS', key: 's', keyCode: 83},
  right2: {code: 'KeyD', key: 'd', keyCode: 68},
  fire2: {code: 'KeyQ', key: 'q', keyCode: 81},
};

// Holds HELD (keys) on PAGE until the recorded frames have grown by MORE.
async function holdFor(page, held, more) {
  const from = await frames(page);
  for (const key of held) await keyEvent(page, 'down', key);
  await untilFrames(page, from + more);
  for (const key of held) await keyEvent(page, 'up', key);
}

// The page hidden, as the browser tells a page whose window is minimised: netplay pauses
// both sides. Gives what shows it again.
async function hidePage(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  return () => page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// The two pages' recordings once both have paused at one frame: the last frames may
// still be on their way for a moment.
async function pausedRecordings(host, joiner) {
  let scripts;
  for (const deadline = Date.now() + 10000; ; await new Promise((done) => setTimeout(done, 100))) {
    scripts = [await recording(host), await recording(joiner)];
    if (scripts[0] === scripts[1] || Date.now() > deadline) return scripts;
  }
}

// What a page may say on its console in netplay: a page served without a netplay.json
// has the browser report the missing file.
function unexpected(problems) {
  return problems.filter((line) => !/netplay\.json|404/.test(line));
}

// The page's address with PARAMS, and the meeting server SERVER unless PARAMS name one.
function withParams(url, server, params) {
  const address = new URL(url);
  address.searchParams.set('server', server);
  for (const [name, value] of new URLSearchParams(params)) address.searchParams.set(name, value);
  return address.href;
}

module.exports = {
  paths, colours, tempDir, serve, launchBrowser, openPage, waitForGame, frames, untilFrames,
  keyEvent, canvasRgb, run, nativePictureRgb, pictureDifference, saveRgb, leftOf, count,
  status, untilStatus, recording, netplayKeys, holdFor, hidePage, pausedRecordings, unexpected,
  withParams, startMeetingServer,
};
