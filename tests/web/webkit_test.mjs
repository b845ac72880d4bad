// Runs the engine checks (engine_checks.mjs) in WebKit: WebKitGTK's WebDriver driving its
// MiniBrowser, by the mouse (WebKitGTK has no touch events to send).
//
// usage: xvfb-run -a node webkit_test.mjs BUILD_DIR
//
// Classic WebDriver has no console to listen to, so the test server puts a small script at the
// top of the page that keeps the console's lines and the page's errors, and the test reads them
// every 50 ms. WEBKIT_DRIVER and MINIBROWSER name the programs (default Debian's); nothing is
// downloaded.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { Builder, Origin } from 'selenium-webdriver';
import { audioProbe, buildFiles, runChecks, sleep } from './engine_checks.mjs';
import { serve } from './page.mjs';

const buildDir = path.resolve(process.argv[2] ?? '');
for (const name of buildFiles) {
  if (!fs.existsSync(path.join(buildDir, name))) {
    console.error(`webkit_test: ${path.join(buildDir, name)} is missing; build the page first (make web)`);
    process.exit(2);
  }
}
if (!process.env.DISPLAY) {
  console.error('webkit_test: no DISPLAY; run it inside xvfb-run -a');
  process.exit(2);
}

// Keeps what the page says, for the test to collect: the game prints through console.log.
const headScript = `(function () {
  var kept = window.__wordraceLines = [];
  ['log', 'info', 'warn', 'error'].forEach(function (level) {
    var real = console[level].bind(console);
    console[level] = function () {
      kept.push({ text: Array.prototype.map.call(arguments, String).join(' ') });
      real.apply(null, arguments);
    };
  });
  window.addEventListener('error', function (e) { if (e.message) kept.push({ error: e.message }); });
  window.addEventListener('unhandledrejection', function (e) { kept.push({ error: 'unhandled rejection: ' + e.reason }); });
})();`;

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function waitForDriver(port, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/status`)).ok) return;
    } catch {}
    await sleep(100);
  }
  throw new Error(`WebKitWebDriver did not answer on port ${port} within ${ms} ms`);
}

const server = await serve(buildDir, { headScript: headScript + audioProbe });
const port = await freePort();
const webdriver = spawn(process.env.WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
  stdio: ['ignore', 'ignore', 'inherit'],
});
let session = null;
let failed = 1;
let polling = null;
try {
  await waitForDriver(port, 10000);
  session = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
    browserName: 'MiniBrowser',
    // The checks wait for the game's own lines; WebKitGTK's wait for a load now and then never
    // ends once a service worker is involved.
    pageLoadStrategy: 'none',
    'webkitgtk:browserOptions': {
      binary: process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
      args: ['--automation'],
    },
  }).build();
  // The narrowest window WebKitGTK's MiniBrowser keeps is about 447 CSS pixels.
  await session.manage().window().setRect({ width: 450, height: 800 });
  await session.manage().setTimeouts({ script: 60000, pageLoad: 60000 });

  const lines = [];
  const errors = [];
  const collect = async () => {
    const kept = await session.executeScript('var k = window.__wordraceLines || []; return k.splice(0, k.length);');
    for (const k of kept ?? []) {
      if (k.error) errors.push(k.error);
      else {
        lines.push(k.text);
        if (process.env.BROWSER_TEST_VERBOSE) console.log(`  | ${k.text}`);
      }
    }
  };
  // A poll that meets the page between two documents simply finds nothing.
  let busy = false;
  polling = setInterval(() => {
    if (busy) return;
    busy = true;
    collect().catch(() => {}).finally(() => { busy = false; });
  }, 50);
  const actions = () => session.actions({ async: true });
  const at = (p) => ({ x: Math.round(p.x), y: Math.round(p.y), origin: Origin.VIEWPORT });

  const driver = {
    name: 'webkit',
    input: 'mouse',
    lines,
    errors,
    goto: (url) => session.get(url),
    // WebKitWebDriver's own refresh does not come back here once a service worker serves the
    // page; opening the same address again is the same reload.
    reload: async () => session.get(await session.getCurrentUrl()),
    async evaluate(fn, arg) {
      const result = await session.executeAsyncScript(
        `var done = arguments[arguments.length - 1];
         Promise.resolve().then(function () { return (${fn})(arguments[0]); }.bind(null, arguments[0]))
           .then(function (value) { done({ value: value }); }, function (e) { done({ error: String(e) }); });`, arg);
      if (result.error) throw new Error(result.error);
      return result.value;
    },
    async tap(x, y) {
      await actions().move(at({ x, y })).press().pause(50).release().perform();
    },
    async drag(points) {
      await actions().move(at(points[0])).press().perform();
      await sleep(40);
      for (let i = 1; i < points.length; ++i) {
        const [from, to] = [points[i - 1], points[i]];
        for (let s = 1; s <= 8; ++s) {
          await actions().move(at({ x: from.x + ((to.x - from.x) * s) / 8, y: from.y + ((to.y - from.y) * s) / 8 })).perform();
          await sleep(16);
        }
      }
      await sleep(40);
      await actions().release().perform();
    },
  };
  const capabilities = await session.getCapabilities();
  console.log(`webkit: ${capabilities.get('browserName')} ${capabilities.get('browserVersion')}`);
  failed = await runChecks(driver, { server });
} catch (e) {
  console.log(`FAIL  webkit: ${e.message}`);
} finally {
  clearInterval(polling);
  if (session) await session.quit().catch(() => {});
  webdriver.kill();
  server.close();
}
process.exit(failed ? 1 : 0);
