// Checks a built UI folder for what the Host's engine (Chromium 102) and its app scheme need:
// absolute asset paths in the page, script syntax it parses, and no runtime methods it lacks.
// Prints the entry script's size against its budget.
//   node tooling/check-bundle.mjs BUILD_DIR
import { parse } from 'acorn';
import fs from 'node:fs';
import path from 'node:path';

const ENTRY_BUDGET = 350 * 1024;
const TOO_NEW = [
  ['.toSorted(', 110], ['.toReversed(', 110], ['.toSpliced(', 110],
  ['Promise.withResolvers', 119], ['Promise.try', 128], ['Object.groupBy', 117], ['Map.groupBy', 117],
  ['AbortSignal.timeout', 103], ['AbortSignal.any', 116], ['URL.canParse', 120], ['Array.fromAsync', 121],
  ['.isWellFormed(', 111], ['.symmetricDifference(', 122], ['.isSubsetOf(', 122], ['.isDisjointFrom(', 122],
];

const dir = process.argv[2];
if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
  console.error(`check-bundle: no index.html in ${dir ?? '(no folder given)'}`);
  process.exit(2);
}
const problems = [];
const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
const refs = [...html.matchAll(/\s(?:src|href)="([^"]*)"/g)].map((m) => m[1]);
for (const ref of refs) {
  if (!ref.startsWith('/') || ref.startsWith('//')) problems.push(`index.html: "${ref}" is not an absolute path of the app`);
}
const entry = [...html.matchAll(/<script[^>]*\ssrc="([^"]+)"/g)].map((m) => m[1]);

const jsFiles = [];
(function walk(d) {
  for (const e of fs.readdirSync(d, { withFileTypes: true })) {
    const p = path.join(d, e.name);
    if (e.isDirectory()) walk(p);
    else if (e.name.endsWith('.js')) jsFiles.push(p);
  }
})(dir);

for (const file of jsFiles) {
  const rel = path.relative(dir, file);
  const code = fs.readFileSync(file, 'utf8');
  try {
    parse(code, { ecmaVersion: 2022, sourceType: 'module' });
  } catch (e) {
    problems.push(`${rel}: syntax newer than Chromium 102 (${e.message})`);
  }
  for (const [needle, chrome] of TOO_NEW) {
    if (code.includes(needle)) problems.push(`${rel}: uses ${needle.replace(/[.(]/g, (c) => (c === '(' ? '' : c))} (Chrome ${chrome})`);
  }
}

for (const src of entry) {
  const file = path.join(dir, src);
  if (!fs.existsSync(file)) {
    problems.push(`index.html names ${src}, which the build did not write`);
    continue;
  }
  const size = fs.statSync(file).size;
  const line = `entry script ${src}: ${(size / 1024).toFixed(1)} KB minified (budget ${ENTRY_BUDGET / 1024} KB)`;
  console.log(size > ENTRY_BUDGET ? `WARNING: ${line}` : line);
}

if (problems.length) {
  for (const p of problems) console.error(`check-bundle: ${p}`);
  process.exit(1);
}
console.log(`check-bundle: ${jsFiles.length} scripts fit Chromium 102 and the app scheme`);
