import { AxiosError, type AxiosResponse } from 'axios';
import { delay, http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import * as z from 'zod/mini';
import { env } from '../env';
import { i18n } from '../i18n';
import { secureStorage } from '../storage';
import { apiClient, apiDelete, apiGet, apiPatch, apiPost, apiPut, apiSend, isUnanswered, REACHABILITY_PROBE_PATH } from './client';
import { serviceReachability } from './reachability';
import { setUnauthorizedHandler } from './unauthorized';
import { ApiResponseError } from './envelope';
import { MalformedAnswerError, parseData } from './parse';

const api = (path: string) => `${env.apiBaseUrl}${path}`;
const server = setupServer();

beforeAll(() => server.listen({ onUnhandledRequest: 'error' }));
afterEach(async () => {
  server.resetHandlers();
  setUnauthorizedHandler(null);
  await i18n.changeLanguage('en');
});
afterAll(() => server.close());

/** A service whose valid token is `valid`; /auth/refresh hands out `valid` for `expired`. */
function tokenService(opts: { refresh?: () => Response | Promise<Response> } = {}) {
  const seen: Array<{ path: string; auth: string | null }> = [];
  let refreshCalls = 0;
  server.use(
    http.post(api('/auth/refresh'), async ({ request }) => {
      refreshCalls += 1;
      if (opts.refresh) return opts.refresh();
      expect(request.headers.get('Authorization')).toBe('Bearer expired');
      expect(await request.json()).toEqual({});
      await new Promise((r) => setTimeout(r, 20));
      return HttpResponse.json({ success: true, data: { access_token: 'valid', expires_in: 3600 } });
    }),
    http.all(api('/things/:n'), ({ request, params }) => {
      const auth = request.headers.get('Authorization');
      seen.push({ path: String(params.n), auth });
      if (auth !== 'Bearer valid') return HttpResponse.json({ message: 'Unauthenticated.' }, { status: 401 });
      return HttpResponse.json({ success: true, data: { n: params.n } });
    }),
  );
  return { seen, refreshCalls: () => refreshCalls };
}

describe('request headers', () => {
  function echoHeaders() {
    server.use(http.get(api('/echo'), ({ request }) => HttpResponse.json(Object.fromEntries(request.headers))));
  }

  it.each<[string, { token?: string; lang?: string; own?: Record<string, string> }, Record<string, string | undefined>]>([
    ['identity headers without a token', {}, { 'x-client-platform': 'web', 'x-client-version': '1.0.0', 'x-language': 'en', authorization: undefined }],
    ['the stored token as bearer', { token: 'abc' }, { authorization: 'Bearer abc' }],
    ['the UI language', { lang: 'sr' }, { 'x-language': 'sr' }],
    ["a caller's own Authorization is kept", { token: 'abc', own: { Authorization: 'Bearer other' } }, { authorization: 'Bearer other' }],
    ['JSON accept and content type', {}, { accept: 'application/json' }],
  ])('%s', async (_case, setup, expected) => {
    echoHeaders();
    if (setup.token) await secureStorage.setAccessToken(setup.token, Date.now() + 1000);
    if (setup.lang) await i18n.changeLanguage(setup.lang);
    const headers = (await apiGet('/echo', setup.own ? { headers: setup.own } : undefined)) as Record<string, string>;
    for (const [name, value] of Object.entries(expected)) expect(headers[name]).toBe(value);
  });

  it('sends JSON bodies with every verb helper and unwraps each answer', async () => {
    server.use(
      http.all(api('/verbs'), async ({ request }) =>
        HttpResponse.json({
          success: true,
          data: { method: request.method, body: request.method === 'GET' || request.method === 'DELETE' ? null : await request.json() },
        }),
      ),
    );
    expect(await apiGet('/verbs')).toEqual({ method: 'GET', body: null });
    expect(await apiPost('/verbs', { a: 1 })).toEqual({ method: 'POST', body: { a: 1 } });
    expect(await apiPut('/verbs', { b: 2 })).toEqual({ method: 'PUT', body: { b: 2 } });
    expect(await apiPatch('/verbs', { c: 3 })).toEqual({ method: 'PATCH', body: { c: 3 } });
    expect(await apiDelete('/verbs')).toEqual({ method: 'DELETE', body: null });
  });
});

describe('failures', () => {
  it('a refusal inside a 2xx answer becomes ApiResponseError', async () => {
    server.use(http.post(api('/x'), () => HttpResponse.json({ success: false, message: 'Nope', errors: { a: ['bad'] } })));
    await expect(apiPost('/x', {})).rejects.toMatchObject({ name: 'ApiResponseError', message: 'Nope', errors: { a: ['bad'] } });
  });

  it('a JSON null answer is an empty response', async () => {
    server.use(http.get(api('/x'), () => HttpResponse.json(null)));
    await expect(apiGet('/x')).rejects.toEqual(new ApiResponseError('Empty response from server'));
  });

  it('a 4xx answer reaches the caller as the transport error with its status and body', async () => {
    server.use(http.post(api('/x'), () => HttpResponse.json({ success: false, message: 'Invalid' }, { status: 422 })));
    await expect(apiPost('/x', {})).rejects.toMatchObject({
      message: 'Request failed with status code 422',
      response: { status: 422, data: { success: false, message: 'Invalid' } },
    });
  });
});

describe('raw answers (apiSend)', () => {
  const refusal = { success: false, result: 'not_found', message: 'No such ticket' };
  it.each<[string, number, readonly number[], 'answer' | 'transport error']>([
    ['a 2xx is an answer', 200, [], 'answer'],
    ['a status listed as carrying a result is an answer', 404, [404, 422], 'answer'],
    ['a status not listed is the transport error', 404, [422], 'transport error'],
    ['without a list every non-2xx is the transport error', 422, [], 'transport error'],
  ])('%s', async (_case, status, resultStatuses, outcome) => {
    server.use(http.post(api('/x'), () => HttpResponse.json(refusal, { status })));
    const answer = apiSend('post', '/x', { body: { a: 1 }, resultStatuses });
    if (outcome === 'answer') await expect(answer).resolves.toEqual({ status, body: refusal });
    else await expect(answer).rejects.toMatchObject({ message: `Request failed with status code ${status}` });
  });

  it('a 401 still refreshes the token and repeats the request', async () => {
    await secureStorage.setAccessToken('expired', 1);
    const svc = tokenService();
    expect(await apiSend('get', '/things/7', { resultStatuses: [404] })).toEqual({ status: 200, body: { success: true, data: { n: '7' } } });
    expect(svc.refreshCalls()).toBe(1);
  });
});

describe('service reachability', () => {
  it.each<[string, () => Response | Promise<Response>, boolean]>([
    ['a 2xx answer', () => HttpResponse.json({ success: true, data: 1 }), true],
    ['a 500 answer', () => HttpResponse.json({ message: 'boom' }, { status: 500 }), true],
    ['a 404 answer', () => new HttpResponse('<html>', { status: 404, headers: { 'Content-Type': 'text/html' } }), true],
    ['a refused connection', () => HttpResponse.error(), false],
  ])('after %s the service counts as reachable: %s', async (_case, answer, reachable) => {
    serviceReachability.reportNoAnswer();
    if (reachable) serviceReachability.reset();
    else serviceReachability.reportAnswer();
    server.use(http.get(api('/x'), answer));
    await apiGet('/x').catch(() => {});
    expect(serviceReachability.isReachable()).toBe(reachable);
  });

  it.each<[string, unknown, boolean]>([
    ['a time-out', new AxiosError('timeout of 15000ms exceeded', AxiosError.ECONNABORTED), true],
    ['a refused or unresolved connection', new AxiosError('Network Error', AxiosError.ERR_NETWORK), true],
    ['a request the caller cancelled', new AxiosError('canceled', AxiosError.ERR_CANCELED), false],
    ['an answer with a failing status', new AxiosError('failed', AxiosError.ERR_BAD_RESPONSE, undefined, undefined, { status: 502 } as AxiosResponse), false],
    ['an error that is not the transport', new Error('parse'), false],
  ])('%s counts as no answer: %s', (_case, error, unanswered) => {
    expect(isUnanswered(error)).toBe(unanswered);
  });

  it('a request the caller cancelled leaves the state as it was', async () => {
    server.use(
      http.get(api('/slow'), async () => {
        await delay('infinite');
        return HttpResponse.json({ success: true, data: 1 });
      }),
    );
    const cancelled = new AbortController();
    const request = apiGet('/slow', { signal: cancelled.signal });
    cancelled.abort();
    await expect(request).rejects.toMatchObject({ code: 'ERR_CANCELED' });
    expect(serviceReachability.isReachable()).toBe(true);
  });

  it('while unreachable the public probe brings the state back once the service answers', async () => {
    let up = false;
    let probes = 0;
    server.use(
      http.get(api('/x'), () => HttpResponse.error()),
      http.get(api(REACHABILITY_PROBE_PATH), ({ request }) => {
        probes += 1;
        // Cheap and public: no session is sent along.
        expect(request.headers.get('Authorization')).toBeNull();
        return up ? HttpResponse.json({ success: true, data: { locales: {} } }) : HttpResponse.error();
      }),
    );
    await secureStorage.setAccessToken('abc', Date.now() + 60_000);
    await expect(apiGet('/x')).rejects.toThrow();
    expect(serviceReachability.isReachable()).toBe(false);
    await vi.waitFor(() => expect(probes).toBe(1), { timeout: 2500 });
    expect(serviceReachability.isReachable()).toBe(false);
    up = true;
    await vi.waitFor(() => expect(serviceReachability.isReachable()).toBe(true), { timeout: 3500 });
    expect(probes).toBe(2);
    expect(apiClient.defaults.timeout).toBe(15_000);
  });
});

describe('parseData', () => {
  const schema = z.object({ n: z.number() });
  it.each<[string, unknown, { n: number } | RegExp]>([
    ['reads data without consulting success', { success: false, data: { n: 1 } }, { n: 1 }],
    ['a wrong shape names what was asked for', { data: { n: 'one' } }, /^Malformed thing in the service's answer/],
    ['a body without data is malformed', { success: true }, /^Malformed thing/],
  ])('%s', (_case, body, expected) => {
    if (expected instanceof RegExp) {
      const read = () => parseData(schema, body, 'thing');
      expect(read).toThrow(MalformedAnswerError);
      expect(read).toThrow(expected);
    } else {
      expect(parseData(schema, body, 'thing')).toEqual(expected);
    }
  });
});

describe('token refresh', () => {
  it('three requests failing with 401 together share one refresh and each repeats once', async () => {
    await secureStorage.setAccessToken('expired', 1);
    const svc = tokenService();
    const handler = vi.fn();
    setUnauthorizedHandler(handler);
    const results = await Promise.all([apiGet('/things/1'), apiGet('/things/2'), apiGet('/things/3')]);
    expect(results).toEqual([{ n: '1' }, { n: '2' }, { n: '3' }]);
    expect(svc.refreshCalls()).toBe(1);
    for (const n of ['1', '2', '3']) {
      expect(svc.seen.filter((s) => s.path === n).map((s) => s.auth)).toEqual(['Bearer expired', 'Bearer valid']);
    }
    expect(handler).not.toHaveBeenCalled();
    expect(await secureStorage.getAccessToken()).toBe('valid');
    const expiresAt = (await secureStorage.getExpiresAt())!;
    expect(Math.abs(expiresAt - (Date.now() + 3_600_000))).toBeLessThan(5_000);
  });

  it('a later 401 starts a fresh refresh once the first one settled', async () => {
    await secureStorage.setAccessToken('expired', 1);
    const svc = tokenService();
    await apiGet('/things/1');
    await secureStorage.setAccessToken('expired', 1);
    await apiGet('/things/2');
    expect(svc.refreshCalls()).toBe(2);
  });

  it('a 401 on the repeated request fails without signing out', async () => {
    await secureStorage.setAccessToken('expired', 1);
    let refreshCalls = 0;
    server.use(
      http.post(api('/auth/refresh'), () => {
        refreshCalls += 1;
        return HttpResponse.json({ success: true, data: { access_token: 'also-refused', expires_in: 60 } });
      }),
      http.get(api('/things/1'), () => HttpResponse.json({}, { status: 401 })),
    );
    const handler = vi.fn();
    setUnauthorizedHandler(handler);
    await expect(apiGet('/things/1')).rejects.toMatchObject({ response: { status: 401 } });
    expect(refreshCalls).toBe(1);
    expect(handler).not.toHaveBeenCalled();
  });

  it('with no stored token the handler runs and no refresh is sent', async () => {
    const svc = tokenService();
    const handler = vi.fn();
    setUnauthorizedHandler(handler);
    await expect(apiGet('/things/1')).rejects.toMatchObject({ response: { status: 401 } });
    expect(svc.refreshCalls()).toBe(0);
    expect(handler).toHaveBeenCalledTimes(1);
  });

  it.each<[string, () => Response]>([
    ['a refusal', () => HttpResponse.json({ success: false, message: 'expired' })],
    ['a non-2xx answer', () => HttpResponse.json({ message: 'no' }, { status: 401 })],
    ['an answer without a token', () => HttpResponse.json({ success: true, data: { expires_in: 60 } })],
    ['an empty token', () => HttpResponse.json({ success: true, data: { access_token: '', expires_in: 60 } })],
    ['a body that is not JSON', () => new HttpResponse('<html>', { headers: { 'Content-Type': 'text/html' } })],
    ['a network failure', () => HttpResponse.error()],
  ])('a failed refresh (%s) signs out and fails with the request’s own error', async (_case, refresh) => {
    await secureStorage.setAccessToken('expired', 1);
    const svc = tokenService({ refresh });
    const order: string[] = [];
    setUnauthorizedHandler(async () => {
      await new Promise((r) => setTimeout(r, 10));
      order.push('handler');
    });
    await expect(apiGet('/things/1').finally(() => order.push('rejected'))).rejects.toMatchObject({
      response: { status: 401, data: { message: 'Unauthenticated.' } },
    });
    expect(svc.refreshCalls()).toBe(1);
    expect(order).toEqual(['handler', 'rejected']);
    expect(await secureStorage.getAccessToken()).toBe('expired');
  });

  it.each(['/auth/login', '/auth/refresh'])('a 401 on %s runs the handler and never refreshes', async (path) => {
    await secureStorage.setAccessToken('expired', 1);
    let refreshCalls = 0;
    server.use(
      http.post(api(path), () => {
        refreshCalls += 1;
        return HttpResponse.json({ message: 'Wrong password' }, { status: 401 });
      }),
    );
    const handler = vi.fn();
    setUnauthorizedHandler(handler);
    await expect(apiPost(path, { email: 'a@b.cd', password: 'x' })).rejects.toMatchObject({
      message: 'Request failed with status code 401',
    });
    expect(refreshCalls).toBe(1);
    expect(handler).toHaveBeenCalledTimes(1);
  });

  it.each<[string, () => Promise<void>, string | null]>([
    ['the user signed out', () => secureStorage.clear(), null],
    ['another account signed in', () => secureStorage.setAccessToken('other-account', Date.now() + 60_000), 'other-account'],
  ])('a refresh that ends after %s is dropped: nothing stored, repeated or signed out', async (_case, meanwhile, storedAfter) => {
    await secureStorage.setAccessToken('expired', 1);
    let release!: () => void;
    const gate = new Promise<void>((r) => (release = r));
    const svc = tokenService({
      refresh: async () => {
        await gate;
        return HttpResponse.json({ success: true, data: { access_token: 'valid', expires_in: 60 } });
      },
    });
    const handler = vi.fn();
    setUnauthorizedHandler(handler);
    const request = apiGet('/things/1');
    await vi.waitFor(() => expect(svc.refreshCalls()).toBe(1));
    await meanwhile();
    release();
    await expect(request).rejects.toMatchObject({ response: { status: 401 } });
    expect(await secureStorage.getAccessToken()).toBe(storedAfter);
    expect(svc.seen.filter((s) => s.path === '1')).toHaveLength(1);
    expect(handler).not.toHaveBeenCalled();
  });

  it.each<[string, () => Response]>([
    ['a refusal', () => HttpResponse.json({ success: false, message: 'expired' })],
    ['a 401', () => HttpResponse.json({ message: 'no' }, { status: 401 })],
    ['a network failure', () => HttpResponse.error()],
  ])('%s of a refresh whose session already ended does not sign out the next one', async (_case, reply) => {
    await secureStorage.setAccessToken('expired', 1);
    let release!: () => void;
    const gate = new Promise<void>((r) => (release = r));
    const svc = tokenService({
      refresh: async () => {
        await gate;
        return reply();
      },
    });
    const handler = vi.fn();
    setUnauthorizedHandler(handler);
    const request = apiGet('/things/1');
    await vi.waitFor(() => expect(svc.refreshCalls()).toBe(1));
    await secureStorage.setAccessToken('other-account', Date.now() + 60_000);
    release();
    await expect(request).rejects.toMatchObject({ response: { status: 401 } });
    expect(handler).not.toHaveBeenCalled();
    expect(await secureStorage.getAccessToken()).toBe('other-account');
  });

  it('a 401 answered after the refresh ended repeats with the new token instead of refreshing again', async () => {
    await secureStorage.setAccessToken('expired', 1);
    let releaseSlow!: () => void;
    const slowAnswer = new Promise<void>((r) => (releaseSlow = r));
    const svc = tokenService();
    server.use(
      http.get(api('/things/slow'), async ({ request }) => {
        const auth = request.headers.get('Authorization');
        svc.seen.push({ path: 'slow', auth });
        if (auth !== 'Bearer valid') {
          await slowAnswer;
          return HttpResponse.json({ message: 'Unauthenticated.' }, { status: 401 });
        }
        return HttpResponse.json({ success: true, data: { n: 'slow' } });
      }),
    );
    const slow = apiGet('/things/slow');
    await vi.waitFor(() => expect(svc.seen.filter((s) => s.path === 'slow')).toHaveLength(1));
    await expect(apiGet('/things/1')).resolves.toEqual({ n: '1' });
    expect(svc.refreshCalls()).toBe(1);
    releaseSlow();
    await expect(slow).resolves.toEqual({ n: 'slow' });
    expect(svc.refreshCalls()).toBe(1);
    expect(svc.seen.filter((s) => s.path === 'slow').map((s) => s.auth)).toEqual(['Bearer expired', 'Bearer valid']);
  });

  it('a request that joins a refresh already running does not start another', async () => {
    await secureStorage.setAccessToken('expired', 1);
    let release!: () => void;
    const gate = new Promise<void>((r) => (release = r));
    const svc = tokenService({
      refresh: async () => {
        await gate;
        return HttpResponse.json({ success: true, data: { access_token: 'valid', expires_in: 60 } });
      },
    });
    const first = apiGet('/things/1');
    await vi.waitFor(() => expect(svc.refreshCalls()).toBe(1));
    const second = apiGet('/things/2');
    await vi.waitFor(() => expect(svc.seen.filter((s) => s.path === '2')).toHaveLength(1));
    release();
    await expect(Promise.all([first, second])).resolves.toEqual([{ n: '1' }, { n: '2' }]);
    expect(svc.refreshCalls()).toBe(1);
  });
});
