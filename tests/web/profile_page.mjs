// Where the page's frames go: runs the seeded autoplay race of ?bench=1 under the browser's
// sampling profiler and prints each wasm function's own time, in ms per run, named through the
// build's symbol map (wordrace.js.symbols), so no build with a name section is needed.
//
// usage: node profile_page.mjs BUILD_DIR [SEED] [RUNS] [TOP] [RACES]
//
// Each run loads the page afresh, so its start-up is in the figures too: more races (3) make the
// frames the larger part.

import fs from 'node:fs';
import path from 'node:path';
import { benchLine, launchPhone, serve } from './page.mjs';

const [dir, seed = '3', runs = '5', top = '25', races = '1'] = process.argv.slice(2);
if (!dir) {
  console.error('usage: node profile_page.mjs BUILD_DIR [SEED] [RUNS] [TOP] [RACES]');
  process.exit(2);
}
const symbolsFile = path.join(dir, 'wordrace.js.symbols');
if (!fs.existsSync(symbolsFile)) {
  console.error(`profile_page: ${symbolsFile} is missing (the build writes it beside wordrace.js)`);
  process.exit(2);
}
const names = new Map();
for (const line of fs.readFileSync(symbolsFile, 'utf8').split('\n')) {
  const colon = line.indexOf(':');
  if (colon > 0) names.set(line.slice(0, colon), line.slice(colon + 1));
}
// The symbol map escapes what a wasm name may not hold (\28 for '(').
const unescape = (name) => name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
// V8 names an unnamed wasm function by its index, as "$func123" or "wasm-function[123]".
const nameOf = (frame) => {
  const index = /^(?:\$func|wasm-function\[)(\d+)\]?$/.exec(frame.functionName)?.[1];
  if (index !== undefined) return unescape(names.get(index) ?? `wasm function ${index}`);
  return null;
};

const server = await serve(dir);
const { browser, context } = await launchPhone();
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
const selfMs = new Map();
let benchLines = 0;
for (let i = 0; i < +runs; ++i) {
  await cdp.send('Profiler.start');
  const text = await benchLine(page, () => page.goto(`http://127.0.0.1:${server.address().port}/?bench=1&races=${encodeURIComponent(races)}&seed=${encodeURIComponent(seed)}`));
  const { profile } = await cdp.send('Profiler.stop');
  if (!text) {
    console.error('profile_page: no bench line within 120 s');
    continue;
  }
  ++benchLines;
  console.log(text);
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  for (let k = 0; k < profile.samples.length; ++k) {
    const name = nameOf(byId.get(profile.samples[k]).callFrame);
    if (name === null) continue;
    selfMs.set(name, (selfMs.get(name) ?? 0) + profile.timeDeltas[k] / 1000);
  }
}
await browser.close();
server.close();
if (benchLines === 0) process.exit(1);
const rows = [...selfMs].sort((a, b) => b[1] - a[1]).slice(0, +top);
const total = [...selfMs.values()].reduce((a, b) => a + b, 0);
console.log(`own time of wasm functions, ms per run (${benchLines} runs, ${(total / benchLines).toFixed(1)} ms in all):`);
for (const [name, ms] of rows) console.log(`${(ms / benchLines).toFixed(2).padStart(8)}  ${name.slice(0, 120)}`);
