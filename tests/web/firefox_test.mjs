// Runs the engine checks (engine_checks.mjs) in Firefox, through WebDriver BiDi, with real touch
// events (BiDi pointer actions of type touch arrive as touchstart/move/end).
//
// usage: xvfb-run -a node firefox_test.mjs BUILD_DIR
//
// Plain headless Firefox has no WebGL on a machine without a GPU; headless inside a virtual
// display has it (llvmpipe), hence xvfb-run. FIREFOX names the browser (default Debian's
// /usr/bin/firefox-esr); nothing is downloaded.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { audioProbe, buildFiles, runChecks, sleep } from './engine_checks.mjs';
import { serve } from './page.mjs';

const buildDir = path.resolve(process.argv[2] ?? '');
for (const name of buildFiles) {
  if (!fs.existsSync(path.join(buildDir, name))) {
    console.error(`firefox_test: ${path.join(buildDir, name)} is missing; build the page first (make web)`);
    process.exit(2);
  }
}
if (!process.env.DISPLAY) {
  console.error('firefox_test: no DISPLAY; run it inside xvfb-run -a (headless Firefox has no WebGL here)');
  process.exit(2);
}

const server = await serve(buildDir);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wordrace-firefox-'));
const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
  headless: true,
  userDataDir: profile,
  extraPrefsFirefox: {
    // Service workers on http://127.0.0.1, which Firefox treats as secure, and no first-run pages.
    'dom.serviceWorkers.testing.enabled': true,
    'browser.shell.checkDefaultBrowser': false,
  },
});
const page = await browser.newPage();
await page.evaluateOnNewDocument(audioProbe);
await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, hasTouch: true, isMobile: true });

const lines = [];
const errors = [];
page.on('console', (m) => {
  lines.push(m.text());
  if (process.env.BROWSER_TEST_VERBOSE) console.log(`  | ${m.text()}`);
});
page.on('pageerror', (e) => errors.push(String(e.message ?? e)));

const driver = {
  name: 'firefox',
  input: 'touch',
  lines,
  errors,
  goto: (url) => page.goto(url, { waitUntil: 'load' }),
  reload: () => page.reload({ waitUntil: 'load' }),
  evaluate: (fn, arg) => page.evaluate(fn, arg),
  async tap(x, y) {
    await page.touchscreen.touchStart(x, y);
    await sleep(50);
    await page.touchscreen.touchEnd();
  },
  async drag(points) {
    await page.touchscreen.touchStart(points[0].x, points[0].y);
    await sleep(40);
    for (let i = 1; i < points.length; ++i) {
      const [from, to] = [points[i - 1], points[i]];
      for (let s = 1; s <= 8; ++s) {
        await page.touchscreen.touchMove(from.x + ((to.x - from.x) * s) / 8, from.y + ((to.y - from.y) * s) / 8);
        await sleep(16);
      }
    }
    await sleep(40);
    await page.touchscreen.touchEnd();
  },
};

let failed = 1;
try {
  console.log(`firefox: ${await browser.version()}`);
  failed = await runChecks(driver, { server });
} finally {
  await browser.close().catch(() => {});
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
