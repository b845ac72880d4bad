// Plays the browser build in headless Chromium at a phone's size, by touch, the way a player
// does, and reads what happened from the game's console lines.
//
// usage: node browser_test.mjs BUILD_DIR [--screenshots DIR]
//
// BUILD_DIR is the served folder (build/web). The page is served from this process on
// 127.0.0.1 at a free port; CHROMIUM names the browser (default /usr/bin/chromium).

import fs from 'node:fs';
import path from 'node:path';
import { launchPhone, serve } from './page.mjs';
import { audioProbe, expectResumeInGesture, fetchedTwice, isProgram, stageTimes } from './engine_checks.mjs';
import { parseWheel, wordsOn } from './words.mjs';

const argv = process.argv.slice(2);
const buildDir = path.resolve(argv.find((a, i) => !a.startsWith('--') && argv[i - 1] !== '--screenshots') ?? '');
const shotsAt = argv.indexOf('--screenshots');
const screenshots = shotsAt >= 0 ? path.resolve(argv[shotsAt + 1] ?? '') : null;

for (const name of ['index.html', 'wordrace.js', 'wordrace.wasm', 'wordrace.data', 'sw.js']) {
  if (!fs.existsSync(path.join(buildDir, name))) {
    console.error(`browser_test: ${path.join(buildDir, name)} is missing; build the page first (make web)`);
    process.exit(2);
  }
}
if (screenshots) fs.mkdirSync(screenshots, { recursive: true });

// ---- reading the game's console --------------------------------------------------------------

// Every console line of a page, and a way to wait for the first line that matches.
function watch(page) {
  const lines = [];
  const waiters = [];
  const errors = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    if (process.env.BROWSER_TEST_VERBOSE) console.log(`  | ${text}`);
    for (const w of [...waiters]) {
      const match = text.match(w.pattern);
      if (match) {
        waiters.splice(waiters.indexOf(w), 1);
        w.resolve(match);
      }
    }
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  return {
    lines,
    errors,
    // Resolves with the match of the first line (from line `from` on) that matches.
    waitFor(pattern, ms, from = 0) {
      for (const text of lines.slice(from)) {
        const match = text.match(pattern);
        if (match) return Promise.resolve(match);
      }
      return new Promise((resolve, reject) => {
        const w = { pattern, resolve };
        waiters.push(w);
        setTimeout(() => {
          if (!waiters.includes(w)) return;
          waiters.splice(waiters.indexOf(w), 1);
          reject(new Error(`no console line matching ${pattern} within ${ms} ms` +
                           (errors.length ? `; page errors: ${errors.join('; ')}` : '') +
                           `; last lines:\n    ${lines.slice(-8).join('\n    ')}`));
        }, ms);
      });
    },
  };
}

// ---- touch through the DevTools protocol (page.touchscreen only taps) ------------------------

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// A finger sliding from point to point in small steps, one animation frame or so apart.
async function slide(cdp, page, id, from, to, others = []) {
  const steps = 8;
  for (let s = 1; s <= steps; ++s) {
    const p = { id, x: from.x + ((to.x - from.x) * s) / steps, y: from.y + ((to.y - from.y) * s) / steps };
    await touch(cdp, 'touchMove', [p, ...others]);
    await page.waitForTimeout(16);
  }
}

async function drag(cdp, page, points, { beforeEnd, lift = 'touchEnd' } = {}) {
  await touch(cdp, 'touchStart', [{ id: 1, ...points[0] }]);
  await page.waitForTimeout(40);
  for (let i = 1; i < points.length; ++i) await slide(cdp, page, 1, points[i - 1], points[i]);
  await page.waitForTimeout(40);
  if (beforeEnd) await beforeEnd();
  await touch(cdp, lift, []);
}

// ---- the tests -------------------------------------------------------------------------------

const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL  ${name}: ${e.message}`);
  }
}

async function shot(page, name) {
  if (screenshots) await page.screenshot({ path: path.join(screenshots, `web-${name}.png`) });
}

const server = await serve(buildDir);
const base = `http://127.0.0.1:${server.address().port}/`;
const { browser, context } = await launchPhone();
await context.addInitScript(audioProbe);
let page = await context.newPage();
let game = watch(page);
const cdp = await context.newCDPSession(page);

let wheel = [];
let canvasAt = { x: 0, y: 0 };
const played = [];
const onPage = (b) => ({ x: b.x + canvasAt.x, y: b.y + canvasAt.y });

await check('the page loads, draws and shows Start', async () => {
  await page.goto(`${base}?seed=3`);
  const first = await game.waitFor(/^wordrace: first frame at (\d+) ms/, 30000);
  await game.waitFor(/^wordrace: stage first frame at/, 1000);
  console.log(`      first frame ${first[1]} ms after navigation; stages: ${stageTimes(game.lines)}`);
  await game.waitFor(/^wordrace: scene "race" loaded/, 1000);
  await game.waitFor(/^start: -?\d+,-?\d+/, 10000);
  await page.waitForTimeout(300);
  // A first visit opens how to play over the start screen; "Got it" closes it.
  canvasAt = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
  const [, hx, hy] = (await game.waitFor(/^help: (-?\d+),(-?\d+)/, 1000)).map(Number);
  await shot(page, 'help');
  await page.touchscreen.tap(hx + canvasAt.x, hy + canvasAt.y);
  await page.waitForTimeout(300);
  await shot(page, 'start');
});

await check('a first visit fetches each of the program\'s files once, compressed', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForTimeout(300); // the worker's own fetches, if it made any
  const twice = fetchedTwice(server);
  if (twice.some(isProgram)) throw new Error(`a first visit fetched ${twice.join(', ')}`);
  if (twice.length) console.log(`      fetched twice on a first visit: ${twice.join(', ')}`);
  const plain = server.sent.filter((s) => /\.(wasm|data|js)$/.test(s.file) && !s.encoding);
  if (plain.length) throw new Error(`sent uncompressed: ${plain.map((s) => s.file).join(', ')}`);
});

await check('a tap on Start starts the race and shows the wheel', async () => {
  const [, x, y] = (await game.waitFor(/^start: (-?\d+),(-?\d+)/, 1000)).map(Number);
  await page.touchscreen.tap(x + canvasAt.x, y + canvasAt.y);
  await game.waitFor(/^race: started/, 10000);
  const line = await game.waitFor(/^wheel:( [A-Z]@-?\d+,-?\d+)+$/, 10000);
  wheel = parseWheel(line[0]);
  if (wheel.length !== 4) throw new Error(`the wheel shows ${wheel.length} letters: ${line[0]}`);
});

await check('the tap resumed the sound inside the gesture, and it runs (headless Chromium has an output)', async () => {
  await expectResumeInGesture((fn) => page.evaluate(fn));
  const state = await page.evaluate(() => Module.audioState());
  if (state !== 'running') throw new Error(`after a tap the audio context is ${state}`);
  await game.waitFor(/^wordrace: audio running$/, 1000);
});

// Finds a word for the wheel as it stands now (it changes after a word is accepted).
async function nextWord() {
  const lines = game.lines.filter((l) => l.startsWith('wheel:'));
  wheel = parseWheel(lines[lines.length - 1]);
  const words = wordsOn(wheel, played);
  if (!words.length) throw new Error(`no word of the list fits ${wheel.map((b) => b.letter).join('')}`);
  played.push(words[0].word);
  return words[0];
}

await check('a word dragged by one finger is accepted and adds stairs', async () => {
  const { word, path: buttons } = await nextWord();
  const from = game.lines.length;
  await drag(cdp, page, buttons.map(onPage), { beforeEnd: () => shot(page, 'trace') });
  const verdict = await game.waitFor(/player: "(\w+)" (accepted, \+(\d+) stairs \((\d+) so far\)|refused)/, 5000, from);
  if (verdict[1].toLowerCase() !== word) throw new Error(`traced "${word}", the game read "${verdict[1]}"`);
  if (!verdict[3]) throw new Error(`"${word}" was refused: ${verdict[0]}`);
  if (+verdict[3] < word.length || +verdict[4] < +verdict[3])
    throw new Error(`"${word}" added ${verdict[3]} stairs (${verdict[4]} so far), expected at least ${word.length}`);
  await page.waitForTimeout(600);
  await shot(page, 'accepted');
});

// The tab hides (another app, the lock screen): fake what the browser reports then.
async function setHidden(hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

await check('a hidden tab pauses the race mid-drag, drops that word, and the race stands still until the count after Resume', async () => {
  const from = game.lines.length;
  // A finger two letters into a word when the tab hides; it lifts while the tab is away.
  const told = game.lines.filter((l) => l.startsWith('wheel:'));
  const cut = parseWheel(told[told.length - 1]).slice(0, 2).map(onPage);
  await touch(cdp, 'touchStart', [{ id: 1, ...cut[0] }]);
  await page.waitForTimeout(40);
  await slide(cdp, page, 1, cut[0], cut[1]);
  await page.waitForTimeout(40);
  await setHidden(true);
  const paused = await game.waitFor(/^wordrace: paused at ([\d.]+) s/, 3000, from);
  await touch(cdp, 'touchEnd', []);
  await page.waitForTimeout(2500);
  await setHidden(false);
  const resumed = await game.waitFor(/^wordrace: resumed at ([\d.]+) s/, 3000, from);
  // Back in view the pause panel is up, over blank discs; the race goes on from Resume.
  const [, rx, ry] = (await game.waitFor(/^resume: (-?\d+),(-?\d+)/, 3000, from)).map(Number);
  await game.waitFor(/^letters: hidden/, 3000, from);
  await page.waitForTimeout(500);
  await shot(page, 'paused');
  const tapped = game.lines.length;
  await page.touchscreen.tap(rx + canvasAt.x, ry + canvasAt.y);
  // The letters come back, and the wheel takes words, once the count after Resume has run.
  await game.waitFor(/^wheel:( [A-Z]@-?\d+,-?\d+)+$/, 5000, tapped);
  const at = game.lines.length;
  const { word, path: buttons } = await nextWord();
  await drag(cdp, page, buttons.map(onPage));
  const verdict = await game.waitFor(/^\s*([\d.]+)s\s+player: "(\w+)" (accepted|refused)/, 5000, at);
  const stood = +resumed[1] - +paused[1];
  if (stood > 0.001) throw new Error(`the race clock ran ${stood.toFixed(3)} s while the tab was hidden`);
  const early = game.lines.slice(from, at).find((l) => /player: "/.test(l));
  if (early) throw new Error(`the word cut by the pause got a verdict: ${early}`);
  if (verdict[2].toLowerCase() !== word) throw new Error(`traced "${word}" after the pause, the game read: ${verdict[0]}`);
  if (+verdict[1] - +resumed[1] > 5) throw new Error(`the clock jumped after the pause: ${resumed[0]}, then ${verdict[0]}`);
});

await check('a second finger does not take over the first one\'s word', async () => {
  await page.waitForTimeout(400); // the wheel refills after an accepted word
  const { word, path: buttons } = await nextWord();
  const points = buttons.map(onPage);
  const from = game.lines.length;
  // The second finger lands on the first letter of the wheel that is not in the word (or the
  // middle of the screen) while the first is half way.
  const spare = wheel.find((b) => !buttons.includes(b)) ?? { x: 180, y: 320 };
  const second = { id: 2, ...onPage(spare) };
  await touch(cdp, 'touchStart', [{ id: 1, ...points[0] }]);
  await page.waitForTimeout(40);
  await slide(cdp, page, 1, points[0], points[1]);
  await touch(cdp, 'touchStart', [{ id: 1, ...points[1] }, second]);
  await page.waitForTimeout(40);
  for (let i = 2; i < points.length; ++i) await slide(cdp, page, 1, points[i - 1], points[i], [second]);
  await touch(cdp, 'touchEnd', [{ id: 1, ...points[points.length - 1] }]); // the second lifts
  await page.waitForTimeout(40);
  await touch(cdp, 'touchEnd', []);
  const verdict = await game.waitFor(/player: "(\w+)" (accepted|refused)/, 5000, from);
  if (verdict[1].toLowerCase() !== word || verdict[2] !== 'accepted')
    throw new Error(`traced "${word}" with a second finger down, the game said: ${verdict[0]}`);
});

await check('a cancelled touch ends the word and the next drag plays', async () => {
  await page.waitForTimeout(400);
  const { path: buttons } = await nextWord();
  await drag(cdp, page, buttons.slice(0, 2).map(onPage), { lift: 'touchCancel' });
  await page.waitForTimeout(300);
  const { word, path: next } = await nextWord();
  const from = game.lines.length;
  await drag(cdp, page, next.map(onPage));
  const verdict = await game.waitFor(/player: "(\w+)" (accepted|refused)/, 5000, from);
  if (verdict[1].toLowerCase() !== word || verdict[2] !== 'accepted')
    throw new Error(`after a cancelled touch, traced "${word}" and the game said: ${verdict[0]}`);
});

await check('the drawing buffer follows a turn of the phone, at the device pixel ratio', async () => {
  const size = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height];
  });
  const expect = async (w, h) => {
    for (let i = 0; i < 40; ++i) {
      const [cw, ch] = await size();
      if (cw === w && ch === h) return;
      await page.waitForTimeout(50);
    }
    throw new Error(`the drawing buffer is ${(await size()).join(' x ')}, not ${w} x ${h}`);
  };
  await expect(720, 1280);
  await page.setViewportSize({ width: 640, height: 360 });
  await expect(1280, 720);
  await page.waitForTimeout(300);
  await shot(page, 'landscape');
  await page.setViewportSize({ width: 360, height: 640 });
  await expect(720, 1280);
});

// A phone turned with its notch to one side and a home indicator below: the page covers the
// screen, so the game must keep to what the insets leave, and a tap there still lands.
await check('held sideways on a notched phone the game keeps out of the safe areas and takes taps', async () => {
  const notched = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const other = await notched.newPage();
  const inset = { top: 0, left: 47, right: 47, bottom: 21 };
  await (await notched.newCDPSession(other)).send('Emulation.setSafeAreaInsetsOverride', { insets: inset });
  try {
    const seen = watch(other);
    await other.goto(`${base}?seed=3`);
    const [, hx, hy] = (await seen.waitFor(/^help: (-?\d+),(-?\d+)/, 30000)).map(Number);
    const box = await other.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, right: innerWidth - r.right, bottom: innerHeight - r.bottom };
    });
    for (const side of Object.keys(inset)) {
      if (Math.abs(box[side] - inset[side]) > 0.5)
        throw new Error(`the canvas's ${side} edge is ${box[side]} CSS px in, the safe area ${inset[side]}`);
    }
    await other.touchscreen.tap(hx + box.left, hy + box.top);
    const [, sx, sy] = (await seen.waitFor(/^start: (-?\d+),(-?\d+)/, 5000)).map(Number);
    await other.waitForTimeout(300);
    await other.touchscreen.tap(sx + box.left, sy + box.top);
    await seen.waitFor(/^race: started/, 5000);
    await shot(other, 'notched');
  } finally {
    await notched.close();
  }
});

await check('the seeded autoplay race is decided with a placement', async () => {
  await page.goto(`${base}?autoplay=1&seed=3&robot-speed=4`);
  const placed = await game.waitFor(/You placed.*/, 120000, game.lines.length);
  console.log(`      ${placed[0].trim()}`);
  await game.waitFor(/^wordrace: 1 of 1 races decided/, 15000);
  await page.waitForTimeout(800);
  await shot(page, 'placed');
});

// The daily race is the same for everyone on the day: its seed is the one the native program
// computes for that date (1498899764 for 2027-01-05), so the first wheel is the same each time.
await check('?daily=2027-01-05 twice gives the same first wheel, from the same seed as natively', async () => {
  const wheels = [];
  for (let i = 0; i < 2; ++i) {
    const from = game.lines.length;
    await page.goto(`${base}?daily=2027-01-05`);
    await game.waitFor(/^wordrace: scene "race" loaded \(daily 2027-01-05, seed 1498899764\)/, 30000, from);
    const [, x, y] = (await game.waitFor(/^start: (-?\d+),(-?\d+)/, 10000, from)).map(Number);
    await page.waitForTimeout(400);
    const help = game.lines.slice(from).find((l) => /^help: /.test(l));
    if (help) {
      const [, hx, hy] = help.match(/^help: (-?\d+),(-?\d+)/).map(Number);
      await page.touchscreen.tap(hx + canvasAt.x, hy + canvasAt.y);
      await page.waitForTimeout(300);
    }
    if (i === 0) await shot(page, 'daily');
    await page.touchscreen.tap(x + canvasAt.x, y + canvasAt.y);
    await game.waitFor(/^race: started \(daily 2027-01-05, seed 1498899764\)/, 10000, from);
    wheels.push((await game.waitFor(/^wheel:( [A-Z]@-?\d+,-?\d+)+$/, 10000, from))[0]);
  }
  if (wheels[0] !== wheels[1]) throw new Error(`two daily races began with "${wheels[0]}" and "${wheels[1]}"`);
});

await check('a malformed ?daily date is refused with a message saying so', async () => {
  await page.goto(`${base}?daily=2027-02-30`);
  await page.waitForFunction(() => document.getElementById('error-text').textContent !== '', null, { timeout: 30000 })
    .catch(() => {});
  const text = await page.locator('#error-text').textContent();
  if (!/--daily needs a date written YYYY-MM-DD.*"2027-02-30" is not a day of the calendar/.test(text ?? ''))
    throw new Error(`the page showed ${JSON.stringify(text)}`);
});

// Where the browser has no share sheet, Share puts the line and a link to the same race on the
// page's own address on the clipboard, and the end screen says "Copied".
await check('Share without navigator.share copies the line and the race\'s link', async () => {
  const origin = base.replace(/\/$/, '');
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  const sharing = await context.newPage();
  await sharing.addInitScript(() => {
    delete Navigator.prototype.share;
    delete Navigator.prototype.canShare;
  });
  const lines = watch(sharing);
  try {
    await sharing.goto(`${base}?autoplay=1&seed=3&robot-speed=4`);
    const [, x, y] = (await lines.waitFor(/^share: (-?\d+),(-?\d+)$/, 120000)).map(Number);
    const at = await sharing.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left, y: r.top };
    });
    await sharing.bringToFront();
    await sharing.touchscreen.tap(x + at.x, y + at.y);
    const printed = (await lines.waitFor(/^(?:\[info\] )?share: (Word Race .*)$/, 5000))[1];
    await lines.waitFor(/^share: copied$/, 5000);
    const copied = await sharing.evaluate(() => navigator.clipboard.readText());
    const expected = `${printed} ${base}?seed=3`;
    if (copied !== expected) throw new Error(`the clipboard holds ${JSON.stringify(copied)}, not ${JSON.stringify(expected)}`);
    if (!/^Word Race seed 3: \d+(st|nd|rd|th)( in \d+:\d\d\.\d)?, \d+ words?, best streak x\d+ \(\d+\)$/.test(printed))
      throw new Error(`the line reads ${JSON.stringify(printed)}`);
    await sharing.waitForTimeout(300);
    if (screenshots) await sharing.screenshot({ path: path.join(screenshots, 'web-share.png') });
  } finally {
    await sharing.close();
  }
});

let benchLine = null;
await check('the frame benchmark runs in the page', async () => {
  await page.goto(`${base}?bench=1&seed=3`);
  benchLine = (await game.waitFor(/^wordrace: bench: .*/, 120000, game.lines.length))[0];
  console.log(`      ${benchLine}`);
});

await check('the page\'s bench is bounded, times ?frames frames and takes every 32-bit seed', async () => {
  let from = game.lines.length;
  await page.goto(`${base}?bench=1&races=101`);
  await game.waitFor(/\?bench=1 plays at most 100 races/, 15000, from);
  from = game.lines.length;
  await page.goto(`${base}?bench=1&frames=30&seed=4294967295`);
  const line = (await game.waitFor(/^wordrace: bench: .*/, 30000, from))[0];
  if (!/seed 4294967295, 30 frames /.test(line)) throw new Error(`not the bench asked for: ${line}`);
});

await check('?scene= loads another scene of the build list, and it runs', async () => {
  const from = game.lines.length;
  await page.goto(`${base}?scene=automaton`);
  await game.waitFor(/^wordrace: scene "automaton" loaded/, 30000, from);
  await game.waitFor(/patrol demo: Walking left/, 10000, from);
});

await check('without WebGL2 the page says so instead of a blank screen', async () => {
  const plain = await browser.newContext({ viewport: { width: 360, height: 640 } });
  const other = await plain.newPage();
  await other.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  });
  await other.goto(`${base}?seed=3`);
  const text = await other.locator('#error-text').textContent({ timeout: 5000 }).catch(() => '');
  await plain.close();
  if (!/WebGL2 is missing/.test(text ?? '')) throw new Error(`the page showed ${JSON.stringify(text)}`);
});

await check('a file saved in the data folder survives a reload', async () => {
  await page.goto(`${base}?seed=3`);
  await game.waitFor(/^wordrace: first frame/, 30000, game.lines.length);
  const stamp = `saved ${Date.now()}`;
  await page.evaluate((text) => new Promise((resolve, reject) => {
    Module.onDataSaved = resolve;
    setTimeout(() => reject(new Error('the data folder was not written back within 10 s')), 10000);
    Module.FS.writeFile('/data/browser-test.txt', text);
    Module.wordraceSyncData();
  }), stamp);
  const from = game.lines.length;
  await page.reload();
  await game.waitFor(/^wordrace: first frame/, 30000, from);
  const kept = await page.evaluate(() => {
    try { return Module.FS.readFile('/data/browser-test.txt', { encoding: 'utf8' }); } catch (e) { return null; }
  });
  if (kept !== stamp) throw new Error(`after a reload the file holds ${JSON.stringify(kept)}, not ${JSON.stringify(stamp)}`);
  await page.evaluate(() => new Promise((resolve) => {
    Module.onDataSaved = resolve;
    Module.FS.unlink('/data/browser-test.txt');
    Module.wordraceSyncData();
  }));
});

await check('with the server gone the game starts from the cache', async () => {
  await page.goto(`${base}?seed=3`);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  if (!controlled) await page.reload(); // the worker takes over the next load at the latest
  await game.waitFor(/^wordrace: first frame/, 30000, 0);
  const closed = new Promise((resolve) => server.close(resolve));
  server.closeAllConnections(); // keep-alive sockets would hold the server open
  await closed;
  const from = game.lines.length;
  await page.reload();
  await game.waitFor(/^wordrace: first frame at \d+ ms/, 30000, from);
  await game.waitFor(/^start: /, 10000, from);
});

await check('the page raised no script error', async () => {
  if (game.errors.length) throw new Error(game.errors.join('; '));
});

await browser.close();
server.close();
const passed = results.filter((r) => r.ok).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
