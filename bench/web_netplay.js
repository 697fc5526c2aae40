// Netplay between two pages on two hosts, over each path (bench/web_netplay.sh runs it
// through tests/web/two_hosts.sh): the time from opening the invitation's link to the
// first frame of the joined game, the round trip on the status line, the waits and the
// bytes each way from the games' own summary lines, and the bytes on the joiner's side
// of the link. Prints Markdown.
//
//   node bench/web_netplay.js [FRAMES]
'use strict';
const {spawnSync} = require('node:child_process');
const lib = require('../tests/web/lib');

const frames = Number(process.argv[2] || 5000);
const pageUrl = process.env.TWINFIRE_NETPLAY_PAGE;
const meetingUrl = process.env.TWINFIRE_MEETING_SERVER;
const chromiums = [process.env.TWINFIRE_CHROMIUM_A, process.env.TWINFIRE_CHROMIUM_B];
const joinerHost = (process.env.TWINFIRE_HOSTS || '').split(' ')[1];
const chromiumArgs = ['--disable-features=WebRtcHideLocalIpsWithMdns'];
const slow = 120000;

const paths = [
  {path: 'direct', params: ''},
  {path: 'TURN', params: 'ice=relay'},
  {path: 'server relay', params: 'relay=only'},
];

// The same course changes on every run.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

// Changes course at random every 0.2 to 0.5 s, and presses or releases fire with every
// other change, until `stop()`; as bench/netplay.sh's key driver does for the native game.
function driveKeys(page, directions, fire, seed) {
  const next = random(seed);
  let held = [], firing = false, running = true, change = 0;
  const done = (async () => {
    while (running) {
      const wanted = directions.filter(() => next() < 0.4);
      if (change++ % 2 === 0) firing = !firing;
      if (firing) wanted.push(fire);
      for (const key of held.filter((key) => !wanted.includes(key))) await lib.keyEvent(page, 'up', key);
      for (const key of wanted.filter((key) => !held.includes(key))) await lib.keyEvent(page, 'down', key);
      held = wanted;
      await new Promise((resume) => setTimeout(resume, 200 + next() * 300));
    }
    for (const key of held) await lib.keyEvent(page, 'up', key);
  })();
  return () => {
    running = false;
    return done;
  };
}

// The joiner's side of the link: [received, sent], each in bytes and packets.
function linkCounts() {
  const shown = spawnSync('ip', ['-n', joinerHost, '-s', '-j', 'link', 'show', 'veth-b'], {encoding: 'utf8'});
  const [stats] = JSON.parse(shown.stdout).map((link) => link.stats64);
  return [stats.rx, stats.tx].map(({bytes, packets}) => ({bytes, packets}));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

// A page whose console's netplay summary line is kept, and whose status line's first
// "playing" on each path, and its start of joining, are timed from the navigation's
// start.
async function openTimed(browser, url) {
  const page = await browser.newPage();
  // Each page loads as on a first visit, over the link.
  await page.setCacheEnabled(false);
  const summary = [];
  page.on('console', (message) => {
    if (/^netplay: \d+ frames/.test(message.text())) summary.push(message.text());
  });
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      window.firstPlaying = {};
      new MutationObserver(() => {
        const path = /playing.*\(([^)]+)\)$/.exec(status.textContent);
        if (path && !(path[1] in window.firstPlaying)) window.firstPlaying[path[1]] = performance.now();
      }).observe(status, {childList: true, characterData: true, subtree: true});
      new MutationObserver(() => {
        if (document.body.dataset.game === 'netplay' && !window.joining) window.joining = performance.now();
      }).observe(document.body, {attributes: true, attributeFilter: ['data-game']});
    });
  });
  await page.goto(url);
  return {page, summary};
}

function parseSummary(line) {
  const match = /^netplay: (\d+) frames in ([\d.]+) s, waited in (\d+) \((\d+) to keep time\), (\d+) rollbacks.*sent ([\d.]+) datagrams\/s ([\d.]+) KB\/s, received ([\d.]+) datagrams\/s ([\d.]+) KB\/s/.exec(line);
  if (!match) throw new Error(`no summary in "${line}"`);
  const [frames, seconds, waited, keptTime, rollbacks, sentRate, sentKBs, receivedRate, receivedKBs] =
      match.slice(1).map(Number);
  return {frames, seconds, waited, keptTime, rollbacks, sentRate, sentKBs, receivedRate, receivedKBs};
}

async function play(browsers, c) {
  const host = await openTimed(browsers[0], lib.withParams(pageUrl, meetingUrl, c.params));
  await lib.waitForGame(host.page, 'running', slow);
  await host.page.click('#host');
  const link = await host.page.$eval('#invite-link', (shown) => shown.href);
  const joiner = await openTimed(browsers[1], link);
  const sides = [host, joiner];
  const onPath = new RegExp(`playing, round trip \\d+ ms \\(${c.path}\\)$`);
  for (const side of sides) {
    await lib.waitForGame(side.page, 'netplay', slow);
    await lib.untilStatus(side.page, onPath, 30000);
  }
  const firstPlaying = await joiner.page.evaluate(() => window.firstPlaying);
  const setupMs = Math.min(...Object.values(firstPlaying));
  const pathMs = firstPlaying[c.path];
  const joiningMs = await joiner.page.evaluate(() => window.joining);

  const keys = lib.netplayKeys;
  const drivers = [
    driveKeys(host.page, [keys.up, keys.down, keys.left, keys.right], keys.fire1, 1),
    driveKeys(joiner.page, [keys.up2, keys.down2, keys.left2, keys.right2], keys.fire2, 2),
  ];
  const roundTrips = [[], []];
  const started = Date.now();
  const before = linkCounts();
  const from = await lib.frames(joiner.page);
  while (await lib.frames(joiner.page) < from + frames) {
    for (const [i, side] of sides.entries()) {
      const trip = /round trip (\d+) ms/.exec(await lib.status(side.page));
      if (trip) roundTrips[i].push(Number(trip[1]));
    }
    await new Promise((resume) => setTimeout(resume, 500));
  }
  const after = linkCounts();
  const seconds = (Date.now() - started) / 1000;
  for (const stop of drivers) await stop();
  await Promise.all(sides.map((side) => side.page.evaluate(() => Module.ccall('twinfire_netplay_leave', null))));
  for (const deadline = Date.now() + 5000; sides.some((side) => !side.summary.length);) {
    if (Date.now() > deadline) throw new Error('a page printed no netplay summary');
    await new Promise((resume) => setTimeout(resume, 100));
  }
  const [received, sent] = after.map((count, i) => ({
    kbs: (count.bytes - before[i].bytes) / seconds / 1000,
    packets: (count.packets - before[i].packets) / seconds,
  }));
  const stats = sides.map((side) => parseSummary(side.summary[0]));
  for (const side of sides) await side.page.close();
  return {setupMs, pathMs, joiningMs, roundTrips: roundTrips.map(median), stats,
          wire: {received, sent}};
}

async function main() {
  const browsers = [];
  try {
    for (const program of chromiums) browsers.push(await lib.launchBrowser(chromiumArgs, program));
    const results = [];
    for (const c of paths) results.push({...c, ...await play(browsers.map((b) => b.browser), c)});
    const row = (name, cell) => console.log(`| ${name} | ${results.map(cell).join(' | ')} |`);
    const both = (f) => (r) => `${f(r, 0)} / ${f(r, 1)}`;
    console.log(`| figure | ${results.map((r) => r.path).join(' | ')} |`);
    console.log(`|---|${results.map(() => '---:').join('|')}|`);
    row('link opened to the first frame of the joined game (joiner)', (r) => `${(r.setupMs / 1000).toFixed(2)} s`);
    row('… of it from the start of joining (the page loaded)',
        (r) => `${((r.setupMs - r.joiningMs) / 1000).toFixed(2)} s`);
    row('link opened to the first frame on the path (joiner)', (r) => `${(r.pathMs / 1000).toFixed(2)} s`);
    row('round trip on the status line, median (host / joiner)', both((r, i) => `${r.roundTrips[i]} ms`));
    row('frames played (host / joiner)', both((r, i) => r.stats[i].frames));
    row('frames waited in, per 5,000 (host / joiner)',
        both((r, i) => (r.stats[i].waited / r.stats[i].frames * 5000).toFixed(1)));
    row('… of them to keep time (host / joiner)',
        both((r, i) => (r.stats[i].keptTime / r.stats[i].frames * 5000).toFixed(1)));
    row('rollbacks per 5,000 frames (host / joiner)',
        both((r, i) => Math.round(r.stats[i].rollbacks / r.stats[i].frames * 5000)));
    row('game datagrams sent, KB/s (host / joiner)', both((r, i) => r.stats[i].sentKBs.toFixed(2)));
    row('game datagrams received, KB/s (host / joiner)', both((r, i) => r.stats[i].receivedKBs.toFixed(2)));
    row('on the joiner\'s link, sent / received, KB/s',
        (r) => `${r.wire.sent.kbs.toFixed(2)} / ${r.wire.received.kbs.toFixed(2)}`);
    row('… packets a second', (r) => `${r.wire.sent.packets.toFixed(1)} / ${r.wire.received.packets.toFixed(1)}`);
    row('game datagrams sent / received a second (joiner)',
        (r) => `${r.stats[1].sentRate.toFixed(1)} / ${r.stats[1].receivedRate.toFixed(1)}`);
  } finally {
    for (const browser of browsers) await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
