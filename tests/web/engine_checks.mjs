// The checks every browser engine runs on the page, written against a small driver so that each
// engine's test (firefox_test.mjs, webkit_test.mjs) only says how to open the page, read its
// console and move a finger or the mouse. A driver has:
//
//   name, input ('touch' or 'mouse')
//   goto(url), reload(), close()
//   evaluate(fn, arg)   runs fn(arg) in the page (fn may return a promise) and gives its result
//   tap(x, y), drag(points)   in CSS pixels of the page
//   lines, errors       the page's console lines and script errors, as they arrive
//
// runChecks prints one line per check and resolves with the number that failed.

import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseWheel, wordsOn } from './words.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// Resolves with the match of the first line (from line `from` on) that matches, polling.
export async function waitFor(driver, pattern, ms, from = 0) {
  const until = Date.now() + ms;
  for (;;) {
    for (const text of driver.lines.slice(from)) {
      const match = text.match(pattern);
      if (match) return match;
    }
    if (Date.now() > until) {
      throw new Error(`no console line matching ${pattern} within ${ms} ms` +
                      (driver.errors.length ? `; page errors: ${driver.errors.join('; ')}` : '') +
                      `; last lines:\n    ${driver.lines.slice(-8).join('\n    ')}`);
    }
    await sleep(50);
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page's stage times, from the lines after `from`, as one line.
export function stageTimes(lines, from = 0) {
  const stages = lines.slice(from).map((l) => l.match(/^wordrace: stage (.+) at (\d+) ms$/)).filter(Boolean);
  return stages.map((m) => `${m[1]} ${m[2]}`).join(', ');
}

// The files the server sent more than once ('/' is index.html), as "file N times".
export function fetchedTwice(server) {
  const counts = new Map();
  for (const [file, n] of server.requests) {
    const name = file === '/' ? '/index.html' : file;
    counts.set(name, (counts.get(name) ?? 0) + n);
  }
  return [...counts].filter(([, n]) => n > 1).map(([file, n]) => `${file} ${n} times`);
}

// The program's files, which are nearly all of the download.
export const isProgram = (entry) => /^\/wordrace\.(js|wasm|data)\b/.test(entry);

// Put into every page before its own scripts: records each call of AudioContext.resume with the
// event being handled then. Browsers honour a resume only inside a user gesture, and of a touch
// only touchend (not touchstart) is one.
export const audioProbe = `(function () {
  var calls = window.__wordraceResumes = [];
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  var resume = Context.prototype.resume;
  Context.prototype.resume = function () {
    calls.push(window.event ? window.event.type : 'none');
    return resume.apply(this, arguments);
  };
})();`;

// The events of the HTML standard that give a page its user activation.
const activating = ['touchend', 'pointerup', 'click', 'keydown', 'mousedown', 'pointerdown'];

// Throws unless the page resumed its audio inside an event that lets it start.
export async function expectResumeInGesture(evaluate) {
  const calls = await evaluate(() => window.__wordraceResumes ?? null);
  if (!calls) throw new Error('the audio probe was not installed');
  if (!calls.some((c) => activating.includes(c)))
    throw new Error(`the audio was resumed only inside ${JSON.stringify(calls)}, none a user gesture`);
}

export async function runChecks(driver, { server, log = console.log }) {
  const base = `http://127.0.0.1:${server.address().port}/`;
  const failed = [];
  let checks = 0;
  const check = async (name, body) => {
    ++checks;
    const started = Date.now();
    try {
      await body();
      log(`ok    ${driver.name}: ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed.push(name);
      log(`FAIL  ${driver.name}: ${name}: ${e.message}`);
    }
  };
  const lineFrom = () => driver.lines.length;
  let canvasAt = { x: 0, y: 0 };
  let wheel = [];
  const played = [];
  const onPage = (b) => ({ x: b.x + canvasAt.x, y: b.y + canvasAt.y });
  const nextWord = () => {
    const lines = driver.lines.filter((l) => l.startsWith('wheel:'));
    wheel = parseWheel(lines[lines.length - 1] ?? '');
    const words = wordsOn(wheel, played);
    if (!words.length) throw new Error(`no word of the list fits ${wheel.map((b) => b.letter).join('')}`);
    played.push(words[0].word);
    return words[0];
  };

  await check('the page loads, draws and shows Start, each file fetched once and compressed', async () => {
    await driver.goto(`${base}?seed=3`);
    const first = await waitFor(driver, /^wordrace: first frame at (\d+) ms/, 60000);
    await waitFor(driver, /^wordrace: stage first frame at/, 5000);
    log(`      first frame ${first[1]} ms after navigation; stages: ${stageTimes(driver.lines)}`);
    await waitFor(driver, /^start: -?\d+,-?\d+/, 10000);
    canvasAt = await driver.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left, y: r.top };
    });
    // A first visit opens how to play over the start screen; "Got it" closes it.
    const [, hx, hy] = (await waitFor(driver, /^help: (-?\d+),(-?\d+)/, 3000)).map(Number);
    await driver.tap(hx + canvasAt.x, hy + canvasAt.y);
    await driver.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await sleep(500); // the worker's own fetches, if it made any
    // The worker keeps the page itself and its icons (7 KB) from the browser's HTTP cache where
    // its fetches share it (not in WebKit); the program's files it must never fetch again.
    const twice = fetchedTwice(server);
    if (twice.some(isProgram)) throw new Error(`a first visit fetched ${twice.join(', ')}`);
    if (twice.length) log(`      fetched twice on a first visit: ${twice.join(', ')}`);
    const plain = server.sent.filter((s) => /\.(wasm|data|js)$/.test(s.file) && !s.encoding);
    if (plain.length) throw new Error(`sent uncompressed: ${plain.map((s) => s.file).join(', ')}`);
  });

  await check('a tap on Start starts the race and resumes the sound inside the gesture', async () => {
    const from = lineFrom();
    const [, x, y] = (await waitFor(driver, /^start: (-?\d+),(-?\d+)/, 1000)).map(Number);
    await driver.tap(x + canvasAt.x, y + canvasAt.y);
    await waitFor(driver, /^race: started/, 10000, from);
    const line = await waitFor(driver, /^wheel:( [A-Z]@-?\d+,-?\d+)+$/, 10000, from);
    if (parseWheel(line[0]).length !== 4) throw new Error(`the wheel shows: ${line[0]}`);
    await expectResumeInGesture(driver.evaluate);
    const audio = await driver.evaluate(() => (Module.audioState ? Module.audioState() : 'unknown'));
    if (audio === 'running') {
      await waitFor(driver, /^wordrace: audio running$/, 1000, 0);
      log('      audio: running after the tap');
    } else {
      // Where the engine has no sound device the context cannot start; the next checks play on.
      log(`      audio: ${audio} after the tap (no audio device here); the race plays on silent`);
    }
  });

  await check('a traced word is accepted and adds stairs', async () => {
    const { word, path: buttons } = nextWord();
    const from = lineFrom();
    await driver.drag(buttons.map(onPage));
    const verdict = await waitFor(driver, /player: "(\w+)" (accepted, \+(\d+) stairs|refused)/, 5000, from);
    if (verdict[1].toLowerCase() !== word || !verdict[3]) throw new Error(`traced "${word}", the game said: ${verdict[0]}`);
  });

  await check('a hidden tab pauses the race, which stands still until Resume and its count', async () => {
    const from = lineFrom();
    const hide = (hidden) => driver.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
      return true;
    }, hidden);
    await hide(true);
    const paused = await waitFor(driver, /^wordrace: paused at ([\d.]+) s/, 3000, from);
    await sleep(1500);
    await hide(false);
    const resumed = await waitFor(driver, /^wordrace: resumed at ([\d.]+) s/, 3000, from);
    const [, rx, ry] = (await waitFor(driver, /^resume: (-?\d+),(-?\d+)/, 3000, from)).map(Number);
    const stood = +resumed[1] - +paused[1];
    if (stood > 0.001) throw new Error(`the race clock ran ${stood.toFixed(3)} s while the tab was hidden`);
    // Under the pause panel the wheel's letters are hidden.
    await waitFor(driver, /^letters: hidden/, 3000, from);
    await sleep(300);
    const at = lineFrom();
    await driver.tap(rx + canvasAt.x, ry + canvasAt.y);
    // The letters come back, and the wheel takes words, once the count after Resume has run.
    await waitFor(driver, /^wheel:( [A-Z]@-?\d+,-?\d+)+$/, 5000, at);
    await sleep(100);
    const { word, path: buttons } = nextWord();
    await driver.drag(buttons.map(onPage));
    const verdict = await waitFor(driver, /^\s*([\d.]+)s\s+player: "(\w+)" (accepted|refused)/, 5000, at);
    if (verdict[2].toLowerCase() !== word) throw new Error(`traced "${word}" after Resume, the game read: ${verdict[0]}`);
  });

  await check('the seeded autoplay race is decided with a placement', async () => {
    const from = lineFrom();
    await driver.goto(`${base}?autoplay=1&seed=3&robot-speed=4`);
    const placed = await waitFor(driver, /You placed.*/, 150000, from);
    log(`      ${placed[0].trim()}`);
    await waitFor(driver, /^wordrace: 1 of 1 races decided/, 15000, from);
  });

  await check('a file saved in the data folder survives a reload', async () => {
    let from = lineFrom();
    await driver.goto(`${base}?seed=3`);
    await waitFor(driver, /^wordrace: first frame/, 60000, from);
    const stamp = `saved ${Date.now()}`;
    await driver.evaluate((text) => new Promise((resolve, reject) => {
      Module.onDataSaved = () => resolve(true);
      setTimeout(() => reject(new Error('the data folder was not written back within 10 s')), 10000);
      Module.FS.writeFile('/data/browser-test.txt', text);
      Module.wordraceSyncData();
    }), stamp);
    from = lineFrom();
    await driver.reload();
    await waitFor(driver, /^wordrace: first frame/, 60000, from);
    const kept = await driver.evaluate(() => {
      try { return Module.FS.readFile('/data/browser-test.txt', { encoding: 'utf8' }); } catch (e) { return null; }
    });
    if (kept !== stamp) throw new Error(`after a reload the file holds ${JSON.stringify(kept)}, not ${JSON.stringify(stamp)}`);
  });

  await check('with the server gone the game starts from the cache', async () => {
    const controlled = await driver.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller));
    if (!controlled) throw new Error('the service worker does not control the page after two visits');
    const closed = new Promise((resolve) => server.close(resolve));
    server.closeAllConnections();
    await closed;
    const from = lineFrom();
    await driver.reload();
    const first = await waitFor(driver, /^wordrace: first frame at (\d+) ms/, 60000, from);
    await waitFor(driver, /^wordrace: stage first frame at/, 5000, from);
    log(`      from the cache: first frame ${first[1]} ms; stages: ${stageTimes(driver.lines, from)}`);
    await waitFor(driver, /^start: /, 10000, from);
  });

  await check('the page raised no script error', async () => {
    if (driver.errors.length) throw new Error(driver.errors.join('; '));
  });
  log(`${driver.name}: ${checks - failed.length} passed, ${failed.length} failed`);
  return failed.length;
}

export const buildFiles = ['index.html', 'wordrace.js', 'wordrace.wasm', 'wordrace.data', 'sw.js'];
export const defaultBuild = path.resolve(here, '../../build/web');
