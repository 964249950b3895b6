import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { resolveBuildEnv } from './buildEnv';
import { contentSecurityPolicy, contentSecurityPolicyMeta, withoutRuntimeStyles } from './contentSecurityPolicy';

const directives = (policy: string) =>
  Object.fromEntries(policy.split('; ').map((d) => [d.split(' ')[0], d.split(' ').slice(1)] as const));

describe('the page content security policy', () => {
  it('lets scripts and styles come only from the app, and connections reach the API of the build', () => {
    const p = directives(contentSecurityPolicy(resolveBuildEnv({ ZENTIA_FLAVOR: 'test', ZENTIA_SANDBOX_PORT: '18411' })));
    expect(p['script-src']).toEqual(["'self'"]);
    expect(p['style-src']).toEqual(["'self'"]);
    expect(p['connect-src']).toEqual(["'self'", 'http://127.0.0.1:18411']);
    expect(p['img-src']).toEqual(["'self'", 'http://127.0.0.1:18411', 'blob:', 'data:']);
    // Cover films play from the service's own address.
    expect(p['media-src']).toEqual(["'self'", 'http://127.0.0.1:18411', 'blob:']);
    expect(p['worker-src']).toEqual(['blob:']);
    expect([p['object-src'], p['base-uri'], p['frame-src']]).toEqual([["'none'"], ["'none'"], ["'none'"]]);
  });

  it.each([
    ['a release build names its service host', { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://api.zentia.example' }, 'connect-src', 'https://api.zentia.example'],
    [
      'Apple sign-in adds only the pinned script origin',
      { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://api.zentia.example', ZENTIA_APPLE_SERVICES_ID: 'app.zentia.web', ZENTIA_APPLE_SCRIPT_INTEGRITY: 'sha384-abc=' },
      'script-src',
      'https://appleid.cdn-apple.com',
    ],
    [
      'an outside place service is reachable',
      { ZENTIA_FLAVOR: 'release', ZENTIA_SERVICE_HOST: 'https://api.zentia.example', ZENTIA_PLACE_SEARCH_URL: 'https://places.example/api' },
      'connect-src',
      'https://places.example',
    ],
    ['Google sign-in adds its discovery origin', { ZENTIA_FLAVOR: 'test', ZENTIA_GOOGLE_WEB_CLIENT_ID: 'id.apps' }, 'connect-src', 'https://accounts.google.com'],
  ])('%s', (_case, vars, directive, source) => {
    expect(directives(contentSecurityPolicy(resolveBuildEnv(vars)))[directive]).toContain(source);
  });

  it('never allows inline or evaluated code, whatever the build', () => {
    const policy = contentSecurityPolicy(resolveBuildEnv({ ZENTIA_FLAVOR: 'test', ZENTIA_GOOGLE_WEB_CLIENT_ID: 'x' }));
    expect(policy).not.toMatch(/unsafe-inline|unsafe-eval|\*/);
  });

  it('goes into the page as one meta element', () => {
    expect(contentSecurityPolicyMeta("default-src 'self'")).toBe(`<meta http-equiv="Content-Security-Policy" content="default-src 'self'" />`);
  });
});

describe('styles that libraries inject at run time', () => {
  const sonner = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'node_modules', 'sonner', 'dist', 'index.mjs');

  it('takes the toast library’s <style> injection out and leaves the rest of its code', () => {
    const code = fs.readFileSync(sonner, 'utf8');
    const built = withoutRuntimeStyles(sonner, code)!;
    expect(built.match(/__insertCSS\(/g)).toHaveLength(1); // the unused definition only
    expect(built.length).toBe(code.length - '__insertCSS('.length + 'void ('.length);
  });

  it('stops the build when a library version injects differently', () => {
    expect(() => withoutRuntimeStyles(sonner, 'export const toast = 1;')).toThrow(/check how this version adds its styles/);
  });

  it('leaves every other module alone', () => {
    expect(withoutRuntimeStyles('/app/node_modules/react/index.js', '__insertCSS("x")')).toBeNull();
  });
});
