// play.test.js -- the browser build played as a player meets it, in headless Chromium against quillbox-server's
// /play/: by touch with several fingers, by a TV's keys, with a PC's mouse and keys; scores, reloads, outages.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness.js');

const shots = process.env.QB_WEB_SHOTS || h.tempDir('shots');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let server, store;

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  store = path.join(h.tempDir('store'), 'scores.sqlite3');
  server = await h.startServer(store);
});
after(async () => { await h.stopServer(server); });

// A browser of its own profile for one test; when the test fails, what its pages showed is kept beside the
// screenshots, with their log lines.
async function withBrowser(name, body) {
  const browser = await h.launchBrowser(h.tempDir(name));
  try {
    return await body(browser);
  } catch (error) {
    const pages = await browser.pages();
    for (const [i, page] of pages.entries()) await page.screenshot({ path: path.join(shots, `failed-${name}-${i}.png`) });
    throw error;
  } finally {
    await browser.close();
  }
}

// The best scores page of the server, as a player's browser would ask for it.
async function allScores() {
  const answer = await fetch(server.url + 'getallum');
  assert.equal(answer.status, 200);
  return answer.text();
}

// Brov from the game list by a double tap, started with OK, played with two fingers down at once (the paddle's
// drag area and serve) until the game is over; resolves with the log line that reports the finished game.
async function playBrovByTouch(app) {
  await h.doubleTap(app, h.centre(await h.waitForItem(app, 'Brov')));
  await h.waitForLog(app, "SCENE: loading 'test1'");
  await h.tap(app, h.centre(await h.waitForItem(app, 'OK')));
  const serve = h.centre(await h.waitForItem(app, 'serve'));
  const drag = h.centre(await h.waitForItem(app, 'drag left/right'));
  const from = app.logs.length;
  const finished = () => app.logs.slice(from).find((l) => l.includes('ReportNativeFinishgameEvent('));
  for (let round = 0; round < 60 && !finished(); round++) {
    await h.touch(app, [{ x: drag.x - 300, y: drag.y }, serve], 90);
    await h.frames(app, 10);
  }
  assert.ok(finished(), 'Brov reached no game over');
  return finished();
}

function scoreOf(line) { return Number(/score=(\d+)/.exec(line)[1]); }

test('touch: the list shows, a double tap starts Brov, two fingers play it out, the score reaches getallum', async () => {
  await withBrowser('touch', async (browser) => {
    const app = await h.openApp(browser, server.url + 'play/', { touch: true });
    const names = (await h.guiItems(app)).map((i) => i.text.trim());
    for (const game of ['Brov', 'Glim', 'QDX', 'Zess']) assert.ok(names.includes(game), game + ' is not listed');
    assert.ok(names.includes('PLAY!'));
    await app.page.screenshot({ path: path.join(shots, 'touch-game-list.png') });

    // The sounds come after the first frame, all of them, and every one Brov asks for from then on is found.
    const arrived = await h.waitFor('the sounds', async () =>  // the index of the line after the arrival's
      1 + app.logs.findIndex((l) => l.includes('AUDIO: the sounds arrived')));
    const clips = fs.readdirSync(path.join(path.dirname(process.env.QB_SERVER), 'resources/Sounds'))
      .filter((f) => f.endsWith('.wav')).length;
    assert.ok(app.logs[arrived - 1].includes(`(${clips} clips)`), app.logs[arrived - 1]);
    const line = await playBrovByTouch(app);
    assert.deepEqual(app.logs.slice(arrived).filter((l) => l.includes('Failed to load sound')), []);
    await h.waitForLog(app, 'GlobalHighScoreTable: sent queued score', 0, 30000).catch(() => {});
    await h.waitFor('the score on getallum', async () => (await allScores()).includes(String(scoreOf(line))), 30000);
    assert.deepEqual(app.errors, []);
  });
});

test('touch: a three-finger tap pauses the game', async () => {
  await withBrowser('pause', async (browser) => {
    const app = await h.openApp(browser, server.url + 'play/', { touch: true });
    await h.doubleTap(app, h.centre(await h.waitForItem(app, 'Glim')));
    await h.waitForLog(app, "SCENE: loading 'test1'");
    await h.tap(app, h.centre(await h.waitForItem(app, 'OK')));
    await h.frames(app, 30);
    assert.equal((await h.guiItems(app)).some((i) => i.text === 'RESUME'), false);
    await h.touch(app, [{ x: 500, y: 200 }, { x: 640, y: 250 }, { x: 780, y: 200 }]);
    await h.waitForItem(app, 'RESUME', 10000);
    await app.page.screenshot({ path: path.join(shots, 'touch-paused.png') });
  });
});

test('a score made while the server is down waits, survives a reload and arrives once', async () => {
  await withBrowser('outage', async (browser) => {
    const app = await h.openApp(browser, server.url + 'play/', { touch: true });
    const block = () => app.page.evaluate(() => FS.readFile('/data/appprefs_datablock_brov.txt', { encoding: 'utf8' }));
    const port = server.port;
    await h.stopServer(server);
    let line, table;
    try {
      line = await playBrovByTouch(app);
      await h.waitForLog(app, 'not delivered', 0, 30000);
      table = await block();
      await h.waitForStorage(app);
    } finally {
      server = await h.startServer(store, port);
    }
    // The page starts afresh from the browser's storage: the waiting score and the game's table are read back.
    app.logs.length = 0;
    await app.page.reload({ waitUntil: 'load' });
    await h.waitForMainMenu(app);
    assert.equal(await block(), table, "the game's table did not survive the reload");
    await h.waitForLog(app, 'GlobalHighScoreTable: sent queued score', 0, 60000);
    assert.ok((await allScores()).includes(String(scoreOf(line))), 'the waiting score is not on getallum');
    await h.frames(app, 120);  // a second sending would come within these two seconds
    assert.equal(app.logs.filter((l) => l.includes('sent queued score')).length, 1, 'the score was sent more than once');
  });
});

test('TV: the keys choose Glim, start it, play it and pause it', async () => {
  await withBrowser('tv', async (browser) => {
    const app = await h.openApp(browser, server.url + 'play/?device=tv');
    await h.waitForItem(app, 'Glim');
    await h.key(app, 'ArrowDown', 15);  // the list moves on a held direction, as a remote's would
    await h.key(app, 'Enter');
    await h.waitForLog(app, "SCENE: loading 'test1'", 0, 20000);
    await h.frames(app, 30);
    await h.key(app, 'Enter');
    await h.key(app, 'ArrowLeft', 30);
    await h.key(app, 'Escape');
    await h.waitForLog(app, 'PAUSE: menu over glim', 0, 10000);
    await app.page.screenshot({ path: path.join(shots, 'tv-paused.png') });
  });
});

test('PC: the mouse picks Glim and PLAY!, the keys play and pause it', async () => {
  await withBrowser('pc', async (browser) => {
    const app = await h.openApp(browser, server.url + 'play/');
    await h.click(app, await h.waitForItem(app, 'Glim'));
    await h.click(app, await h.waitForItem(app, 'PLAY!'));
    await h.waitForLog(app, "SCENE: loading 'test1'", 0, 20000);
    await h.frames(app, 30);
    await h.key(app, 'Enter');
    await h.key(app, 'ArrowLeft', 30);
    await h.key(app, 'Escape');
    await h.waitForLog(app, 'PAUSE: menu over glim', 0, 10000);
    await h.waitForItem(app, 'RESUME', 10000);
    await app.page.screenshot({ path: path.join(shots, 'pc-paused.png') });
  });
});
