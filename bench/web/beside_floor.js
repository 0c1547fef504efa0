// beside_floor.js -- the browser build beside its floor, in one run of Debian's Chromium against quillbox-server:
// for the floor page (floor/floor.html), the main menu, and glim and qdx started by ?play= and put in play (Enter,
// then the game must report it is played, not its title), each on all cores and with the browser on two
// (taskset -c 0,1): milliseconds from navigation to the first presented frame, the bytes fetched by then (as
// sent, and as gzip -9 would send what came uncompressed), then frames a second and main-thread CPU milliseconds
// a frame over 300 frames. Each start is a fresh browser profile, so nothing is cached, with its GPU process up.
// ROUNDS rounds (default 3), the cases interleaved; prints min/median/max of each figure and the median's ratio
// to the floor's.
//   QB_WEB_DIR=build-web QB_SERVER=build/quillbox-server node bench/web/beside_floor.js [ROUNDS]
// bench/web/beside_floor.sh builds the floor page and runs this.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require(path.join(__dirname, '../../tests/web/harness.js'));

const cases = [
  { name: 'floor', page: 'play/floor/floor.html' },
  { name: 'main menu', page: 'play/' },
  { name: 'glim', page: 'play/?play=glim', game: true },
  { name: 'qdx', page: 'play/?play=qdx', game: true },
];
const steadyFrames = 300;

// A file of the build as gzip -9 sends it, by the path it is served under.
const gzipped = new Map();
function gzipSize(urlPath) {
  if (!gzipped.has(urlPath)) {
    const file = path.join(h.webDir, decodeURIComponent(urlPath.replace(/^\/play\//, '')) || 'index.html');
    gzipped.set(urlPath, fs.existsSync(file) ? zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length : 0);
  }
  return gzipped.get(urlPath);
}

// Before the page's own scripts: the moment of the first "first frame presented" line in the page's clock
// (milliseconds since navigation) and what had been fetched by then. The app logs on stderr, the floor on stdout.
function recordFirstFrame() {
  for (const name of ['log', 'warn']) {
    const write = console[name];
    console[name] = function (...args) {
      if (!window.qbFirstFrame && String(args[0]).includes('first frame presented')) {
        const now = performance.now();
        const fetched = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
          .filter((e) => e.responseEnd > 0 && e.responseEnd <= now)
          .map((e) => ({ url: e.name, sent: e.transferSize, body: e.encodedBodySize, decoded: e.decodedBodySize }));
        window.qbFirstFrame = { ms: now, fetched };
      }
      return write.apply(this, args);
    };
  }
}

// A browser already running, as a player's is: its GPU process up (a WebGL context on a blank page), nothing cached.
async function warmUp(browser) {
  const blank = await browser.newPage();
  await blank.evaluate(() => Boolean(document.createElement('canvas').getContext('webgl2')));
  await blank.close();
}

async function measure(browser, url, game) {
  await warmUp(browser);
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.evaluateOnNewDocument(recordFirstFrame);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const app = { page, logs: [] };
  page.on('console', (m) => app.logs.push(m.text()));
  await page.goto(url, { waitUntil: 'load' });
  const first = await h.waitFor('the first frame', () => page.evaluate(() => window.qbFirstFrame));
  let sent = 0, compressed = 0;
  for (const f of first.fetched) {
    sent += f.sent;
    compressed += f.body < f.decoded ? f.body : gzipSize(new URL(f.url).pathname);
  }
  await h.frames(app, 180);  // past the loading screen
  if (game) {
    await h.key(app, 'Enter');
    await h.waitFor('the game in play', () => page.evaluate(() => Module._quillbox_playing() === 1), 10000);
    await h.frames(app, 60);
  }
  const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const taskBefore = await metric('TaskDuration');
  const t0 = Date.now();
  await h.frames(app, steadyFrames);
  const seconds = (Date.now() - t0) / 1000;
  const cpuMs = ((await metric('TaskDuration')) - taskBefore) * 1000;
  if (game && !(await page.evaluate(() => Module._quillbox_playing() === 1))) throw new Error(url + ': play ended');
  await page.close();
  return { first: first.ms, sent, compressed, fps: steadyFrames / seconds, cpu: cpuMs / steadyFrames };
}

// Chromium on cores 0 and 1 only, through taskset.
function twoCoreChromium(dir) {
  const wrapper = path.join(dir, 'chromium-on-two-cores');
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c 0,1 '${h.chromiumPath()}' "$@"\n`, { mode: 0o755 });
  return wrapper;
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const spread = (v, digits) => [Math.min(...v), median(v), Math.max(...v)].map((x) => x.toFixed(digits)).join('/');

(async () => {
  const rounds = Number(process.argv[2] || 3);
  const server = await h.startServer(path.join(h.tempDir('bench'), 'scores.sqlite3'));
  const starts = [{ name: '15 cores', chromium: h.chromiumPath() },
    { name: '2 cores', chromium: twoCoreChromium(h.tempDir('bench-bin')) }];
  const results = {};  // "case|cores" → figures of each round
  try {
    for (let round = 0; round < rounds; round++) {
      for (const start of starts) {
        for (const c of cases) {
          const browser = await h.launchBrowser(h.tempDir('bench-profile'), { executablePath: start.chromium });
          try {
            (results[c.name + '|' + start.name] ||= []).push(await measure(browser, server.url + c.page, c.game));
          } catch (error) {
            throw new Error(`${c.name} on ${start.name}, round ${round + 1}: ${error.message}`);
          } finally {
            await browser.close();
          }
        }
      }
    }
  } finally {
    await h.stopServer(server);
  }
  const figures = [['first frame ms', 'first', 0], ['bytes sent', 'sent', 0], ['bytes gzipped', 'compressed', 0],
    ['frames/s', 'fps', 1], ['CPU ms/frame', 'cpu', 2]];
  for (const start of starts) {
    console.log(`\n${start.name}, ${rounds} rounds, min/median/max (x floor: the median's ratio to the floor's)`);
    console.log(['case'.padEnd(10), ...figures.map(([label]) => label.padStart(32))].join(''));
    const floor = results['floor|' + start.name];
    for (const c of cases) {
      const runs = results[c.name + '|' + start.name];
      const cells = figures.map(([, key, digits]) => {
        const values = runs.map((r) => r[key]);
        const ratio = median(values) / median(floor.map((r) => r[key]));
        const times = c.name === 'floor' ? '     ' : ` x${ratio.toFixed(2).padStart(4)}`;
        return (spread(values, digits) + times).padStart(32);
      });
      console.log([c.name.padEnd(10), ...cells].join(''));
    }
  }
})().catch((error) => { console.error(error); process.exitCode = 1; });
