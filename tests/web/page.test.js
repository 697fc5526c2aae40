// The game's page in Debian's headless chromium, served on 127.0.0.1: it loads
// without a console error, shows the native runner's pictures, takes both
// players' keys without scrolling, pauses in the background with no key left
// held, says in plain words what it lacks, saves a session that the native
// runner replays to the page's last picture, and shows a recording it is given
// paused at any frame call as the runner's picture of that call.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const lib = require('./lib');

let server;
let chromium;
let work;
let keep = false;  // a failed test's pictures stay for a look

before(async () => {
  work = lib.tempDir('page');
  server = await lib.serve(lib.paths.page);
  chromium = await lib.launchBrowser();
});

after(async () => {
  if (chromium) await chromium.close();
  if (server) await server.stop();
  if (keep) console.log(`pictures of the failed checks: ${work}`);
  else fs.rmSync(work, {recursive: true, force: true});
});

// The page's canvas must be the native runner's picture after FRAMES frame
// calls of SCRIPT (a file, or null for no keys at all).
async function assertRunnerPicture(page, frames, script, name) {
  const shown = await lib.canvasRgb(page);
  const expected = lib.nativePictureRgb(frames, script, work);
  const difference = lib.pictureDifference(shown, expected);
  if (difference) {
    keep = true;
    lib.saveRgb(shown, path.join(work, `${name}-page.png`));
    lib.saveRgb(expected, path.join(work, `${name}-runner.png`));
  }
  assert.equal(difference, '', `${name}: the page's picture after ${frames} frames`);
}

function pause(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Runs CHECK on the canvas's picture once per 50 ms until it returns true, or
// fails with WHAT after 10 seconds.
async function until(page, what, check) {
  const deadline = Date.now() + 10000;
  for (;;) {
    if (check(await lib.canvasRgb(page))) return;
    assert.ok(Date.now() < deadline, what);
    await pause(50);
  }
}

async function hold(page, key, what, check) {
  await lib.keyEvent(page, 'down', key);
  try {
    await until(page, what, check);
  } finally {
    await lib.keyEvent(page, 'up', key);
  }
}

test('the page runs the game as the native runner does, without a console error', async () => {
  // Enemies are on the way by then, and the status strip shows both players.
  const frames = 240;
  const {page, problems} = await lib.openPage(chromium.browser, `${server.url}?frames=${frames}`);
  await lib.waitForGame(page, 'stopped');
  assert.equal(await lib.frames(page), frames);
  assert.equal(await page.title(), 'TwinFire');
  await assertRunnerPicture(page, frames, null, 'idle');
  assert.deepEqual(problems, []);
  await page.close();
});

test('both players\' keys move and fire; no key scrolls the page', async () => {
  const {page, problems} = await lib.openPage(chromium.browser, server.url);
  // Smaller than the page, so that it could scroll.
  await page.setViewport({width: 700, height: 500});
  await lib.waitForGame(page, 'running');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
  await lib.untilFrames(page, 2);
  const {player1, player2, rocket} = lib.colours;
  const bottom = 400;  // the planes stay in the bottom rows here
  const left = (rgb) => [lib.leftOf(rgb, player1, bottom), lib.leftOf(rgb, player2, bottom)];
  // Keys as other layouts send them: player 1 goes by the key's place, player 2
  // by the letter the layout gives it.
  const steps = [
    {what: 'Dvorak\'s N, at L\'s place, moves player 1 right',
     key: {code: 'KeyL', key: 'n', keyCode: 78}, moved: ([a, b], [c, d]) => c > a && d === b},
    {what: 'the left arrow moves player 1 left',
     key: {code: 'ArrowLeft', key: 'ArrowLeft', keyCode: 37}, moved: ([a, b], [c, d]) => c < a && d === b},
    {what: 'AZERTY\'s A, at Q\'s place, moves player 2 left',
     key: {code: 'KeyQ', key: 'a', keyCode: 65}, moved: ([a, b], [c, d]) => c === a && d < b},
    {what: 'D moves player 2 right',
     key: {code: 'KeyD', key: 'd', keyCode: 68}, moved: ([a, b], [c, d]) => c === a && d > b},
  ];
  for (const step of steps) {
    const before = left(await lib.canvasRgb(page));
    await hold(page, step.key, step.what, (rgb) => step.moved(before, left(rgb)));
  }
  // A rocket starts centred on its plane and is seen once it has flown above it.
  const rocketAbove = (rgb, plane) => {
    const x = lib.leftOf(rgb, plane, bottom);
    return lib.count(rgb, rocket, {x: x + 15, y: 0, w: 10, h: bottom}) > 0;
  };
  await hold(page, {code: 'Enter', key: 'Enter', keyCode: 13}, 'Enter fires from player 1',
             (rgb) => rocketAbove(rgb, player1));
  await hold(page, {code: 'KeyA', key: 'q', keyCode: 81},
             'AZERTY\'s Q, at A\'s place, fires from player 2', (rgb) => rocketAbove(rgb, player2));
  for (const key of [{code: 'Space', key: ' ', keyCode: 32},
                     {code: 'ArrowDown', key: 'ArrowDown', keyCode: 40},
                     {code: 'PageDown', key: 'PageDown', keyCode: 34}]) {
    await lib.keyEvent(page, 'down', key);
    await lib.keyEvent(page, 'up', key);
  }
  await pause(200);
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page scrolled');
  // A click anywhere gives the keyboard back to the game.
  await page.focus('#save');
  await page.mouse.click(5, 5);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
  assert.deepEqual(problems, []);
  await page.close();
});

// Ways the page goes into the background, and back. Only a page in front runs
// steps that could say so on it.
let otherTab;
const backgrounds = [
  {name: 'another tab in front',
   async leave(page) {
     otherTab = await page.browser().newPage();
     await otherTab.bringToFront();
   },
   async back(page) {
     await page.bringToFront();
     await otherTab.close();
   }},
  {name: 'losing the focus', saysPaused: true,
   leave: (page) => page.evaluate(() => window.dispatchEvent(new FocusEvent('blur'))),
   back: (page) => page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')))},
  {name: 'being hidden with the focus kept', saysPaused: true,
   leave: (page) => page.evaluate(() => {
     Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
     Object.defineProperty(document, 'hidden', {value: true, configurable: true});
     document.dispatchEvent(new Event('visibilitychange'));
   }),
   back: (page) => page.evaluate(() => {
     delete document.visibilityState;
     delete document.hidden;
     document.dispatchEvent(new Event('visibilitychange'));
   })},
];

for (const background of backgrounds) {
  test(`${background.name} pauses the game with no key left held`, async () => {
    const {page, problems} = await lib.openPage(chromium.browser, server.url);
    await lib.waitForGame(page, 'running');
    await lib.untilFrames(page, 2);
    const right = {code: 'ArrowRight', key: 'ArrowRight', keyCode: 39};
    const player1 = (rgb) => lib.leftOf(rgb, lib.colours.player1, 400);
    const start = player1(await lib.canvasRgb(page));
    // Held when the page goes into the background, and never released.
    await lib.keyEvent(page, 'down', right);
    await until(page, 'the right arrow moves player 1', (rgb) => player1(rgb) > start);
    await background.leave(page);
    const paused = await lib.frames(page);
    const picture = await lib.canvasRgb(page);
    await pause(500);
    assert.equal(await lib.frames(page), paused, 'frames ran in the background');
    assert.ok((await lib.canvasRgb(page)).equals(picture), 'the picture changed in the background');
    if (background.saysPaused) {
      assert.match(await page.$eval('#status', (status) => status.textContent), /Paused/);
    }

    await background.back(page);
    await lib.untilFrames(page, paused + 30);
    const resumed = player1(await lib.canvasRgb(page));
    await lib.untilFrames(page, paused + 60);
    assert.equal(player1(await lib.canvasRgb(page)), resumed, 'player 1 goes on moving');
    await lib.keyEvent(page, 'up', right);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test('a paused page keeps its picture when the browser\'s window changes size', async () => {
  const {page, problems} = await lib.openPage(chromium.browser, server.url);
  await lib.waitForGame(page, 'running');
  await lib.untilFrames(page, 30);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  const paused = await lib.frames(page);
  const picture = await lib.canvasRgb(page);
  await page.setViewport({width: 900, height: 700});
  await pause(300);
  assert.equal(await lib.frames(page), paused, 'frames ran in the background');
  assert.ok((await lib.canvasRgb(page)).equals(picture), 'the picture is gone');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a session played with real keys, saved from the page, replays in the native runner', async () => {
  const frames = 600;
  const {page, problems} = await lib.openPage(chromium.browser, `${server.url}?frames=${frames}`);
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await lib.waitForGame(page, 'running');
  await lib.untilFrames(page, 60);
  const keys = [{code: 'ArrowRight', key: 'ArrowRight', keyCode: 39},
                {code: 'KeyX', key: 'x', keyCode: 88}, {code: 'KeyA', key: 'a', keyCode: 65},
                {code: 'KeyQ', key: 'q', keyCode: 81}, {code: 'KeyK', key: 'k', keyCode: 75}];
  for (const key of keys) {
    await lib.keyEvent(page, 'down', key);
    await pause(150);
  }
  for (const key of keys.reverse()) {
    await lib.keyEvent(page, 'up', key);
    await pause(100);
  }
  assert.ok(await lib.frames(page) < frames, 'the keys came too late: raise the frame limit');
  await lib.waitForGame(page, 'stopped');
  await page.click('#save');
  const script = path.join(downloads, 'twinfire.script');
  for (let i = 0; i < 100 && !fs.existsSync(script); ++i) await pause(100);
  assert.ok(fs.existsSync(script), 'the page saved no twinfire.script');
  const lines = fs.readFileSync(script, 'utf8').trim().split('\n');
  assert.ok(lines.length >= 2 * keys.length, `too few events recorded:\n${lines.join('\n')}`);
  assert.match(await page.$eval('#status', (status) => status.textContent),
               new RegExp(`twinfire-sim --frames ${frames} --input twinfire.script`));
  await assertRunnerPicture(page, frames, script, 'replay');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a recording watched on the page, paused by its keys, shows the runner\'s pictures', async () => {
  const script = path.join(work, 'watched.script');
  fs.writeFileSync(script, ['0 down X', '0 down Q', '100 down D', '400 up D', '700 unready',
                            '900 down Right', '1300 up Right', '# frames 1500', ''].join('\n'));
  const bad = path.join(work, 'bad.script');
  fs.writeFileSync(bad, '0 down Up\n12 down Nokey\n');
  const {page, problems} = await lib.openPage(chromium.browser, server.url);
  await lib.waitForGame(page, 'running');
  const chooser = await page.$('#watch-file');
  await chooser.uploadFile(bad);
  await page.waitForFunction(() => /Cannot watch/.test(document.getElementById('status').textContent));
  assert.match(await page.$eval('#status', (status) => status.textContent),
               /'bad.script':2: unknown key 'Nokey'/);
  assert.equal(await page.$eval('body', (body) => body.dataset.game), 'running');

  await chooser.uploadFile(script);
  await lib.waitForGame(page, 'watching');
  const keys = {
    Space: {code: 'Space', key: ' ', keyCode: 32},
    Home: {code: 'Home', key: 'Home', keyCode: 36},
    End: {code: 'End', key: 'End', keyCode: 35},
    Right: {code: 'ArrowRight', key: 'ArrowRight', keyCode: 39},
    Left: {code: 'ArrowLeft', key: 'ArrowLeft', keyCode: 37},
  };
  // Pressed one after another; the replay must come to rest at FRAME.
  async function press(names, frame) {
    for (const name of names) {
      await lib.keyEvent(page, 'down', keys[name]);
      await lib.keyEvent(page, 'up', keys[name]);
    }
    await page.waitForFunction((f) => document.title.includes(`frame ${f} / 1499`) &&
                               document.title.endsWith('paused'), {}, frame);
    // The picture after frame call FRAME is the runner's after FRAME + 1 calls.
    await assertRunnerPicture(page, frame + 1, script, `watched-${frame}`);
  }
  await press(['Space', 'Home'], 0);
  await press(['Right', 'Right'], 600);
  await press(['End'], 1499);
  await press(['Left', 'Left', 'Left'], 599);
  assert.match(await page.$eval('#status', (status) => status.textContent),
               /^Watching watched.script: TwinFire replay .* frame 599 \/ 1499 .*paused$/);
  assert.deepEqual(problems, []);
  await page.close();
});

// What a browser may lack, and what the page then says instead of a blank canvas.
const lacks = [
  {what: 'WebAssembly', take: () => { delete window.WebAssembly; }, says: /WebAssembly/},
  {what: 'a canvas to draw on',
   take: () => { HTMLCanvasElement.prototype.getContext = () => null; }, says: /canvas/},
];

for (const lack of lacks) {
  test(`without ${lack.what} the page says so in plain words`, async () => {
    const page = await chromium.browser.newPage();
    await page.evaluateOnNewDocument(lack.take);
    await page.goto(server.url);
    await lib.waitForGame(page, 'failed');
    assert.match(await page.$eval('#message', (message) => message.textContent), lack.says);
    assert.equal(await page.$eval('#canvas', (canvas) => canvas.hidden), true);
    await page.close();
  });
}
