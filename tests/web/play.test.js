// play.test.js -- the browser build played as a player meets it, in headless Chromium against quillbox-server's
// /play/: by touch with several fingers, by a TV's keys, with a PC's mouse and keys; scores, reloads, outages;
// fullscreen, turning the phone, and the page's ?play= and ?server=.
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
async function withBrowser(name, body, options = {}) {
  const browser = await h.launchBrowser(h.tempDir(name), options);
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

// Glim once its title shows: started with Return, played with a held key, paused with Escape.
async function playAndPauseGlimByKeys(app) {
  await h.waitForLog(app, "SCENE: loading 'test1'", 0, 20000);
  await h.frames(app, 30);
  await h.key(app, 'Enter');
  await h.key(app, 'ArrowLeft', 30);
  await h.key(app, 'Escape');
  await h.waitForLog(app, 'PAUSE: menu over glim', 0, 10000);
}

function scoreOf(line) { return Number(/score=(\d+)/.exec(line)[1]); }

test('touch: the list shows, a double tap starts Brov, two fingers play it out, the score reaches getallum', async () => {
  await withBrowser('touch', async (browser) => {
    const app = await h.openApp(browser, server.url + 'play/', { touch: true });
    const names = (await h.guiItems(app)).map((i) => i.text.trim());
    for (const game of ['Brov', 'Glim', 'QDX', 'Zess']) assert.ok(names.includes(game), game + ' is not listed');
    assert.ok(names.includes('PLAY!'));
    await app.page.screenshot({ path: path.join(shots, 'touch-game-list.png') });
    // The page fetched the build's files by the names their content gives them.
    const contentNamed = (u) => /\/play\/[\w-]+\.[0-9a-f]{16}\.(js|wasm|data)$/.test(u);
    for (const ext of ['js', 'wasm', 'data'])
      assert.ok(app.fetched.some((u) => contentNamed(u) && u.endsWith(ext)), ext + ' by its content name');
    assert.deepEqual(app.fetched.filter((u) => u.includes('/play/') && !u.endsWith('/play/') && !contentNamed(u)), []);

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
    await playAndPauseGlimByKeys(app);
    await app.page.screenshot({ path: path.join(shots, 'tv-paused.png') });
  });
});

test('PC: the mouse picks Glim and PLAY!, the keys play and pause it', async () => {
  await withBrowser('pc', async (browser) => {
    const app = await h.openApp(browser, server.url + 'play/');
    await h.click(app, await h.waitForItem(app, 'Glim'));
    await h.click(app, await h.waitForItem(app, 'PLAY!'));
    await playAndPauseGlimByKeys(app);
    await h.waitForItem(app, 'RESUME', 10000);
    await app.page.screenshot({ path: path.join(shots, 'pc-paused.png') });
  });
});

function canvasSize(app) { return app.page.evaluate(() => ({ width: canvas.width, height: canvas.height })); }
function waitForCanvas(app, size) {
  return h.waitFor(`the canvas at ${size.width}x${size.height}`, async () => {
    const now = await canvasSize(app);
    return now.width === size.width && now.height === size.height;
  }, 10000);
}

test('PC window: ?play=glim starts Glim at once; Fullscreen fills the screen, the canvas follows, and back', async () => {
  await withBrowser('fullscreen', async (browser) => {
    const app = await h.openApp(browser, server.url + 'play/?play=glim', { window: true, menu: false });
    await h.waitForLog(app, "SCENE: loading 'test1'", 0, 30000);
    assert.equal(app.logs.filter((l) => l.includes('SCENE: loading')).length, 1, 'a scene came before the game');
    const windowed = await app.page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
    const screen = await app.page.evaluate(() => ({ width: window.screen.width, height: window.screen.height }));
    assert.notDeepEqual(windowed, screen);
    await waitForCanvas(app, windowed);

    await app.page.click('#fullscreen');
    await h.waitFor('the page in fullscreen', () => app.page.evaluate(() => document.fullscreenElement !== null), 10000);
    await waitForCanvas(app, screen);
    assert.equal(await app.page.$eval('#fullscreen', (b) => b.textContent), 'Exit fullscreen');
    await h.frames(app, 10);
    await app.page.screenshot({ path: path.join(shots, 'pc-fullscreen.png') });
    await app.page.click('#fullscreen');
    await waitForCanvas(app, windowed);
    await playAndPauseGlimByKeys(app);
  }, { window: { width: 1000, height: 700 } });
});

test('touch: turning the phone between portrait and landscape lays the app out again', async () => {
  await withBrowser('orientation', async (browser) => {
    const app = await h.openApp(browser, server.url + 'play/', { width: 720, height: 1280, touch: true });
    const playButton = async () => (await h.guiItems(app)).find((i) => i.text.trim() === 'PLAY!');
    // PLAY! below the list in portrait, lower than a landscape screen reaches; beside it in landscape.
    const inPortrait = (b) => b && b.x + b.w <= 720 && b.y + b.h > 720;
    const inLandscape = (b) => b && b.x + b.w > 720 && b.y + b.h <= 720;
    await h.waitFor('PLAY! laid out for portrait', async () => inPortrait(await playButton()));
    await app.page.screenshot({ path: path.join(shots, 'touch-portrait.png') });

    await app.page.setViewport({ width: 1280, height: 720, hasTouch: true, isLandscape: true });
    await waitForCanvas(app, { width: 1280, height: 720 });
    await h.waitFor('PLAY! laid out for landscape', async () => inLandscape(await playButton()), 10000);
    await app.page.screenshot({ path: path.join(shots, 'touch-landscape.png') });

    await app.page.setViewport({ width: 720, height: 1280, hasTouch: true, isLandscape: false });
    await waitForCanvas(app, { width: 720, height: 1280 });
    await h.waitFor('PLAY! laid out for portrait again', async () => inPortrait(await playButton()), 10000);
    assert.deepEqual(app.errors, []);
  });
});

test('?server= sends the online services to that server, when the page may reach it', async () => {
  // The other server's remote configuration leaves Brov out, which the page's own server does not.
  const content = h.tempDir('content');
  fs.cpSync(path.join(h.sourceDir, 'server/content'), content, { recursive: true });
  fs.appendFileSync(path.join(content, 'quillbox/config_170.txt'), 'disable:brov\n');
  const other = await h.startServer(path.join(h.tempDir('other'), 'scores.sqlite3'), 0, ['--content', content]);
  const origin = other.url.replace(/\/$/, '');
  const own = await h.startServer(path.join(h.tempDir('own'), 'scores.sqlite3'), 0, ['--play-connect', origin]);
  try {
    await withBrowser('server', async (browser) => {
      const app = await h.openApp(browser, own.url + 'play/?server=' + encodeURIComponent(other.url), { menu: false });
      await h.waitForLog(app, "NOT adding game 'brov': not SKU-enabled", 0, 30000);
      await h.waitForMainMenu(app);
      const names = (await h.guiItems(app)).map((i) => i.text.trim());
      assert.ok(names.includes('Glim') && !names.includes('Brov'), 'the list is not the other server\'s: ' + names);
      const reached = (base) => app.fetched.filter((u) => u.startsWith(base) && !u.startsWith(base + 'play/') &&
        !u.endsWith('/favicon.ico'));  // the browser's own
      assert.notDeepEqual(reached(other.url), [], 'nothing was fetched from the other server');
      assert.deepEqual(reached(own.url), [], 'online services went to the page\'s own server');
    });
  } finally {
    await h.stopServer(own);
    await h.stopServer(other);
  }
});
