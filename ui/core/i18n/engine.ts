/**
 * Everything of the translations that talks to the service or the cache: loaded on first use,
 * after the first render.
 */
import { BUNDLED_LOCALES, isLocaleAvailable, markLocaleAvailable } from './available';
import {
  readCachedManifestCodes,
  readCachedTable,
  readLastSyncAt,
  readUsableVersion,
  writeCachedTable,
  writeLastSyncAt,
  writeManifest,
  type ManifestRecord,
} from './cache';
import { i18n, loadBuiltInTable } from './instance';
import { hasLanguageTable, mergeIntoLanguage } from './languageTables';
import { readStoredLocale, storeLocale } from './storedLocale';
import { isSafeKey } from './table';
import { translationsApi } from './translationsApi';
import { reportStartLanguage } from './startLanguageReport';

/** A sync less than this long after the last complete one does nothing unless forced. */
export const SYNC_INTERVAL_MS = 30 * 60 * 1000;

/** Merges every cached table into its language and makes the cached manifest's locales available. */
export async function loadCachedTables(): Promise<void> {
  let codes: string[] = [...BUNDLED_LOCALES];
  try {
    codes = Array.from(new Set([...codes, ...(await readCachedManifestCodes())]));
  } catch {
    // An unreadable storage leaves the built-in tables.
  }
  for (const code of codes) markLocaleAvailable(code);
  await Promise.all(
    codes.map(async (code) => {
      try {
        const table = await readCachedTable(code);
        if (!table) return;
        mergeIntoLanguage(code, table);
        markLocaleAvailable(code);
      } catch {
        // One unreadable entry must not keep the others out.
      }
    }),
  );
}

async function runSync(force: boolean): Promise<void> {
  if (!force) {
    const last = await readLastSyncAt();
    if (last !== null && Date.now() - last < SYNC_INTERVAL_MS) return;
  }
  const manifest = await translationsApi.manifest();
  if (!manifest) return;
  const record: ManifestRecord = { fetchedAt: Date.now(), locales: {} };
  await Promise.all(
    Object.entries(manifest.locales).map(async ([code, entry]) => {
      if (!entry || !isSafeKey(code)) return;
      markLocaleAvailable(code);
      const cachedVersion = await readUsableVersion(code);
      record.locales[code] = { version: entry.version, updated_at: entry.updated_at };
      if (cachedVersion === entry.version) return;
      const answer = await translationsApi.locale(code, cachedVersion);
      if (!answer) return;
      await writeCachedTable(code, answer.translations, answer.version);
      mergeIntoLanguage(code, answer.translations);
    }),
  );
  await writeManifest(record);
  await writeLastSyncAt(Date.now());
}

let syncInFlight: Promise<void> | null = null;

/**
 * One sync at a time: a call while one runs gets the running one, whatever its `force`. Never
 * rejects; a failed sync writes no manifest, so the next call tries again at once.
 */
export function syncTranslations(force = false): Promise<void> {
  if (!syncInFlight) {
    syncInFlight = runSync(force)
      .catch(() => {
        // A slow or failing service never shows an error; the built-in and cached texts stay.
      })
      .finally(() => {
        syncInFlight = null;
      })
      .then(applyPendingServerLocale)
      .catch(() => {});
  }
  return syncInFlight;
}

/** Makes sure the language has a table: already there, from the cache, or from the service. */
async function ensureLanguageTable(code: string): Promise<boolean> {
  // A cached table alone may be partial: the built-in one goes underneath it either way.
  await loadBuiltInTable(code).catch(() => {});
  if (hasLanguageTable(code)) return true;
  try {
    const cached = await readCachedTable(code);
    if (cached) {
      mergeIntoLanguage(code, cached);
      return true;
    }
  } catch {
    // Fall through to the service.
  }
  try {
    const answer = await translationsApi.locale(code, null);
    if (answer) {
      mergeIntoLanguage(code, answer.translations);
      await writeCachedTable(code, answer.translations, answer.version).catch(() => {});
    }
  } catch {
    // Failures are ignored: the language just stays unavailable to switch to.
  }
  return hasLanguageTable(code);
}

// Switches may overlap (a slow table load, the cabinet's language arriving meanwhile): the one
// asked for last decides, and storing and showing a language happen together, one switch at a
// time, so the stored language is always the one shown.
let latestSwitch = 0;
let commits: Promise<unknown> = Promise.resolve();

/** `changeLocale`: false when the code is not available, its table cannot be had, or a later switch took over. */
export async function switchLocale(code: string): Promise<boolean> {
  const ticket = ++latestSwitch;
  pendingServerLocale = null;
  if (!isLocaleAvailable(code)) return false;
  if (!(await ensureLanguageTable(code))) return false;
  const commit = commits.then(async () => {
    if (ticket !== latestSwitch) return false;
    try {
      await storeLocale(code);
      void reportStartLanguage();
    } catch {
      // A full storage only costs remembering the choice across restarts.
    }
    if (i18n.language !== code) await i18n.changeLanguage(code);
    return true;
  });
  commits = commit.catch(() => {});
  return commit;
}

// The cabinet's language may name a locale the service's translations have not listed yet;
// it is applied when a sync makes it available, unless another switch came first.
let pendingServerLocale: { code: string; ticket: number } | null = null;

/** `applyServerLocale`: switches now when the locale is available, else once it becomes so. */
export async function applyServerLocale(code: string): Promise<boolean> {
  if (isLocaleAvailable(code)) return switchLocale(code);
  pendingServerLocale = { code, ticket: latestSwitch };
  return false;
}

async function applyPendingServerLocale(): Promise<void> {
  const pending = pendingServerLocale;
  if (!pending || pending.ticket !== latestSwitch || !isLocaleAvailable(pending.code)) return;
  await switchLocale(pending.code);
}

/** Runs once after the first render. */
export async function startTranslations(): Promise<void> {
  try {
    await loadCachedTables();
    const stored = await readStoredLocale().catch(() => null);
    if (stored) await switchLocale(stored);
    await syncTranslations(false);
    // A locale that only became available through the sync is applied now.
    if (stored && i18n.language !== stored) await switchLocale(stored);
  } catch {
    // The built-in tables stay.
  }
}

/** For tests: forget a sync that a test left running. */
export function resetSyncForTests(): void {
  syncInFlight = null;
  pendingServerLocale = null;
}
