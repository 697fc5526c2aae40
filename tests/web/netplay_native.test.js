// A page and the native game play one game through the meeting server's relay, each
// hosting once: the native game in a virtual X server of its own, its window focused and
// its keys pressed by xdotool, the page in headless chromium. The native game ignores the
// page's offer of a direct path, so the page stays on the relay. When the native game
// leaves, the page hears it and plays on alone; what the native game recorded is then the
// start of the page's game: the runner plays the native recording to the native trace,
// and the page's to a trace that starts with it.
//
// TWINFIRE_NATIVE_GAME: the native game as a command (the Windows build under Wine); the
// native build's twinfire without it.
'use strict';
const assert = require('node:assert/strict');
const {spawn, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const {after, before, test} = require('node:test');
const lib = require('./lib');
const {startMeetingServer, untilStatus, recording, netplayKeys: keys, holdFor, unexpected, withParams} = lib;

const nativeGame = process.env.TWINFIRE_NATIVE_GAME
    ? process.env.TWINFIRE_NATIVE_GAME.split(' ').filter(Boolean)
    : [path.join(path.dirname(lib.paths.nativeSim), 'twinfire')];
// Frames the two play together before the native game leaves.
const framesTogether = 300;

let web, meeting, browser, xvfb, display, work;

// A virtual X server for the native game: its display, once it answers.
async function startX() {
  const child = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1024x768x24'],
                      {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  const number = await new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) resolve(text.trim());
    });
    child.once('exit', (code) => reject(new Error(`Xvfb ended with status ${code}`)));
  });
  return {child, display: `:${number}`};
}

function xdotool(...args) {
  const result = spawnSync('xdotool', args, {env: {...process.env, DISPLAY: display}, encoding: 'utf8',
                                             timeout: 60000});
  assert.equal(result.status, 0, `xdotool ${args.join(' ')}: ${result.stderr}`);
  return result.stdout.trim();
}

// The native game with ARGS, recording to native.script and native.jsonl in the test's
// folder: its lines on standard error, where netplay says how it goes (without a Windows
// game's carriage returns), its standard output, and until(PATTERN), the first line that
// matches.
function startNative(args) {
  const child = spawn(nativeGame[0], [...nativeGame.slice(1), ...args,
                                      '--record', path.join(work, 'native.script'),
                                      '--trace', path.join(work, 'native.jsonl')],
                      {env: {...process.env, DISPLAY: display}, stdio: ['ignore', 'pipe', 'pipe']});
  const game = {child, lines: [], output: ''};
  readline.createInterface({input: child.stderr}).on('line', (line) => game.lines.push(line.replace(/\r$/, '')));
  child.stdout.on('data', (data) => { game.output += data; });
  // Its error lines, which name the program.
  game.errors = () => game.lines.filter((line) => line.startsWith('twinfire: ')).join('\n');
  game.exited = new Promise((resolve) => child.once('exit', (code) => resolve(code)));
  game.until = async (pattern, timeout = 60000) => {
    for (const deadline = Date.now() + timeout; Date.now() < deadline;
         await new Promise((done) => setTimeout(done, 100))) {
      const found = game.lines.map((line) => pattern.exec(line)).find(Boolean);
      if (found) return found;
    }
    throw new Error(`the native game never said ${pattern}: ${game.lines.join(' / ')}`);
  };
  return game;
}

// The keys of a script, without its comments and frame count.
function scriptKeys(script) {
  return script.split('\n').filter((line) => line && !line.startsWith('#'));
}

function runnerTrace(script, name) {
  const trace = path.join(work, `${name}.runner.jsonl`);
  const replay = lib.run(lib.paths.nativeSim, ['--input', script, '--trace', trace]);
  assert.equal(replay.status, 0, `twinfire-sim --input ${script}: ${replay.stderr}`);
  return fs.readFileSync(trace, 'utf8').trim().split('\n');
}

before(async () => {
  work = lib.tempDir('netplay-native');
  meeting = await startMeetingServer();
  web = await lib.serve(lib.paths.page);
  browser = await lib.launchBrowser();
  xvfb = await startX();
  display = xvfb.display;
});

after(async () => {
  if (browser) await browser.close();
  if (web) await web.stop();
  if (meeting) await meeting.stop();
  if (xvfb) xvfb.child.kill('SIGTERM');
  fs.rmSync(work, {recursive: true, force: true});
});

for (const nativeHosts of [true, false]) {
  test(`a page and the native game play one game: the ${nativeHosts ? 'native game' : 'page'} hosts`,
       {timeout: 180000}, async () => {
    const address = withParams(web.url, meeting.url, '');
    let native, side;
    if (nativeHosts) {
      native = startNative(['--host', '--server', meeting.url]);
      const code = (await native.until(/^session code: (\S+)$/))[1];
      side = await lib.openPage(browser.browser, `${address}#join=${code}`);
    } else {
      side = await lib.openPage(browser.browser, address);
      await lib.waitForGame(side.page, 'running');
      await side.page.click('#host');
      const code = await side.page.$eval('#invite-code', (shown) => shown.textContent);
      native = startNative(['--join', '--server', meeting.url, '--code', code]);
    }
    const {page, problems} = side;
    try {
      const window = xdotool('search', '--sync', '--name', '^TwinFire - ');
      xdotool('windowfocus', '--sync', window);
      const nativePlayer = nativeHosts ? 'player 1' : 'player 2';
      await native.until(new RegExp(`^${nativePlayer}, playing`));
      await untilStatus(page, /player [12], playing, round trip \d+ ms \(server relay\)$/);

      // Each its own plane with player 1's keys.
      xdotool('keydown', 'Up', 'Return');
      await holdFor(page, [keys.right, keys.fire1], 60);
      xdotool('keyup', 'Up', 'Return');
      await lib.untilFrames(page, framesTogether);

      // Closed as a window manager closes it: a Windows game has no SIGTERM.
      const closed = lib.run('/usr/bin/python3', [path.join(__dirname, '../e2e/wm_close.py'), window],
                             {env: {...process.env, DISPLAY: display}});
      assert.equal(closed.status, 0, `wm_close.py: ${closed.stderr}`);
      assert.equal(await native.exited, 0, `the native game: ${native.lines.join(' / ')}`);
      assert.equal(native.errors(), '');
      assert.equal(native.output, '');
      await untilStatus(page, /player [12], the other player left/, 10000);
    } finally {
      native.child.kill('SIGKILL');
    }

    // One game: the native recording plays to the native trace, and is the start of the page's.
    const nativeScript = path.join(work, 'native.script');
    const nativeTrace = fs.readFileSync(path.join(work, 'native.jsonl'), 'utf8').trim().split('\n');
    assert.deepEqual(runnerTrace(nativeScript, 'native'), nativeTrace, 'the runner plays the native recording otherwise');
    assert.ok(nativeTrace.length > framesTogether - 60, `the native game played ${nativeTrace.length} frames`);
    const pageScript = path.join(work, 'page.script');
    fs.writeFileSync(pageScript, await recording(page));
    assert.deepEqual(runnerTrace(pageScript, 'page').slice(0, nativeTrace.length), nativeTrace,
                     'the page and the native game played different games');
    const nativeKeys = scriptKeys(fs.readFileSync(nativeScript, 'utf8'));
    const pageKeys = scriptKeys(fs.readFileSync(pageScript, 'utf8'));
    assert.deepEqual(pageKeys.slice(0, nativeKeys.length), nativeKeys);
    // Both planes flew: player 1's keys are recorded as the arrows and X, player 2's as
    // W, S, A, D and Q.
    assert.match(nativeKeys.join('\n'), /down (Right|Up)$/m);
    assert.match(nativeKeys.join('\n'), /down [WSADQ]$/m);
    assert.deepEqual(unexpected(problems), []);
    await page.close();
  });
}
