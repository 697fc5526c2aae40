// What the netplay tests of the page share: a meeting server of the native build on
// the loopback, the page's status line, recordings and keys.
'use strict';
const {spawn} = require('node:child_process');
const readline = require('node:readline');
const lib = require('./lib');

// A twinfire-server on the loopback, on a port it picks: {url, stop}.
async function startMeetingServer() {
  const server = spawn(lib.paths.meetingServer, ['--port', '0', '--bind', '127.0.0.1'],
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
    stop: () => new Promise((resolve) => {
      if (server.exitCode !== null) return resolve();
      server.once('exit', resolve);
      process.kill(server.pid, 'SIGTERM');
    }),
  };
}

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

const keys = {
  right: {code: 'ArrowRight', key: 'ArrowRight', keyCode: 39},
  fire1: {code: 'KeyX', key: 'x', keyCode: 88},
  up2: {code: 'KeyW', key: 'w', keyCode: 87},
  fire2: {code: 'KeyQ', key: 'q', keyCode: 81},
};

// Holds KEYS on PAGE until the recorded frames have grown by FRAMES.
async function holdFor(page, held, frames) {
  const from = await lib.frames(page);
  for (const key of held) await lib.keyEvent(page, 'down', key);
  await lib.untilFrames(page, from + frames);
  for (const key of held) await lib.keyEvent(page, 'up', key);
}

// What a page may say on its console in netplay: a page served without a netplay.json
// has the browser report the missing file.
function unexpected(problems) {
  return problems.filter((line) => !/netplay\.json|404/.test(line));
}

// The page's address with PARAMS, and the meeting server MEETING unless PARAMS name one.
function withParams(url, meeting, params) {
  const address = new URL(url);
  address.searchParams.set('server', meeting);
  for (const [name, value] of new URLSearchParams(params)) address.searchParams.set(name, value);
  return address.href;
}

module.exports = {startMeetingServer, status, untilStatus, recording, keys, holdFor, unexpected, withParams};
