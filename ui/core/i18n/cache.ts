import { mmkv } from '../storage';
import { isRecord } from '../guards';
import { isSafeKey, type TranslationTable } from './table';
import type { ManifestEntry } from './translationsApi';

export const bundleKey = (code: string) => `i18n.bundle.${code}`;
export const versionKey = (code: string) => `i18n.version.${code}`;
export const MANIFEST_KEY = 'i18n.manifest';
export const LAST_SYNC_KEY = 'i18n.lastSyncAt';

export interface ManifestRecord {
  fetchedAt: number;
  locales: Record<string, ManifestEntry>;
}

/** The cached table of a locale; a corrupt or missing one is null. */
export async function readCachedTable(code: string): Promise<TranslationTable | null> {
  const table = await mmkv.getJSON(bundleKey(code));
  return isRecord(table) ? (table as TranslationTable) : null;
}

/**
 * The version of the cached table, only while that table is usable: a version without its
 * table would make the service answer 304 and the table would never come back.
 */
export async function readUsableVersion(code: string): Promise<string | null> {
  const version = await mmkv.getString(versionKey(code));
  if (!version) return null;
  return (await readCachedTable(code)) ? version : null;
}

export async function writeCachedTable(code: string, table: Record<string, unknown>, version: string): Promise<void> {
  await mmkv.setJSON(bundleKey(code), table);
  await mmkv.setString(versionKey(code), version);
}

/** The locale codes of the last complete sync's manifest; none when it is missing or corrupt. */
export async function readCachedManifestCodes(): Promise<string[]> {
  const manifest = await mmkv.getJSON(MANIFEST_KEY);
  if (!isRecord(manifest) || !isRecord(manifest.locales)) return [];
  return Object.keys(manifest.locales).filter(isSafeKey);
}

export async function writeManifest(record: ManifestRecord): Promise<void> {
  await mmkv.setJSON(MANIFEST_KEY, record);
}

export async function readLastSyncAt(): Promise<number | null> {
  const text = await mmkv.getString(LAST_SYNC_KEY);
  if (!text) return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

export async function writeLastSyncAt(ms: number): Promise<void> {
  await mmkv.setString(LAST_SYNC_KEY, String(ms));
}
