// Times the seeded autoplay race's frames in the page (?bench=1), the browser's side of
// `wordrace --bench`: prints the page's bench line for each run.
//
// usage: node bench_page.mjs BUILD_DIR [SEED] [RUNS]

import { benchLine, launchPhone, serve } from './page.mjs';

const [dir, seed = '3', runs = '5'] = process.argv.slice(2);
if (!dir) {
  console.error('usage: node bench_page.mjs BUILD_DIR [SEED] [RUNS]');
  process.exit(2);
}
const server = await serve(dir);
const { browser, context } = await launchPhone();
const page = await context.newPage();
let status = 0;
for (let i = 0; i < +runs; ++i) {
  const text = await benchLine(page, () => page.goto(`http://127.0.0.1:${server.address().port}/?bench=1&seed=${encodeURIComponent(seed)}`));
  console.log(text ?? 'bench_page: no bench line within 120 s');
  if (!text) status = 1;
}
await browser.close();
server.close();
process.exit(status);
