import { describe, expect, it, vi } from 'vitest';
import { createClientLoader, loadClient } from './loader';

describe('createClientLoader', () => {
  it('gives concurrent and later requests for a path the same promise and loads once', async () => {
    const importer = vi.fn(async (path: string) => ({ path }));
    const load = createClientLoader(importer);
    const a = load('opener');
    const b = load('opener');
    expect(b).toBe(a);
    await a;
    expect(load('opener')).toBe(a);
    await load('deepLink');
    expect(importer.mock.calls.map(([p]) => p)).toEqual(['opener', 'deepLink']);
  });

  it('forgets a failed load so the next request tries again', async () => {
    let fail = true;
    const importer = vi.fn(async (path: string) => {
      if (fail) throw new Error(`cannot load ${path}`);
      return { path };
    });
    const load = createClientLoader(importer);
    const first = load('opener');
    const second = load('opener');
    await expect(first).rejects.toThrow('cannot load opener');
    await expect(second).rejects.toThrow('cannot load opener');
    expect(importer).toHaveBeenCalledTimes(1);

    fail = false;
    await expect(load('opener')).resolves.toEqual({ path: 'opener' });
    expect(importer).toHaveBeenCalledTimes(2);
  });

  it('turns an importer that throws at once into a rejection, and forgets it too', async () => {
    const importer = vi.fn((): Promise<string> => {
      throw new Error('sync failure');
    });
    const load = createClientLoader(importer);
    await expect(load('x')).rejects.toThrow('sync failure');
    await expect(load('x')).rejects.toThrow('sync failure');
    expect(importer).toHaveBeenCalledTimes(2);
  });
});

describe('loadClient', () => {
  it('loads each service client module once', async () => {
    const opener = await loadClient('opener');
    expect(typeof opener.openUrl).toBe('function');
    expect(await loadClient('opener')).toBe(opener);
    const [deepLink, updater, processClient] = await Promise.all([loadClient('deepLink'), loadClient('updater'), loadClient('process')]);
    expect(typeof deepLink.onOpenUrl).toBe('function');
    expect(typeof deepLink.listen).toBe('function');
    expect(typeof updater.check).toBe('function');
    expect(typeof processClient.relaunch).toBe('function');
  });
});
