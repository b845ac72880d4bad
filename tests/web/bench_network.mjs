// The first visit over a phone's network: the build served through one shaped link (a round trip
// of 150 ms, 1.6 Mbit/s shared by the page and its service worker), in headless Chromium;
// prints the first frame of a fresh visit and of a visit from the worker's cache, and what went
// over the link.
//
// usage: node bench_network.mjs BUILD_DIR [RUNS] [ROUND_TRIP_MS] [MBITS]

import { launchPhone, serve, shapedLink } from './page.mjs';

const [dir, runs = '3', roundTrip = '150', mbits = '1.6'] = process.argv.slice(2);
if (!dir) {
  console.error('usage: node bench_network.mjs BUILD_DIR [RUNS] [ROUND_TRIP_MS] [MBITS]');
  process.exit(2);
}

async function firstFrame(page, from) {
  const line = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no first frame within 120 s')), 120000);
    const listen = (m) => {
      const match = m.text().match(/^wordrace: first frame at (\d+) ms/);
      if (!match) return;
      clearTimeout(timer);
      page.off('console', listen);
      resolve(+match[1]);
    };
    page.on('console', listen);
    from();
  });
  return line;
}

let status = 0;
for (let run = 0; run < +runs; ++run) {
  const server = await serve(dir, { link: shapedLink({ roundTripMs: +roundTrip, bitsPerSecond: +mbits * 1e6 }) });
  const base = `http://127.0.0.1:${server.address().port}/?seed=3`;
  const { browser, context } = await launchPhone();
  try {
    const page = await context.newPage();
    const fresh = await firstFrame(page, () => page.goto(base).catch(() => {}));
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.waitForTimeout(1000); // the worker's own fetches, if any
    const sent = server.sent.map((s) => `${s.file.slice(1)}${s.encoding ? ` (${s.encoding})` : ''}`);
    const again = await firstFrame(page, () => page.reload().catch(() => {}));
    const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
    if (process.env.BENCH_VERBOSE) console.log(server.sent.slice(sent.length));
    console.log(`run ${run + 1}: first visit ${(fresh / 1000).toFixed(2)} s, from the cache ${(again / 1000).toFixed(2)} s` +
                `${controlled ? '' : ' (not served by the worker!)'}; first visit sent ${sent.join(', ')}`);
    if (fresh > 5000) status = 1;
  } catch (e) {
    console.log(`run ${run + 1}: ${e.message}`);
    status = 1;
  } finally {
    await browser.close();
    server.close();
  }
}
process.exit(status);
