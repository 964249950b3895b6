import { isDesktopHost } from '../desktop/isDesktopHost';
import { loadClient } from '../desktop/loader';

/**
 * Whether what this window stores outlives it. A profile kept only in memory (a private window,
 * a throwaway browser profile, an off-the-record web profile of the Host) loses origin storage
 * when it closes, so a queue of offline check-ins kept there could be lost with it.
 * "unknown" is what the platform does not tell; it counts as persistent, so an engine that
 * hides the difference still gets offline mode.
 */
export type StoragePersistence = 'persistent' | 'not-persistent' | 'unknown';

/**
 * Engines that size an in-memory profile's quota from memory give it about a hundred
 * megabytes; a profile on disk gets a share of the disk, gigabytes on any machine a door
 * would use. Engines that report the same quota for both end up "unknown" here.
 */
export const IN_MEMORY_QUOTA_BELOW = 120 * 1024 * 1024;

export function persistenceFromQuota(quota: number | undefined): StoragePersistence {
  if (typeof quota !== 'number' || !Number.isFinite(quota) || quota <= 0) return 'unknown';
  return quota < IN_MEMORY_QUOTA_BELOW ? 'not-persistent' : 'unknown';
}

export const countsAsPersistent = (persistence: StoragePersistence): boolean => persistence !== 'not-persistent';

export interface PersistenceSources {
  isDesktopHost: () => boolean;
  /** The Host's answer: is its web profile off the record? */
  hostOffTheRecord: () => Promise<boolean>;
  storageQuota: () => Promise<number | undefined>;
}

const platform: PersistenceSources = {
  isDesktopHost,
  hostOffTheRecord: async () => (await loadClient('profile')).isOffTheRecord(),
  storageQuota: async () => {
    const storage = typeof navigator === 'undefined' ? undefined : navigator.storage;
    if (!storage || typeof storage.estimate !== 'function') return undefined;
    return (await storage.estimate()).quota;
  },
};

/** The Host knows for sure; a plain browser gives at best a hint. Never throws. */
export async function detectStoragePersistence(sources: PersistenceSources = platform): Promise<StoragePersistence> {
  try {
    if (sources.isDesktopHost()) return (await sources.hostOffTheRecord()) ? 'not-persistent' : 'persistent';
    return persistenceFromQuota(await sources.storageQuota());
  } catch {
    return 'unknown';
  }
}

let detected: Promise<StoragePersistence> | null = null;

/** Asked once per page: a window's profile does not change while it is open. */
export function storagePersistence(): Promise<StoragePersistence> {
  detected ??= detectStoragePersistence();
  return detected;
}
