// A mid-range phone's budget: the seeded autoplay race in headless Chromium at 390 x 844 CSS
// pixels with the CPU slowed (DevTools' CPU throttling), timing the page's own work in each
// animation frame (the time inside the callback) and the interval between frames, with the
// page's peak wasm memory and its JS heap.
//
// usage: node bench_cpu.mjs BUILD_DIR [RATES] [DPR] [PIXEL_RATIOS]
//        e.g. node bench_cpu.mjs build/web 4,6 3 default,3
//
// The phone has DPR device pixels per CSS pixel (3); each of PIXEL_RATIOS is the page's
// ?pixel-ratio= (its render scale: "default" caps the drawing buffer at 2, 3 draws every pixel).
//
// SwiftShader draws on the CPU here, so the frame interval at a high device pixel ratio says
// more about the software renderer than about a phone's GPU: only the ratio between two rows
// means something.

import { chromium } from 'playwright-core';
import { serve } from './page.mjs';

const [dir, rates = '4,6', dpr = '3', ratios = 'default,3'] = process.argv.slice(2);
if (!dir) {
  console.error('usage: node bench_cpu.mjs BUILD_DIR [RATES] [DPR] [PIXEL_RATIOS]');
  process.exit(2);
}

// Times every animation-frame callback, and keeps the wasm memory to read its size.
const probe = `(function () {
  var costs = window.__frameCosts = [], starts = window.__frameStarts = [];
  var request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (callback) {
    return request(function (time) {
      var began = performance.now();
      try { callback(time); } finally { costs.push(performance.now() - began); starts.push(began); }
    });
  };
  var instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function () {
    return instantiate.apply(this, arguments).then(function (result) {
      var exports = (result.instance || result).exports;
      Object.keys(exports).forEach(function (k) { if (exports[k] instanceof WebAssembly.Memory) window.__wasmMemory = exports[k]; });
      return result;
    });
  };
})();`;

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const server = await serve(dir);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--enable-unsafe-swiftshader', '--no-sandbox', '--ignore-gpu-blocklist'],
});
let status = 0;
for (const ratio of ratios.split(',')) {
  for (const rate of rates.split(',').map(Number)) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: +dpr, hasTouch: true, isMobile: true });
    await context.addInitScript(probe);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    const placed = new Promise((resolve) => page.on('console', (m) => { if (/races decided/.test(m.text())) resolve(); }));
    const scale = ratio === 'default' ? '' : `&pixel-ratio=${encodeURIComponent(ratio)}`;
    await page.goto(`http://127.0.0.1:${server.address().port}/?autoplay=1&seed=3&robot-speed=4${scale}`);
    let peak = 0;
    const sampler = setInterval(() => {
      page.evaluate(() => (window.__wasmMemory ? window.__wasmMemory.buffer.byteLength : 0)).then((b) => { peak = Math.max(peak, b); }, () => {});
    }, 1000);
    const decided = await Promise.race([placed.then(() => true), new Promise((r) => setTimeout(() => r(false), 150000))]);
    clearInterval(sampler);
    const { costs, starts, buffer } = await page.evaluate(() => ({
      costs: window.__frameCosts, starts: window.__frameStarts,
      buffer: [document.getElementById('canvas').width, document.getElementById('canvas').height],
    }));
    const heap = await cdp.send('Runtime.getHeapUsage');
    const sorted = [...costs].sort((a, b) => a - b);
    const intervals = starts.slice(1).map((s, i) => s - starts[i]).sort((a, b) => a - b);
    const over = costs.filter((c) => c > 1000 / 60).length;
    console.log(`CPU ${rate}x, DPR ${dpr}, pixel ratio ${ratio} (buffer ${buffer.join(' x ')}): ${costs.length} callbacks, ` +
                `median ${quantile(sorted, 0.5).toFixed(1)} ms, p99 ${quantile(sorted, 0.99).toFixed(1)} ms, ` +
                `max ${sorted[sorted.length - 1].toFixed(1)} ms, first ${costs[0].toFixed(1)} ms, ${over} over 16.7 ms; ` +
                `frame interval median ${quantile(intervals, 0.5).toFixed(1)} ms (p99 ${quantile(intervals, 0.99).toFixed(1)}); ` +
                `peak wasm memory ${(peak / 1048576).toFixed(0)} MB, JS heap ${(heap.usedSize / 1048576).toFixed(1)} MB` +
                (decided ? '' : '; the race was not decided within 150 s'));
    if (!decided) status = 1;
    await context.close();
  }
}
await browser.close();
server.close();
process.exit(status);
