// harness.js -- what the browser tests share: the reference server serving the web build under /play/, Debian's
// Chromium through puppeteer-core, the app's log lines and GUI items read from the page, touches and keys.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const webDir = process.env.QB_WEB_DIR;
const serverBinary = process.env.QB_SERVER;
const sourceDir = path.resolve(__dirname, '../..');

// Folders of a run (browser profiles, stores, screenshots unless QB_WEB_SHOTS names a place), gone when it ends.
const madeFolders = [];
process.on('exit', () => { for (const dir of madeFolders) fs.rmSync(dir, { recursive: true, force: true }); });
function tempDir(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qb-web-' + name + '-'));
  madeFolders.push(dir);
  return dir;
}

// quillbox-server on 127.0.0.1 with the sample content, a store of its own and the web build; port 0 picks one.
// More arguments come after these (a later --content wins).
async function startServer(store, port = 0, more = []) {
  const child = spawn(serverBinary, ['--port', String(port), '--content', path.join(sourceDir, 'server/content'),
    '--store', store, '--play', webDir, ...more], { stdio: ['ignore', 'pipe', 'pipe'] });
  let printed = '';
  const bound = await new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      printed += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(printed);
      if (m) resolve(Number(m[1]));
    });
    child.on('exit', (code) => reject(new Error('quillbox-server ended with ' + code + ': ' + printed)));
  });
  return { child, port: bound, url: 'http://127.0.0.1:' + bound + '/' };
}

async function stopServer(server) {
  if (server.child.exitCode !== null) return;
  const ended = new Promise((resolve) => server.child.once('exit', resolve));
  server.child.kill('SIGTERM');
  await ended;
}

// The browser: QB_CHROMIUM, else chromium found on PATH.
function chromiumPath() {
  if (process.env.QB_CHROMIUM) return process.env.QB_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (scripts/setup web installs it; QB_CHROMIUM names another)');
}

// The browser; with a window size its pages are as large as that window (and a fullscreen page as the screen)
// instead of an emulated viewport; executablePath starts it another way (the bench's, on two cores).
async function launchBrowser(userDataDir, { window, executablePath = chromiumPath() } = {}) {
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
    '--disable-component-update', '--no-first-run', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium will not start as root without
  if (window) args.push(`--window-size=${window.width},${window.height}`);
  return puppeteer.launch({ executablePath, headless: true, userDataDir, args,
    defaultViewport: window ? null : undefined });
}

// A page of the app: its log lines and the files it fetched gathered as they come; resolves once the main menu
// has loaded (once the page has loaded, when menu is false).
async function openApp(browser, url, { width = 1280, height = 720, touch = false, window = false, menu = true } = {}) {
  const page = window ? (await browser.pages())[0] : await browser.newPage();  // a new page's window is not sized
  if (!window) await page.setViewport({ width, height, hasTouch: touch, isMobile: false });
  const app = { page, logs: [], errors: [], fetched: [] };
  page.on('console', (m) => app.logs.push(m.text()));
  page.on('pageerror', (e) => app.errors.push(e.message));
  page.on('requestfinished', (r) => app.fetched.push(r.url()));
  await page.goto(url, { waitUntil: 'load' });
  if (menu) await waitForMainMenu(app);
  return app;
}

// The main menu, once it has stayed a second: a remote configuration that arrives after it loads the game list
// again, through the loading scene.
async function waitForMainMenu(app) {
  const scenes = () => app.logs.filter((l) => l.includes('SCENE: loading'));
  await waitFor('a steady main menu', async () => {
    const before = scenes();
    if (!before.length || !before[before.length - 1].includes("'mainmenu'")) return false;
    await frames(app, 60);
    return scenes().length === before.length;
  });
}

async function waitFor(what, test, timeoutMs = 60000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const found = await test();
    if (found) return found;
    if (Date.now() > deadline) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 100));
  }
}

function waitForLog(app, text, from = 0, timeoutMs = 60000) {
  return waitFor('the log line "' + text + '"', async () => app.logs.slice(from).some((l) => l.includes(text)), timeoutMs);
}

// The last GUI pass's texts: {kind, x, y, w, h, text}, in CSS pixels of the page.
async function guiItems(app) {
  const lines = await app.page.evaluate(() => UTF8ToString(Module._quillbox_gui_items()));
  return lines.split('\n').filter(Boolean).map((line) => {
    const [kind, x, y, w, h, ...text] = line.split('\t');
    return { kind, x: +x, y: +y, w: +w, h: +h, text: text.join('\t') };
  });
}

function waitForItem(app, text, timeoutMs = 60000) {
  return waitFor('the GUI text "' + text + '"', async () => (await guiItems(app)).find((i) => i.text.trim() === text), timeoutMs);
}

function centre(item) { return { x: item.x + item.w / 2, y: item.y + item.h / 2 }; }

// Waits for n of the browser's animation frames, each of which runs one frame of the app: input given between
// such waits reaches the app in frames of its own, however slowly the machine runs.
function frames(app, n) {
  return app.page.evaluate((count) => new Promise((resolve) => {
    const step = () => (count-- > 0 ? requestAnimationFrame(step) : resolve());
    step();
  }), n);
}

// Touches through the DevTools protocol: points down together, held for some frames, then up together.
async function touchDown(app, points) {
  app.cdp = app.cdp || (await app.page.createCDPSession());
  const touchPoints = points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1 }));
  await app.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
}

async function touchUp(app) {
  await app.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function touch(app, points, holdFrames = 3) {
  await touchDown(app, points);
  await frames(app, holdFrames);
  await touchUp(app);
  await frames(app, 2);
}

async function tap(app, point) { await touch(app, [point]); }

// Two taps a frame apart, sent from inside the page: each DevTools input event waits for the page to take it,
// which on a slow software-rendered machine adds up to more than the list's double-tap time over four events.
async function doubleTap(app, point) {
  await app.page.evaluate(async ({ x, y }) => {
    const canvas = document.getElementById('canvas');
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    const send = (type, down) => {
      const finger = new Touch({ identifier: 7, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y, screenX: x, screenY: y });
      canvas.dispatchEvent(new TouchEvent(type, { bubbles: true, cancelable: true, touches: down ? [finger] : [],
        targetTouches: down ? [finger] : [], changedTouches: [finger] }));
    };
    for (let i = 0; i < 2; i++) {
      send('touchstart', true);
      await frame();
      send('touchend', false);
      await frame();
    }
  }, point);
  await frames(app, 2);
}

// A key held for some frames, and a mouse click on a GUI item.
async function key(app, name, holdFrames = 3) {
  await app.page.keyboard.down(name);
  await frames(app, holdFrames);
  await app.page.keyboard.up(name);
  await frames(app, 2);
}

async function click(app, item) {
  const { x, y } = centre(item);
  await app.page.mouse.move(x, y);
  await app.page.mouse.down();
  await frames(app, 3);
  await app.page.mouse.up();
  await frames(app, 2);
}

// Once no write of the data folder to the browser's storage is under way.
function waitForStorage(app) {
  return waitFor('the data folder stored', async () => !(await app.page.evaluate(() => Module.quillboxPersisting())), 10000);
}

// The files of the data folder as the page holds them.
function dataFiles(app) { return app.page.evaluate(() => FS.readdir('/data').filter((n) => n !== '.' && n !== '..')); }

module.exports = { sourceDir, tempDir, startServer, stopServer, chromiumPath, launchBrowser, openApp, waitForMainMenu, waitFor, waitForLog, guiItems,
  waitForItem, centre, frames, touchDown, touchUp, touch, tap, doubleTap, key, click, waitForStorage, dataFiles, webDir };
