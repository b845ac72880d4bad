// What the browser test and the page benchmark share: a static server for the build on
// loopback, and headless Chromium dressed as a phone.

import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// The compressed forms a build writes beside its files, best first.
const encodings = [['br', '.br'], ['gzip', '.gz']];

// Serves the files of dir on 127.0.0.1 at a free port, each in the compressed form beside it
// that the browser accepts, as a host of the build should; resolves with the listening server.
// server.requests counts the requests for each path, server.sent lists the files sent with
// their encoding; options.headScript is put at the top of
// every page's head (the WebDriver engines have no console to read, so the test reads a copy);
// options.link (shapedLink) sends every answer through one slow link.
export function serve(dir, options = {}) {
  const root = path.resolve(dir);
  const requests = new Map();
  const sent = []; // each file sent, with the encoding it went in
  const server = http.createServer((req, res) => {
    let file;
    try {
      file = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400);
      res.end();
      return;
    }
    requests.set(file, (requests.get(file) ?? 0) + 1);
    if (file.endsWith('/')) file += 'index.html';
    const full = path.join(root, path.normalize(file));
    if (!full.startsWith(root + path.sep) || !fs.existsSync(full) || !fs.statSync(full).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const headers = { 'content-type': types[path.extname(full)] ?? 'application/octet-stream', 'cache-control': 'no-cache', vary: 'accept-encoding' };
    if (options.headScript && full.endsWith('.html')) {
      const page = fs.readFileSync(full, 'utf8').replace('<head>', `<head>\n<script>${options.headScript}</script>`);
      res.writeHead(200, headers);
      res.end(page);
      return;
    }
    const accepted = String(req.headers['accept-encoding'] ?? '').split(',').map((e) => e.trim().split(';')[0]);
    const [encoding, suffix] = encodings.find(([e, s]) => accepted.includes(e) && fs.existsSync(full + s)) ?? [];
    if (encoding) headers['content-encoding'] = encoding;
    sent.push({ file, encoding });
    const body = encoding ? full + suffix : full;
    headers['content-length'] = fs.statSync(body).size;
    if (options.link) {
      options.link.send(res, headers, fs.readFileSync(body));
      return;
    }
    res.writeHead(200, headers);
    fs.createReadStream(body).pipe(res);
  });
  server.requests = requests;
  server.sent = sent;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// One network link shared by every response, as a phone's: each answer starts a round trip after
// its request, and all bodies share the bandwidth, a few kilobytes at a time in turn.
export function shapedLink({ roundTripMs, bitsPerSecond }) {
  const bytesPerMs = bitsPerSecond / 8 / 1000;
  let free = 0; // when the link has sent what it was given so far
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, Math.max(0, ms)));
  return {
    async send(res, headers, body) {
      await wait(roundTripMs);
      res.writeHead(200, headers);
      for (let at = 0; at < body.length; at += 4096) {
        const chunk = body.subarray(at, at + 4096);
        free = Math.max(Date.now(), free) + chunk.length / bytesPerMs;
        await wait(free - Date.now());
        if (!res.write(chunk)) await new Promise((resolve) => res.once('drain', resolve));
      }
      res.end();
    },
  };
}

// Headless Chromium (CHROMIUM names it; default Debian's) with a 360 x 640 touch screen at two
// device pixels per CSS pixel.
export async function launchPhone() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // WebGL2 on the CPU (no GPU here); a sandbox needs a user namespace the test may not have.
    // WORDRACE_JS_FLAGS passes flags to V8, as the benches use them to compile all of the wasm
    // with the optimising compiler up front (bench/README.md, "The page's frame against native
    // code"): left to itself, V8 starts each function in its baseline compiler and moves the hot
    // ones over in the background, and how much of a short run that covers varies with the load.
    args: ['--enable-unsafe-swiftshader', '--no-sandbox', '--ignore-gpu-blocklist',
      ...(process.env.WORDRACE_JS_FLAGS ? [`--js-flags=${process.env.WORDRACE_JS_FLAGS}`] : [])],
  });
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  return { browser, context };
}

// The page's bench line after `navigate` runs, or null after `ms`: the listener is set first, as
// the line can come before the navigation's promise settles.
export async function benchLine(page, navigate, ms = 120000) {
  let listen;
  const line = new Promise((resolve) => {
    listen = (m) => {
      if (m.text().startsWith('wordrace: bench:')) resolve(m.text());
    };
    page.on('console', listen);
  });
  await navigate();
  let timer;
  const text = await Promise.race([line, new Promise((r) => (timer = setTimeout(() => r(null), ms)))]);
  clearTimeout(timer);
  page.off('console', listen);
  return text;
}
