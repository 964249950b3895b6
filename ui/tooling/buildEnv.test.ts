import { describe, expect, it } from 'vitest';
import { resolveBuildEnv } from './buildEnv';

describe('resolveBuildEnv', () => {
  it.each([
    ['dev defaults to the sandbox on 47810', {}, 'http://127.0.0.1:47810/api/organizer/v1'],
    ['test uses the given sandbox port', { ZENTIA_FLAVOR: 'test', ZENTIA_SANDBOX_PORT: '51234' }, 'http://127.0.0.1:51234/api/organizer/v1'],
    ['release uses the service host', { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://api.zentia.test' }, 'https://api.zentia.test/api/organizer/v1'],
    ['release strips trailing slashes of the host', { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://api.zentia.test//' }, 'https://api.zentia.test/api/organizer/v1'],
    ['release ignores a sandbox port', { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://svc.zentia.test', ZENTIA_SANDBOX_PORT: '1' }, 'https://svc.zentia.test/api/organizer/v1'],
  ])('%s', (_case, vars, apiBaseUrl) => {
    expect(resolveBuildEnv(vars).apiBaseUrl).toBe(apiBaseUrl);
  });

  it.each([
    ['release without a host', { ZENTIA_FLAVOR: 'release' }, /needs ZENTIA_SERVICE_HOST/],
    ['release on loopback', { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://127.0.0.1:8443' }, /local address/],
    ['release on localhost', { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://localhost' }, /local address/],
    ['release over plain http', { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'http://api.zentia.test' }, /https/],
    ['an unknown flavour', { ZENTIA_FLAVOR: 'prod' }, /dev, test or release/],
    ['a port that is not a number', { ZENTIA_SANDBOX_PORT: '47a' }, /port number/],
    ['a port out of range', { ZENTIA_SANDBOX_PORT: '70000' }, /port number/],
  ])('refuses %s', (_case, vars, message) => {
    expect(() => resolveBuildEnv(vars)).toThrow(message);
  });

  it('takes the version from the manifest and falls back to 1.0.0', () => {
    expect(resolveBuildEnv({}, '2.3.4').appVersion).toBe('2.3.4');
    expect(resolveBuildEnv({}).appVersion).toBe('1.0.0');
  });

  it('leaves sign-in providers off unless their settings are given', () => {
    const off = resolveBuildEnv({});
    expect([off.googleWebClientId, off.appleServicesId, off.appleRedirectUri, off.desktopAuthUrl]).toEqual([null, null, null, null]);
    expect(resolveBuildEnv({ ZENTIA_GOOGLE_WEB_CLIENT_ID: ' abc ' }).googleWebClientId).toBe('abc');
  });

  it.each<[string, Record<string, string>, { email: string; password: string } | null]>([
    ['dev with both values', { ZENTIA_DEMO_EMAIL: 'demo@zentia.test', ZENTIA_DEMO_PASSWORD: 'pw' }, { email: 'demo@zentia.test', password: 'pw' }],
    ['dev without them', {}, null],
    ['test builds never carry it', { ZENTIA_FLAVOR: 'test', ZENTIA_DEMO_EMAIL: 'demo@zentia.test', ZENTIA_DEMO_PASSWORD: 'pw' }, null],
  ])('demo sign-in: %s', (_case, vars, expected) => {
    expect(resolveBuildEnv(vars).demoSignIn).toEqual(expected);
  });

  it.each([
    ['a release build with a demo sign-in', { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://api.zentia.test', ZENTIA_DEMO_PASSWORD: 'pw' }, /never shows a demo/],
    ['a dev build with an e-mail but no password', { ZENTIA_DEMO_EMAIL: 'demo@zentia.test' }, /go together/],
  ])('refuses %s', (_case, vars, message) => {
    expect(() => resolveBuildEnv(vars)).toThrow(message);
  });

  it.each([
    ['no hash', {}],
    ['a hash that is not an integrity value', { ZENTIA_APPLE_SCRIPT_INTEGRITY: 'abc123' }],
  ])('refuses Apple in the browser without a pinned script: %s', (_case, extra) => {
    expect(() => resolveBuildEnv({ ZENTIA_APPLE_SERVICES_ID: 'svc', ...extra })).toThrow(/ZENTIA_APPLE_SCRIPT_INTEGRITY/);
  });

  it('passes the pinned hash through with the services id', () => {
    const hash = 'sha384-' + 'A'.repeat(64);
    expect(resolveBuildEnv({ ZENTIA_APPLE_SERVICES_ID: 'svc', ZENTIA_APPLE_SCRIPT_INTEGRITY: hash }).appleScriptIntegrity).toBe(hash);
  });
});

describe('place search and map link settings', () => {
  it.each<[string, Record<string, string>, string | null]>([
    ['test builds ask the sandbox gazetteer', { ZENTIA_FLAVOR: 'test', ZENTIA_SANDBOX_PORT: '18311' }, 'http://127.0.0.1:18311/api/organizer/v1/places'],
    ['dev builds ignore an outside address', { ZENTIA_PLACE_SEARCH_URL: 'https://places.example' }, 'http://127.0.0.1:47810/api/organizer/v1/places'],
    ['a release build takes the setting', { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://api.zentia.test', ZENTIA_PLACE_SEARCH_URL: 'https://places.example/v1/' }, 'https://places.example/v1'],
    ['a release build without one has no search', { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://api.zentia.test' }, null],
  ])('%s', (_case, vars, expected) => {
    expect(resolveBuildEnv(vars).placeSearchUrl).toBe(expected);
  });

  it('opens points on the default map host unless one is set', () => {
    expect(resolveBuildEnv({}).mapLinkHost).toBe('https://www.google.com');
    expect(resolveBuildEnv({ ZENTIA_MAP_LINK_HOST: 'https://maps.example/' }).mapLinkHost).toBe('https://maps.example');
  });

  it.each([
    ['a plain http place service', { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://api.zentia.test', ZENTIA_PLACE_SEARCH_URL: 'http://places.example' }, /ZENTIA_PLACE_SEARCH_URL must use https/],
    ['a map host with a path', { ZENTIA_MAP_LINK_HOST: 'https://maps.example/x' }, /bare host/],
    ['a map host that is not a URL', { ZENTIA_MAP_LINK_HOST: 'maps' }, /not a URL/],
  ])('refuses %s', (_case, vars, message) => {
    expect(() => resolveBuildEnv(vars)).toThrow(message);
  });
});
