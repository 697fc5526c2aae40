// Two pages play one game over the network, each in a headless chromium of its own
// (so that each keeps its focus), meeting through a twinfire-server on the loopback:
// the host's page shows a code and a link, the link opened in the other page joins, each
// flies its own plane with its keys, and the host's page in the background pauses both.
// Paused, both have recorded the same frames: the two recordings are one, and the native
// runner plays it; the host's page back in front, both play on. The test talks only on the loopback: the pages may use only TURN
// (ice=relay) and know no TURN server, so no WebRTC candidate is gathered, as on a
// machine with only a loopback, and the direct path falls back to the server's relay;
// once more with the relay forced (relay=only).
//
// TWINFIRE_NETPLAY_PAGE (a page's address, with query parameters of its own) and
// TWINFIRE_MEETING_SERVER (ws://HOST:PORT/) play elsewhere than this test's own server
// and page; TWINFIRE_NETPLAY_CHROMIUM, chromium's switches instead of the one that keeps
// a candidate's address from being announced over multicast DNS.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const lib = require('./lib');

const chromiumArgs = process.env.TWINFIRE_NETPLAY_CHROMIUM !== undefined
    ? process.env.TWINFIRE_NETPLAY_CHROMIUM.split(' ').filter(Boolean)
    : ['--disable-features=WebRtcHideLocalIpsWithMdns'];
// Frames the two play together before the host's page goes into the background.
const framesTogether = 300;

let web, meeting, meetingUrl, pageUrl, work;
const browsers = [];

before(async () => {
  work = lib.tempDir('netplay');
  if (process.env.TWINFIRE_MEETING_SERVER) {
    meetingUrl = process.env.TWINFIRE_MEETING_SERVER;
  } else {
    meeting = await lib.startMeetingServer();
    meetingUrl = meeting.url;
  }
  if (process.env.TWINFIRE_NETPLAY_PAGE) {
    pageUrl = process.env.TWINFIRE_NETPLAY_PAGE;
  } else {
    web = await lib.serve(lib.paths.page);
    pageUrl = web.url;
  }
  for (let i = 0; i < 2; ++i) browsers.push(await lib.launchBrowser(chromiumArgs));
});

after(async () => {
  for (const browser of browsers) await browser.close();
  if (web) await web.stop();
  if (meeting) await meeting.stop();
  fs.rmSync(work, {recursive: true, force: true});
});

// Ways the host's page goes into the background, and back. Behind another tab it gets
// no animation frames at all, only its timers and the network's events, and must still
// keep the other side from taking it for gone (5 s of silence).
const backgrounds = {
  tab: {
    async leave(page) {
      const other = await page.browser().newPage();
      await other.bringToFront();
      await new Promise((done) => setTimeout(done, 7000));
      return async () => {
        await page.bringToFront();
        await other.close();
      };
    },
  },
  hidden: {leave: lib.hidePage},
};

const cases = [
  {name: 'the direct path falls back to the relay', params: 'ice=relay', fallsBack: true,
   background: backgrounds.tab},
  {name: 'the relay forced', params: 'relay=only', fallsBack: false,
   background: backgrounds.hidden},
];

for (const c of cases) {
  test(`two pages play one game over the network: ${c.name}`, {timeout: 180000}, async () => {
    const host = await lib.openPage(browsers[0].browser,
                                   lib.withParams(pageUrl, meetingUrl, c.params));
    const logs = [];
    host.page.on('console', (message) => logs.push(message.text()));
    await lib.waitForGame(host.page, 'running');
    await host.page.click('#host');
    const code = await host.page.$eval('#invite-code', (shown) => shown.textContent);
    assert.match(code, /^[2-9A-HJKMNP-Z]{4}-[2-9A-HJKMNP-Z]{4}$/);
    const link = await host.page.$eval('#invite-link', (shown) => shown.href);
    assert.ok(link.endsWith(`#join=${code}`), link);
    await lib.untilStatus(host.page, new RegExp(`^${code} - waiting for the other player to join`));

    const joiner = await lib.openPage(browsers[1].browser, link);
    for (const side of [host, joiner]) {
      await lib.waitForGame(side.page, 'netplay');
      await lib.untilStatus(side.page, /player [12], playing, round trip \d+ ms \(server relay\)$/);
    }
    assert.match(await lib.status(host.page), new RegExp(`^${code} - player 1, playing`));
    assert.match(await lib.status(joiner.page), /^player 2, playing/);

    // Each its own plane, with its own keys; the joiner with player 2's here.
    await Promise.all([lib.holdFor(host.page, [lib.netplayKeys.right, lib.netplayKeys.fire1], 60),
                       lib.holdFor(joiner.page, [lib.netplayKeys.up2, lib.netplayKeys.fire2], 60)]);
    await lib.untilFrames(host.page, framesTogether);

    // The host's page in the background: both stop at one frame, having recorded the
    // same frames.
    const back = await c.background.leave(host.page);
    await lib.untilStatus(joiner.page, /player 2, paused/);
    await lib.untilStatus(host.page, /player 1, paused/);
    const scripts = await lib.pausedRecordings(host.page, joiner.page);
    assert.equal(scripts[0], scripts[1], 'the two pages recorded different games');
    const script = path.join(work, 'netplay.script');
    fs.writeFileSync(script, scripts[0]);
    assert.match(scripts[0], /down Right/);
    assert.match(scripts[0], /down W/);
    const frames = Number(/^# frames (\d+)$/m.exec(scripts[0])[1]);
    assert.ok(frames >= framesTogether, `${frames} frames recorded`);
    const replay = lib.run(lib.paths.nativeSim, ['--input', script, '--trace', path.join(work, 'trace.jsonl')]);
    assert.equal(replay.status, 0, `twinfire-sim: ${replay.stderr}`);
    assert.equal(fs.readFileSync(path.join(work, 'trace.jsonl'), 'utf8').trim().split('\n').length, frames);

    // The direct path given a few seconds to open, in vain.
    const fellBack = () => logs.some((line) => /no direct path opened/.test(line));
    for (const deadline = Date.now() + 15000; c.fallsBack && !fellBack() && Date.now() < deadline;) {
      await new Promise((done) => setTimeout(done, 100));
    }
    assert.equal(fellBack(), c.fallsBack);
    assert.equal(await host.page.$eval('body', (body) => body.dataset.path), 'server relay');

    // Back in front, and clicked as the page asks: both play on.
    await back();
    await host.page.click('#canvas');
    for (const side of [host, joiner]) await lib.untilStatus(side.page, /player [12], playing/);
    await lib.untilFrames(joiner.page, frames + 60);

    // The joiner's page goes away: the host hears it at once, and plays on alone.
    await joiner.page.close({runBeforeUnload: true});
    await lib.untilStatus(host.page, /player 1, the other player left/, 10000);
    assert.deepEqual(lib.unexpected(host.problems), []);
    assert.deepEqual(lib.unexpected(joiner.problems), []);
    await host.page.close();
  });
}

// Typed into Join…: a code in any case, with spaces or a dash, joins, and as nobody
// hosts it here, the page says so; anything else is told, and the game goes on.
test('a typed code joins; what is no code is told', async () => {
  const {page, problems} = await lib.openPage(browsers[0].browser,
                                                lib.withParams(pageUrl, meetingUrl, 'relay=only'));
  await lib.waitForGame(page, 'running');
  const typed = [
    {code: 'K7QM-3XP', says: /^Cannot play over the network: a session code is eight letters/},
    {code: 'K7QM-3XPO', says: /^Cannot play over the network: a session code is eight letters/},
    {code: ' k7qm 3xph ', says: /^Stopped: nobody hosts that code on the meeting server: check the code$/},
  ];
  for (const {code, says} of typed) {
    await page.click('#join');
    await page.$eval('#join-code', (field) => { field.value = ''; });
    await page.type('#join-code', code);
    assert.equal(await page.$eval('#join-code', (field) => field.value), code, 'the field took the keys');
    await page.keyboard.press('Enter');
    await lib.untilStatus(page, says);
  }
  await lib.waitForGame(page, 'stopped');
  assert.deepEqual(lib.unexpected(problems).filter((line) => !line.includes('nobody hosts that code')), []);
  await page.close();
});

// A meeting server that cannot be reached is told on the status line, where the page
// would otherwise wait for ever.
test('a meeting server out of reach is told', async () => {
  const servers = [
    {server: 'ws://127.0.0.1:1/', says: /^Stopped: cannot reach the meeting server at ws:\/\/127\.0\.0\.1:1\/$/},
    {server: 'ftp://127.0.0.1/', says: /^Stopped: cannot meet the other player: .+$/},
  ];
  for (const {server, says} of servers) {
    const {page} = await lib.openPage(browsers[0].browser,
                                      lib.withParams(pageUrl, meetingUrl, new URLSearchParams({server})));
    await lib.waitForGame(page, 'running');
    await page.click('#host');
    await lib.untilStatus(page, says);
    await page.close();
  }
});

// What ends a game over the network is told and stays on the status line: a third page
// that the server refuses keeps the server's reason past the 30 s the game would wait
// for a host; a server that goes away while two pages play over its relay is told on
// both.
test('a refusal stays, and a meeting server gone is told', {timeout: 180000}, async () => {
  const server = await lib.startMeetingServer();
  const open = (browser, url) => lib.openPage(browser, lib.withParams(url, server.url, 'relay=only'));
  const host = await open(browsers[0].browser, pageUrl);
  await lib.waitForGame(host.page, 'running');
  await host.page.click('#host');
  const link = await host.page.$eval('#invite-link', (shown) => shown.href);
  const joiner = await open(browsers[1].browser, link);
  for (const side of [host, joiner]) await lib.untilStatus(side.page, /player [12], playing/);

  const third = await open(browsers[1].browser, link);
  const refused = /^Stopped: the meeting server: the room /;
  await lib.untilStatus(third.page, refused);
  await lib.waitForGame(third.page, 'stopped');
  await new Promise((done) => setTimeout(done, 32000));
  assert.match(await lib.status(third.page), refused);

  await server.stop('SIGKILL');
  const gone = new RegExp(`^Stopped: the meeting server at ${server.url.replace(/[./]/g, '\\$&')} went away$`);
  for (const side of [host, joiner]) {
    await lib.untilStatus(side.page, gone, 10000);
    await lib.waitForGame(side.page, 'stopped');
  }
  for (const side of [host, joiner, third]) await side.page.close();
});
