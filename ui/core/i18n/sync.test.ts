import { delay, http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import en from '../../locales/en.json';
import ru from '../../locales/ru.json';
import sr from '../../locales/sr.json';
import { env } from '../env';
import { getAvailableLocales, resetAvailableLocales } from './available';
import { LAST_SYNC_KEY, MANIFEST_KEY } from './cache';
import { applyServerLocale, loadCachedTables, resetSyncForTests, startTranslations, switchLocale, syncTranslations, SYNC_INTERVAL_MS } from './engine';
import { i18n } from './index';
import { getJson, TRANSLATION_TIMEOUT_MS } from './translationsApi';

const api = (path: string) => `${env.apiBaseUrl}${path}`;
const server = setupServer();
const store = (key: string, value: string) => window.localStorage.setItem(`zentia.app.${key}`, value);
const stored = (key: string) => window.localStorage.getItem(`zentia.app.${key}`);

interface Service {
  manifestCalls: number;
  tableCalls: Array<{ code: string; ifNoneMatch: string | null; headers: Headers }>;
}

/** A translation service with these locales; `tables` gives each locale's current table. */
function service(locales: Record<string, { version: string; table?: object } | null>, opts: { manifestStatus?: number } = {}): Service {
  const seen: Service = { manifestCalls: 0, tableCalls: [] };
  server.use(
    http.get(api('/mobile/translations'), ({ request }) => {
      seen.manifestCalls += 1;
      expect(request.headers.get('Authorization')).toBeNull();
      if (opts.manifestStatus) return HttpResponse.json({ message: 'down' }, { status: opts.manifestStatus });
      const entries = Object.fromEntries(
        Object.entries(locales).map(([code, l]) => [code, l ? { version: l.version, updated_at: '2025-01-01T00:00:00Z' } : null]),
      );
      return HttpResponse.json({ success: true, data: { locales: entries } });
    }),
    http.get(api('/mobile/translations/:code'), ({ request, params }) => {
      const code = String(params.code);
      const ifNoneMatch = request.headers.get('If-None-Match');
      seen.tableCalls.push({ code, ifNoneMatch, headers: request.headers });
      const locale = locales[code];
      if (!locale) return HttpResponse.json({ success: false, message: 'unknown' }, { status: 404 });
      if (ifNoneMatch === locale.version) return new HttpResponse(null, { status: 304 });
      return HttpResponse.json({ success: true, data: { translations: locale.table ?? {}, version: locale.version } });
    }),
  );
  return seen;
}

beforeAll(() => server.listen({ onUnhandledRequest: 'error' }));
beforeEach(() => {
  resetSyncForTests();
  resetAvailableLocales();
});
afterEach(async () => {
  server.resetHandlers();
  for (const [code, table] of Object.entries({ en, ru, sr })) {
    i18n.removeResourceBundle(code, 'translation');
    i18n.addResourceBundle(code, 'translation', table);
  }
  i18n.removeResourceBundle('de', 'translation');
  await i18n.changeLanguage('en');
});
afterAll(() => server.close());

describe('server sync', () => {
  it('fetches changed tables, merges them over the built-in ones and records the sync', async () => {
    const svc = service({ ru: { version: 'r2', table: { common: { retry: 'Ещё раз' } } }, de: { version: 'd1', table: { common: { retry: 'Wiederholen' } } } });
    store('i18n.version.ru', 'r1');
    store('i18n.bundle.ru', JSON.stringify({ common: { save: 'Сохр.' } }));
    await syncTranslations();
    expect(svc.tableCalls.map((c) => [c.code, c.ifNoneMatch]).sort()).toEqual([['de', null], ['ru', 'r1']]);
    expect(svc.tableCalls[0]!.headers.get('X-Client-Platform')).toBe('web');
    expect(svc.tableCalls[0]!.headers.get('Accept')).toBe('application/json');
    expect(i18n.getFixedT('ru')('common.retry')).toBe('Ещё раз');
    // A key the server's table lacks keeps the built-in text.
    expect(i18n.getFixedT('ru')('common.cancel')).toBe('Отмена');
    expect(getAvailableLocales()).toContain('de');
    expect(stored('i18n.version.ru')).toBe('r2');
    expect(JSON.parse(stored('i18n.bundle.de')!)).toEqual({ common: { retry: 'Wiederholen' } });
    const manifest = JSON.parse(stored(MANIFEST_KEY)!);
    expect(manifest.locales).toEqual({
      ru: { version: 'r2', updated_at: '2025-01-01T00:00:00Z' },
      de: { version: 'd1', updated_at: '2025-01-01T00:00:00Z' },
    });
    expect(Math.abs(Number(stored(LAST_SYNC_KEY)) - Date.now())).toBeLessThan(5_000);
  });

  it.each<[string, number | null, boolean, number]>([
    ['never synced', null, false, 1],
    ['synced 29 minutes ago', SYNC_INTERVAL_MS - 60_000, false, 0],
    ['synced 31 minutes ago', SYNC_INTERVAL_MS + 60_000, false, 1],
    ['synced 29 minutes ago but forced', SYNC_INTERVAL_MS - 60_000, true, 1],
  ])('the 30-minute rule: %s', async (_case, ago, force, manifestCalls) => {
    const svc = service({ en: { version: 'e1' } });
    if (ago !== null) store(LAST_SYNC_KEY, String(Date.now() - ago));
    await syncTranslations(force);
    expect(svc.manifestCalls).toBe(manifestCalls);
  });

  it('is single-flight: a call while one runs gets the running one, even when forced', async () => {
    let release!: () => void;
    const gate = new Promise<void>((r) => (release = r));
    let manifestCalls = 0;
    server.use(
      http.get(api('/mobile/translations'), async () => {
        manifestCalls += 1;
        await gate;
        return HttpResponse.json({ success: true, data: { locales: {} } });
      }),
    );
    const first = syncTranslations();
    const second = syncTranslations(true);
    expect(second).toBe(first);
    release();
    await Promise.all([first, second]);
    expect(manifestCalls).toBe(1);
    // Once settled, a forced call starts a new one.
    await syncTranslations(true);
    expect(manifestCalls).toBe(2);
  });

  it('asks for no table whose cached version equals the manifest’s', async () => {
    const svc = service({ ru: { version: 'r1' }, sr: { version: 's1' } });
    store('i18n.version.ru', 'r1');
    store('i18n.bundle.ru', '{}');
    await syncTranslations();
    expect(svc.tableCalls.map((c) => c.code)).toEqual(['sr']);
  });

  it('a 304 keeps the cached table', async () => {
    server.use(
      http.get(api('/mobile/translations'), () => HttpResponse.json({ success: true, data: { locales: { ru: { version: 'r9', updated_at: '' } } } })),
      http.get(api('/mobile/translations/ru'), () => new HttpResponse(null, { status: 304 })),
    );
    store('i18n.version.ru', 'r1');
    store('i18n.bundle.ru', JSON.stringify({ common: { retry: 'Кэш' } }));
    await syncTranslations();
    expect(stored('i18n.version.ru')).toBe('r1');
    expect(JSON.parse(stored('i18n.bundle.ru')!)).toEqual({ common: { retry: 'Кэш' } });
    expect(stored(MANIFEST_KEY)).not.toBeNull();
  });

  it('a corrupt cached table counts as absent: no If-None-Match, and the table comes back', async () => {
    const svc = service({ ru: { version: 'r1', table: { common: { retry: 'Свежий' } } } });
    store('i18n.version.ru', 'r1');
    store('i18n.bundle.ru', '{"common": {"ret');
    await loadCachedTables();
    await syncTranslations();
    expect(svc.tableCalls.map((c) => c.ifNoneMatch)).toEqual([null]);
    expect(i18n.getFixedT('ru')('common.retry')).toBe('Свежий');
  });

  it.each<[string, () => void]>([
    ['a failing manifest', () => service({}, { manifestStatus: 500 })],
    ['a manifest without locales', () => server.use(http.get(api('/mobile/translations'), () => HttpResponse.json({ success: true, data: {} })))],
    ['a refused manifest', () => server.use(http.get(api('/mobile/translations'), () => HttpResponse.json({ success: false })))],
    ['a network failure', () => server.use(http.get(api('/mobile/translations'), () => HttpResponse.error()))],
    [
      'a locale request failing on the network',
      () =>
        server.use(
          http.get(api('/mobile/translations'), () => HttpResponse.json({ success: true, data: { locales: { ru: { version: 'r2', updated_at: '' } } } })),
          http.get(api('/mobile/translations/ru'), () => HttpResponse.error()),
        ),
    ],
  ])('%s ends the sync silently and records nothing, so the next one tries again', async (_case, setUp) => {
    setUp();
    await expect(syncTranslations()).resolves.toBeUndefined();
    expect(stored(MANIFEST_KEY)).toBeNull();
    expect(stored(LAST_SYNC_KEY)).toBeNull();
    expect(i18n.getFixedT('ru')('common.retry')).toBe('Повторить');
  });

  it('skips empty entries and locale codes that would reach the prototype, and encodes codes in the path', async () => {
    const paths: string[] = [];
    server.use(
      http.get(api('/mobile/translations'), () =>
        new HttpResponse(
          '{"success":true,"data":{"locales":{"__proto__":{"version":"x","updated_at":""},"constructor":{"version":"x"},"xx":null,"pt BR":{"version":"p1","updated_at":""}}}}',
          { headers: { 'Content-Type': 'application/json' } },
        ),
      ),
      http.get(api('/mobile/translations/:code'), ({ request }) => {
        paths.push(new URL(request.url).pathname);
        return HttpResponse.json({ success: true, data: { translations: { common: { retry: 'Repetir' } }, version: 'p1' } });
      }),
    );
    await syncTranslations();
    expect(paths).toEqual(['/api/organizer/v1/mobile/translations/pt%20BR']);
    expect(getAvailableLocales()).toEqual(['ru', 'en', 'sr', 'pt BR']);
    expect(Object.keys(JSON.parse(stored(MANIFEST_KEY)!).locales)).toEqual(['pt BR']);
    expect(({} as Record<string, unknown>).version).toBeUndefined();
  });
});

describe('time limit', () => {
  it('gives up a request that takes longer than the limit', async () => {
    server.use(
      http.get(api('/slow'), async () => {
        await delay(2_000);
        return HttpResponse.json({});
      }),
    );
    const started = Date.now();
    await expect(getJson(api('/slow'), {}, 50)).rejects.toMatchObject({ name: 'AbortError' });
    expect(Date.now() - started).toBeLessThan(1_500);
    expect(TRANSLATION_TIMEOUT_MS).toBe(10_000);
  });
});

describe('switching language', () => {
  it('a locale only the service knows: unavailable until listed, then fetched, stored and applied', async () => {
    const svc = service({ de: { version: 'd1', table: { common: { retry: 'Wiederholen' } } } });
    expect(await switchLocale('de')).toBe(false);
    await syncTranslations();
    // The sync itself fetched the table; remove it to see the switch fetch it again.
    i18n.removeResourceBundle('de', 'translation');
    window.localStorage.removeItem('zentia.app.i18n.bundle.de');
    expect(await switchLocale('de')).toBe(true);
    expect(svc.tableCalls.map((c) => c.code)).toEqual(['de', 'de']);
    expect(i18n.language).toBe('de');
    expect(i18n.t('common.retry')).toBe('Wiederholen');
    // Keys the service's German table lacks fall back to English.
    expect(i18n.t('common.cancel')).toBe('Cancel');
    expect(stored('zentia.app.locale')).toBe('de');
  });

  it('a listed locale whose table cannot be had leaves the language unchanged', async () => {
    server.use(
      http.get(api('/mobile/translations'), () => HttpResponse.json({ success: true, data: { locales: { de: { version: 'd1', updated_at: '' } } } })),
      http.get(api('/mobile/translations/de'), () => HttpResponse.json({}, { status: 500 })),
    );
    await syncTranslations();
    expect(await switchLocale('de')).toBe(false);
    expect(i18n.language).toBe('en');
    expect(stored('zentia.app.locale')).toBeNull();
  });

  it.each([[''], ['xx']])('refuses the unavailable code "%s"', async (code) => {
    expect(await switchLocale(code)).toBe(false);
    expect(i18n.language).toBe('en');
  });

  it('a built-in locale switches without any request', async () => {
    expect(await switchLocale('sr')).toBe(true);
    expect(i18n.t('common.retry')).toBe('Pokušajte ponovo');
    // Serbian keys missing from its table show English.
    i18n.addResourceBundle('en', 'translation', { untranslatedProbe: { title: 'Only in English' } }, true, true);
    expect(i18n.t('untranslatedProbe.title')).toBe('Only in English');
  });
});

describe('overlapping switches and the cabinet language', () => {
  it('the switch asked for last decides, and the stored language is the one shown', async () => {
    server.use(
      http.get(api('/mobile/translations'), () => HttpResponse.json({ success: true, data: { locales: { de: { version: 'd1', updated_at: '' } } } })),
      http.get(api('/mobile/translations/de'), async () => {
        await delay(50);
        return HttpResponse.json({ success: true, data: { translations: { common: { retry: 'Wiederholen' } }, version: 'd1' } });
      }),
    );
    await syncTranslations();
    i18n.removeResourceBundle('de', 'translation');
    window.localStorage.removeItem('zentia.app.i18n.bundle.de');
    const slow = switchLocale('de');
    const fast = switchLocale('sr');
    expect(await Promise.all([slow, fast])).toEqual([false, true]);
    expect(i18n.language).toBe('sr');
    expect(stored('zentia.app.locale')).toBe('sr');
  });

  it('a cabinet language the service has not listed yet is applied once a sync lists it', async () => {
    service({ de: { version: 'd1', table: { common: { retry: 'Wiederholen' } } } });
    expect(await applyServerLocale('de')).toBe(false);
    expect(i18n.language).toBe('en');
    await syncTranslations(true);
    await vi.waitFor(() => expect(i18n.language).toBe('de'));
    expect(stored('zentia.app.locale')).toBe('de');
  });

  it('a waiting cabinet language gives way to a switch the user made meanwhile', async () => {
    service({ de: { version: 'd1', table: { common: { retry: 'Wiederholen' } } } });
    expect(await applyServerLocale('de')).toBe(false);
    expect(await switchLocale('ru')).toBe(true);
    await syncTranslations(true);
    await new Promise((r) => setTimeout(r, 20));
    expect(i18n.language).toBe('ru');
  });
});

describe('start-up', () => {
  it('loads cached tables, applies a stored locale that only the service has, after the sync', async () => {
    store('zentia.app.locale', 'de');
    store(MANIFEST_KEY, JSON.stringify({ fetchedAt: 1, locales: { de: { version: 'd1', updated_at: '' } } }));
    store('i18n.bundle.ru', JSON.stringify({ common: { retry: 'Из кэша' } }));
    store(LAST_SYNC_KEY, String(Date.now()));
    const svc = service({ de: { version: 'd1', table: { common: { retry: 'Wiederholen' } } } });
    await startTranslations();
    // Recently synced: no manifest request; the cached manifest made "de" available and its
    // table was fetched by the switch.
    expect(svc.manifestCalls).toBe(0);
    expect(i18n.language).toBe('de');
    expect(i18n.getFixedT('ru')('common.retry')).toBe('Из кэша');
  });

  it('a stored locale that becomes available only through the sync is applied after it', async () => {
    store('zentia.app.locale', 'de');
    service({ de: { version: 'd1', table: { common: { retry: 'Wiederholen' } } } });
    await startTranslations();
    expect(i18n.language).toBe('de');
    expect(i18n.t('common.retry')).toBe('Wiederholen');
  });
});
