// The words a test can trace on the wheel the game reports, from the game's own word list.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const wordList = path.resolve(here, '../../assets/words/check.txt');

// "wheel: T@120,400 E@..." as letters with page positions (CSS pixels of the canvas).
export function parseWheel(line) {
  return [...line.matchAll(/([A-Z])@(-?\d+),(-?\d+)/g)].map((m) => ({ letter: m[1].toLowerCase(), x: +m[2], y: +m[3] }));
}

const dictionary = fs.readFileSync(wordList, 'utf8').split(/\r?\n/).map((w) => w.trim().toLowerCase())
  .filter((w) => /^[a-z]{3,}$/.test(w));

// Words of three letters or more made from the wheel's letters, each used once, as the wheel's
// buttons in the order the finger visits them; longest first.
export function wordsOn(wheel, except = []) {
  const found = [];
  for (const word of dictionary) {
    if (word.length > wheel.length || except.includes(word)) continue;
    const used = new Set();
    const path = [];
    for (const ch of word) {
      const i = wheel.findIndex((b, k) => b.letter === ch && !used.has(k));
      if (i < 0) break;
      used.add(i);
      path.push(wheel[i]);
    }
    if (path.length === word.length) found.push({ word, path });
  }
  return found.sort((a, b) => b.word.length - a.word.length);
}

