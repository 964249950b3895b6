import { describe, expect, it } from 'vitest';
import { installFakeBridge } from '../desktop/fakeBridge';
import { countsAsPersistent, detectStoragePersistence, persistenceFromQuota, type PersistenceSources, type StoragePersistence } from './persistence';

const MB = 1024 * 1024;

describe('storage persistence', () => {
  it.each<[string, Partial<PersistenceSources>, StoragePersistence]>([
    ['the Host with a profile on disk', { isDesktopHost: () => true, hostOffTheRecord: async () => false }, 'persistent'],
    ['the Host with an off-the-record profile', { isDesktopHost: () => true, hostOffTheRecord: async () => true }, 'not-persistent'],
    ['the Host that cannot answer', { isDesktopHost: () => true, hostOffTheRecord: () => Promise.reject(new Error('unknown command')) }, 'unknown'],
    ['a browser with an in-memory sized quota', { storageQuota: async () => 100 * MB }, 'not-persistent'],
    ['a browser with a disk-sized quota', { storageQuota: async () => 10 * 1024 * MB }, 'unknown'],
    ['a browser without a storage estimate', { storageQuota: async () => undefined }, 'unknown'],
    ['a browser whose estimate fails', { storageQuota: () => Promise.reject(new Error('SecurityError')) }, 'unknown'],
  ])('%s: %s', async (_case, sources, expected) => {
    const all: PersistenceSources = {
      isDesktopHost: () => false,
      hostOffTheRecord: () => Promise.reject(new Error('not asked')),
      storageQuota: () => Promise.reject(new Error('not asked')),
      ...sources,
    };
    expect(await detectStoragePersistence(all)).toBe(expected);
  });

  it.each<[number | undefined, StoragePersistence]>([
    [119 * MB, 'not-persistent'],
    [120 * MB, 'unknown'],
    [0, 'unknown'],
    [Number.NaN, 'unknown'],
    [undefined, 'unknown'],
  ])('a quota of %s bytes reads as %s', (quota, expected) => {
    expect(persistenceFromQuota(quota)).toBe(expected);
  });

  it('only a known in-memory profile loses offline mode', () => {
    expect([countsAsPersistent('persistent'), countsAsPersistent('unknown'), countsAsPersistent('not-persistent')]).toEqual([true, true, false]);
  });

  it('inside the Host it asks the bridge by its command name', async () => {
    const bridge = installFakeBridge((cmd) => cmd === 'profile.is_off_the_record');
    try {
      expect(await detectStoragePersistence()).toBe('not-persistent');
      expect(bridge.calls.map((c) => c.cmd)).toEqual(['profile.is_off_the_record']);
    } finally {
      bridge.remove();
    }
  });
});
