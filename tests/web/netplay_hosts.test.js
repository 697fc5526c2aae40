// Two pages on two hosts play one game over each path the page knows: straight over a
// WebRTC data channel, through a TURN server (the pages allowed only TURN candidates),
// and through the meeting server's relay. Each page flies its plane; the host's page
// hidden pauses both at one frame, and then both have recorded the same game, which the
// native runner plays.
//
// Run by tests/web/two_hosts.sh, which makes the two hosts (network namespaces joined by
// a link that delays and loses) and the servers on the first; scripts/test-web does so.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const lib = require('./lib');

const pageUrl = process.env.TWINFIRE_NETPLAY_PAGE;
const joinerPage = process.env.TWINFIRE_JOINER_PAGE;
const meetingUrl = process.env.TWINFIRE_MEETING_SERVER;
const chromiums = [process.env.TWINFIRE_CHROMIUM_A, process.env.TWINFIRE_CHROMIUM_B];
// A candidate's address announced over multicast DNS would not resolve between the hosts.
const chromiumArgs = ['--disable-features=WebRtcHideLocalIpsWithMdns'];
// Loading the page over the delayed link takes a while.
const slow = 120000;

let work;
const browsers = [];

before(async () => {
  assert.ok(pageUrl && meetingUrl && chromiums.every(Boolean), 'run through tests/web/two_hosts.sh');
  work = lib.tempDir('netplay-hosts');
  for (const program of chromiums) browsers.push(await lib.launchBrowser(chromiumArgs, program));
});

after(async () => {
  for (const browser of browsers) await browser.close();
  if (work) fs.rmSync(work, {recursive: true, force: true});
});

// Each side's keys, in turns of 40 frames, some held across turns and some changed at
// the same time as the other side's: predictions of the other plane keep proving wrong.
const {netplayKeys: keys} = lib;
const turns = [
  [[keys.right, keys.fire1], [keys.up2]],
  [[keys.up], [keys.left2, keys.fire2]],
  [[keys.left, keys.down], [keys.right2, keys.down2]],
  [[keys.fire1], [keys.fire2, keys.up2]],
];

const cases = [
  {path: 'direct', params: ''},
  {path: 'TURN', params: 'ice=relay'},
  {path: 'server relay', params: 'relay=only'},
];

for (const c of cases) {
  test(`two pages on two hosts play one game: ${c.path}`, {timeout: 300000}, async () => {
    const host = await lib.openPage(browsers[0].browser, lib.withParams(pageUrl, meetingUrl, c.params));
    await lib.waitForGame(host.page, 'running', slow);
    await host.page.click('#host');
    // The host's link, opened from the joiner's own copy of the page: what crosses the
    // link is the game, not the page's download.
    const link = new URL(await host.page.$eval('#invite-link', (shown) => shown.href));
    link.host = new URL(joinerPage).host;
    const joiner = await lib.openPage(browsers[1].browser, link.href);
    const playing = new RegExp(`player [12], playing, round trip \\d+ ms \\(${c.path}\\)$`);
    // The joiner first: its page loads across the link, which a busy machine may make slow,
    // and only then can the two meet.
    for (const side of [joiner, host]) {
      await lib.waitForGame(side.page, 'netplay', slow);
      await lib.untilStatus(side.page, playing, 30000);
    }

    for (const [hostKeys, joinerKeys] of turns) {
      await Promise.all([lib.holdFor(host.page, hostKeys, 40), lib.holdFor(joiner.page, joinerKeys, 40)]);
    }

    const show = await lib.hidePage(host.page);
    await lib.untilStatus(joiner.page, /player 2, paused/);
    await lib.untilStatus(host.page, /player 1, paused/);
    const scripts = await lib.pausedRecordings(host.page, joiner.page);
    assert.equal(scripts[0], scripts[1], 'the two pages recorded different games');
    for (const key of ['Right', 'Up', 'X', 'W', 'A', 'Q']) {
      assert.match(scripts[0], new RegExp(`down ${key}$`, 'm'), `the recording lacks the key ${key}`);
    }
    const frames = Number(/^# frames (\d+)$/m.exec(scripts[0])[1]);
    const script = path.join(work, 'netplay.script');
    fs.writeFileSync(script, scripts[0]);
    const trace = path.join(work, 'trace.jsonl');
    const replay = lib.run(lib.paths.nativeSim, ['--input', script, '--trace', trace]);
    assert.equal(replay.status, 0, `twinfire-sim: ${replay.stderr}`);
    assert.equal(fs.readFileSync(trace, 'utf8').trim().split('\n').length, frames);

    for (const side of [host, joiner]) {
      assert.equal(await side.page.$eval('body', (body) => body.dataset.path), c.path);
    }
    await show();
    assert.deepEqual(lib.unexpected(host.problems), []);
    assert.deepEqual(lib.unexpected(joiner.problems), []);
    await joiner.page.close();
    await host.page.close();
  });
}
