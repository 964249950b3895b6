// Rules of the translation tables, kept apart from the command so they can be tested.

/** Plural suffixes each built-in language needs wherever English has a plural key. */
export const REQUIRED_PLURALS = { en: ['one', 'other'], ru: ['one', 'few', 'many', 'other'], sr: ['one', 'few', 'other'] };
const SUFFIX = /_(zero|one|two|few|many|other)$/;

/** The leaf keys of a nested table, dotted, with their texts. */
export function flatten(table, prefix = '', out = new Map()) {
  for (const [key, value] of Object.entries(table)) {
    const path = prefix ? `${prefix}.${key}` : key;
    if (value !== null && typeof value === 'object' && !Array.isArray(value)) flatten(value, path, out);
    else out.set(path, value);
  }
  return out;
}

/** Plural base keys ("events.count" for "events.count_one") of a flattened table. */
export function pluralBases(keys) {
  const bases = new Set();
  for (const key of keys) if (SUFFIX.test(key)) bases.add(key.replace(SUFFIX, ''));
  return bases;
}

const placeholders = (text) => [...String(text).matchAll(/\{\{\s*([\w.]+)\s*\}\}/g)].map((m) => m[1]).sort().join(',');

const escapeRegExp = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/**
 * Whether `key` resolves in the flattened table, directly or as a plural base. A key built from a
 * template ("events.filter.*") resolves when at least one key of the table fits it.
 */
export function hasKey(flat, key) {
  if (key.includes('*')) {
    const fits = new RegExp(`^${key.split('*').map(escapeRegExp).join('[\\w-]+')}(_(zero|one|two|few|many|other))?$`);
    return [...flat.keys()].some((k) => fits.test(k));
  }
  return flat.has(key) || [...flat.keys()].some((k) => k.startsWith(`${key}_`) && SUFFIX.test(k));
}

/**
 * Translation keys named in source text: t('…') calls and properties or props ending in "Key".
 * A template literal whose dotted segments are partly expressions (t(`events.filter.${id}`))
 * gives a key with "*" for each such segment.
 */
export function keysUsedIn(source) {
  const keys = new Set();
  const patterns = [/\bt\(\s*['"`]([A-Za-z][\w-]*(?:\.[\w-]+)+)['"`]/g, /\w*Key\s*[:=]\s*\{?\s*['"]([A-Za-z][\w-]*(?:\.[\w-]+)+)['"]/g];
  for (const pattern of patterns) for (const m of source.matchAll(pattern)) keys.add(m[1]);
  const segment = '(?:[\\w-]+|\\$\\{[^`{}]*\\})';
  const template = new RegExp(`\\bt\\(\\s*\`([A-Za-z][\\w-]*(?:\\.${segment})+)\``, 'g');
  for (const m of source.matchAll(template)) if (m[1].includes('${')) keys.add(m[1].replace(/\$\{[^`{}]*\}/g, '*'));
  return keys;
}

/**
 * Problems with the tables: keys used in code missing from English or Russian, English keys
 * missing from Russian, plural forms a language needs, keys of other tables unknown to English,
 * empty texts, and placeholders that differ from English.
 */
export function checkTables({ en, ru, sr }, usedKeys) {
  const problems = [];
  const tables = { en: flatten(en), ru: flatten(ru), sr: flatten(sr) };
  for (const [key, where] of usedKeys) {
    for (const lang of ['en', 'ru']) if (!hasKey(tables[lang], key)) problems.push(`${where}: "${key}" is missing from ${lang}`);
  }
  const enBases = pluralBases(tables.en.keys());
  for (const key of tables.en.keys()) {
    if (SUFFIX.test(key) && enBases.has(key.replace(SUFFIX, ''))) continue;
    if (!tables.ru.has(key)) problems.push(`ru lacks "${key}"`);
  }
  for (const base of enBases) {
    for (const lang of ['en', 'ru', 'sr']) {
      if (lang === 'sr' && !hasKey(tables.sr, base)) continue; // Serbian falls back to English
      for (const form of REQUIRED_PLURALS[lang]) {
        if (!tables[lang].has(`${base}_${form}`)) problems.push(`${lang} lacks the plural form "${base}_${form}"`);
      }
    }
  }
  for (const lang of ['ru', 'sr']) {
    for (const [key, text] of tables[lang]) {
      const base = key.replace(SUFFIX, '');
      const enText = tables.en.get(key) ?? tables.en.get(`${base}_other`);
      if (enText === undefined && !enBases.has(base)) {
        problems.push(`${lang} has "${key}", which English lacks`);
        continue;
      }
      if (typeof text !== 'string' || text.trim() === '') problems.push(`${lang} "${key}" is empty`);
      else if (enText !== undefined && placeholders(text) !== placeholders(enText)) problems.push(`${lang} "${key}" has placeholders {${placeholders(text)}}, English {${placeholders(enText)}}`);
    }
  }
  return problems;
}
