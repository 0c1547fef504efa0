// first_frame.js -- the browser build's start and steady cost in headless Chromium: milliseconds from navigation
// to the first presented frame, bytes the page fetched by then (as sent: quillbox-server does not compress), and
// frames a second with main-thread CPU milliseconds a frame on the main menu and in play (?play=SKU).
//   QB_WEB_DIR=build-web QB_SERVER=build/quillbox-server node bench/web/first_frame.js [SKU...]
// Run it under `taskset -c 0,1` for the two-core figures.
'use strict';
const path = require('node:path');
const h = require(path.join(__dirname, '../../tests/web/harness.js'));

async function measure(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Performance.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  const app = { page, logs: [] };
  let firstFrameMs = 0, firstFrameBytes = 0;
  const start = Date.now();
  page.on('console', (m) => {
    app.logs.push(m.text());
    if (!firstFrameMs && m.text().includes('ENGINE: first frame presented')) {
      firstFrameMs = Date.now() - start;
      firstFrameBytes = bytes;
    }
  });
  await page.goto(url, { waitUntil: 'load' });
  await h.waitFor('the first frame', async () => firstFrameMs > 0);
  await h.frames(app, 180);  // past the loading screen
  const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const taskBefore = await metric('TaskDuration');
  const t0 = Date.now();
  await h.frames(app, 300);
  const seconds = (Date.now() - t0) / 1000;
  const cpuMs = ((await metric('TaskDuration')) - taskBefore) * 1000;
  await page.close();
  return { firstFrameMs, firstFrameBytes, fps: 300 / seconds, cpuMsPerFrame: cpuMs / 300 };
}

(async () => {
  const server = await h.startServer(path.join(h.tempDir('bench'), 'scores.sqlite3'));
  try {
    for (const sku of ['', ...process.argv.slice(2)]) {
      const browser = await h.launchBrowser(h.tempDir('bench-profile'));  // a fresh one: nothing cached
      const r = await measure(browser, server.url + 'play/' + (sku ? '?play=' + sku : ''));
      await browser.close();
      console.log(`${sku || 'main menu'}: first frame ${r.firstFrameMs} ms after navigation, ${r.firstFrameBytes} bytes ` +
        `fetched by then; ${r.fps.toFixed(1)} frames/s, ${r.cpuMsPerFrame.toFixed(2)} ms main-thread CPU a frame`);
    }
  } finally {
    await h.stopServer(server);
  }
})();
