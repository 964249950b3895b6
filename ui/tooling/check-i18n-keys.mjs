// Checks the built-in translation tables against the code: every key the code names exists in
// English and Russian, Russian has every English key with the plural forms it needs.
//   node tooling/check-i18n-keys.mjs
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkTables, keysUsedIn } from './i18nKeys.mjs';

const ui = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const read = (lang) => JSON.parse(fs.readFileSync(path.join(ui, 'locales', `${lang}.json`), 'utf8'));
const tables = { en: read('en'), ru: read('ru'), sr: read('sr') };
const groups = new Set(Object.keys(tables.en));

const used = new Map();
(function walk(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    if (['node_modules', 'dist', 'tooling'].includes(entry.name)) continue;
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(file);
    else if (/\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name)) {
      for (const key of keysUsedIn(fs.readFileSync(file, 'utf8'))) {
        // Dotted texts outside the tables' groups are module paths and the like, not keys.
        if (groups.has(key.split('.')[0]) || /^[a-z]+[A-Z]?\w*\.[a-z]\w*$/.test(key)) {
          if (!used.has(key)) used.set(key, path.relative(ui, file));
        }
      }
    }
  }
})(ui);

const problems = checkTables(tables, used);
for (const p of problems) console.error(`check-i18n-keys: ${p}`);
if (problems.length) process.exit(1);
console.log(`check-i18n-keys: ${used.size} keys used in code, all in en and ru; plural forms complete`);
