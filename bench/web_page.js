// The page's figures, each beside its anchor, as Markdown tables: the size of
// its files against the minimal SDL2 page built the same way, the time from
// navigation to the first picture against that page, frames per second against
// the browser's animation frames, and time per frame while both players fire
// and sweep. Run by bench/web.sh after the builds; the native busiest frame,
// the anchor of the last table, comes from its arguments.
//
//   node bench/web_page.js WEB_BUILD NATIVE_MEAN_US NATIVE_P99_US
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const lib = require('../tests/web/lib');

const [webBuild, nativeMean, nativeP99] = process.argv.slice(2);
const pages = {game: path.join(webBuild, 'page'), minimal: path.join(webBuild, 'minimal')};
const runs = 5;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const ratio = (a, b) => (a / b).toFixed(2);
const verdict = (met) => (met ? 'yes' : '**no**');
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function sizes(folder) {
  const files = fs.readdirSync(folder).sort();
  const rows = files.map((name) => {
    const bytes = fs.readFileSync(path.join(folder, name));
    return {name, raw: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length};
  });
  return {rows, raw: rows.reduce((s, r) => s + r.raw, 0), gzip: rows.reduce((s, r) => s + r.gzip, 0)};
}

// Milliseconds from navigation to the first picture put on the canvas, in a
// new tab that uses no cache.
async function firstPicture(browser, url) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.evaluateOnNewDocument(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      if (window.firstPicture === undefined) window.firstPicture = performance.now();
      return put.apply(this, args);
    };
  });
  await page.goto(url);
  await page.waitForFunction(() => window.firstPicture !== undefined, {timeout: 60000});
  const ms = await page.evaluate(() => window.firstPicture);
  await page.close();
  return ms;
}

// Over SECONDS: the game's frame calls and the browser's animation frames per
// second, and the time of each pass of the game's main loop (events, frame,
// picture on the canvas), while both players hold fire and sweep the playfield.
async function frameRates(browser, url, seconds) {
  const {page} = await lib.openPage(browser, url);
  await lib.waitForGame(page, 'running');
  await lib.untilFrames(page, 60);
  await page.evaluate(() => {
    window.passes = [];
    Module.preMainLoop = () => { window.passStart = performance.now(); };
    Module.postMainLoop = () => window.passes.push(performance.now() - window.passStart);
    window.animationFrames = 0;
    const count = () => {
      ++window.animationFrames;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  const keys = {x: {code: 'KeyX', key: 'x', keyCode: 88}, q: {code: 'KeyQ', key: 'q', keyCode: 81},
                left: {code: 'ArrowLeft', key: 'ArrowLeft', keyCode: 37},
                right: {code: 'ArrowRight', key: 'ArrowRight', keyCode: 39},
                a: {code: 'KeyA', key: 'a', keyCode: 65}, d: {code: 'KeyD', key: 'd', keyCode: 68}};
  await lib.keyEvent(page, 'down', keys.x);
  await lib.keyEvent(page, 'down', keys.q);
  const start = await page.evaluate(() => [performance.now(), Module.ccall('twinfire_frames', 'number'),
                                           window.animationFrames]);
  for (let elapsed = 0, leg = 0; elapsed < seconds; elapsed += 2, ++leg) {
    const [one, two] = leg % 2 ? [keys.left, keys.d] : [keys.right, keys.a];
    await lib.keyEvent(page, 'down', one);
    await lib.keyEvent(page, 'down', two);
    await pause(2000);
    await lib.keyEvent(page, 'up', one);
    await lib.keyEvent(page, 'up', two);
  }
  const end = await page.evaluate(() => [performance.now(), Module.ccall('twinfire_frames', 'number'),
                                         window.animationFrames, window.passes]);
  await page.close();
  const secondsTaken = (end[0] - start[0]) / 1000;
  const passes = end[3].slice(-(end[1] - start[1]));
  return {game: (end[1] - start[1]) / secondsTaken, raf: (end[2] - start[2]) / secondsTaken,
          mean: passes.reduce((s, v) => s + v, 0) / passes.length * 1000,
          p99: percentile(passes, 0.99) * 1000, max: Math.max(...passes) * 1000, count: passes.length};
}

async function main() {
  const size = {game: sizes(pages.game), minimal: sizes(pages.minimal)};
  console.log('### Size of the page\'s files');
  console.log();
  console.log('| page | files | raw | gzip |');
  console.log('|---|---|---:|---:|');
  for (const [name, s] of Object.entries(size)) {
    console.log(`| ${name} | ${s.rows.map((r) => `${r.name} ${kb(r.raw)} (${kb(r.gzip)})`).join(', ')} | ` +
                `${kb(s.raw)} | ${kb(s.gzip)} |`);
  }
  const sizeRatio = size.game.gzip / size.minimal.gzip;
  console.log(`| ratio | | ${ratio(size.game.raw, size.minimal.raw)} × | ${ratio(size.game.gzip, size.minimal.gzip)} × |`);
  console.log();
  console.log(`Goal: at most 1.5 × the minimal page. Met (gzip, as served): ${verdict(sizeRatio <= 1.5)}; ` +
              `raw: ${verdict(size.game.raw / size.minimal.raw <= 1.5)}.`);
  console.log();

  const servers = {game: await lib.serve(pages.game), minimal: await lib.serve(pages.minimal)};
  const chromium = await lib.launchBrowser();
  try {
    const times = {game: [], minimal: []};
    for (let i = 0; i < runs; ++i) {
      for (const name of ['minimal', 'game']) {
        times[name].push(await firstPicture(chromium.browser, servers[name].url));
      }
    }
    const [game, minimal] = [median(times.game), median(times.minimal)];
    console.log('### Navigation to the first picture (headless chromium)');
    console.log();
    console.log('| page | median | all runs | ratio | goal | met |');
    console.log('|---|---:|---|---:|---|---|');
    console.log(`| game | ${game.toFixed(0)} ms | ${times.game.map((t) => t.toFixed(0)).join(', ')} | ` +
                `${ratio(game, minimal)} × | ≤ 1.3 × | ${verdict(game / minimal <= 1.3)} |`);
    console.log(`| minimal | ${minimal.toFixed(0)} ms | ${times.minimal.map((t) => t.toFixed(0)).join(', ')} | | | |`);
    console.log();
    console.log(`${runs} loads of each page, alternately, each in a new tab with the cache off.`);
    console.log();

    const rates = await frameRates(chromium.browser, servers.game.url, 20);
    const within = Math.abs(rates.game / rates.raf - 1);
    console.log('### Frames per second and time per frame in the page');
    console.log();
    console.log('| | page | anchor | ratio | goal | met |');
    console.log('|---|---:|---:|---:|---|---|');
    console.log(`| frames per second | ${rates.game.toFixed(2)} | ${rates.raf.toFixed(2)} (animation frames) | ` +
                `${ratio(rates.game, rates.raf)} × | equal within 1 % | ${verdict(within <= 0.01)} |`);
    console.log(`| time per frame, mean | ${rates.mean.toFixed(0)} µs | ${Number(nativeMean).toFixed(1)} µs (native busiest frame) | ` +
                `${ratio(rates.mean, nativeMean)} × | | |`);
    console.log(`| time per frame, p99 | ${rates.p99.toFixed(0)} µs | ${Number(nativeP99).toFixed(1)} µs (native busiest frame) | ` +
                `${ratio(rates.p99, nativeP99)} × | | |`);
    console.log();
    console.log(`${rates.count} frames over 20 s of play, both players firing and sweeping; the ` +
                `longest took ${rates.max.toFixed(0)} µs.`);
  } finally {
    await chromium.close();
    await servers.game.stop();
    await servers.minimal.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
