import { isRecord } from '../guards';

/** Translation tables: nested groups whose leaves are texts. */
export interface TranslationTable {
  [key: string]: string | TranslationTable;
}

/** Names that would reach an object's prototype when used as keys; never taken from outside. */
const UNSAFE_KEYS = new Set(['__proto__', 'constructor', 'prototype']);

export const isSafeKey = (key: string): boolean => key !== '' && !UNSAFE_KEYS.has(key);

/**
 * A new table: `base` with the texts of `incoming` laid over it, key by key. Keys `incoming`
 * lacks keep their texts; anything in it that is neither a text nor a group is ignored, and a
 * text never replaces a whole group (that would drop every key of the group).
 */
export function mergeTables(base: TranslationTable, incoming: unknown): TranslationTable {
  const result: TranslationTable = { ...base };
  if (!isRecord(incoming)) return result;
  for (const key of Object.keys(incoming)) {
    if (!isSafeKey(key)) continue;
    const value = incoming[key];
    const existing = Object.prototype.hasOwnProperty.call(base, key) ? base[key] : undefined;
    if (typeof value === 'string') {
      if (!isRecord(existing)) result[key] = value;
    } else if (isRecord(value)) {
      result[key] = mergeTables(isRecord(existing) ? existing : {}, value);
    }
  }
  return result;
}
