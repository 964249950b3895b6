/**
 * The app page's content security policy, written into index.html as a <meta> element when the
 * UI is built: the Host's scheme handler cannot send response headers, so the page carries it.
 * Runs in Node (Vite config, tests), never in the page.
 */
import type { BuildEnv } from './buildEnv';

/** Apple's sign-in script (pinned by its integrity hash) and Google's discovery document. */
const APPLE_SCRIPT_ORIGIN = 'https://appleid.cdn-apple.com';
const GOOGLE_ACCOUNTS_ORIGIN = 'https://accounts.google.com';

export function contentSecurityPolicy(env: Pick<BuildEnv, 'apiBaseUrl' | 'appleServicesId' | 'googleWebClientId'> & Partial<Pick<BuildEnv, 'placeSearchUrl'>>): string {
  const api = new URL(env.apiBaseUrl).origin;
  const scripts = ["'self'", ...(env.appleServicesId ? [APPLE_SCRIPT_ORIGIN] : [])];
  const places = env.placeSearchUrl ? new URL(env.placeSearchUrl).origin : null;
  const connections = ["'self'", api, ...(places && places !== api ? [places] : []), ...(env.googleWebClientId ? [GOOGLE_ACCOUNTS_ORIGIN] : [])];
  const directives: Array<[string, string[]]> = [
    ['default-src', ["'self'"]],
    ['script-src', scripts],
    // No 'unsafe-inline': libraries that inject <style> elements get their CSS from a file instead.
    // Style attributes that React sets go through the CSSOM and are not affected.
    ['style-src', ["'self'"]],
    ['img-src', ["'self'", api, 'blob:', 'data:']],
    ['media-src', ["'self'", api, 'blob:']],
    ['font-src', ["'self'", 'data:']],
    ['connect-src', connections],
    // The manifest download runs in a worker whose code is inlined in the bundle and started from a blob.
    ['worker-src', ['blob:']],
    ['frame-src', ["'none'"]],
    ['object-src', ["'none'"]],
    ['base-uri', ["'none'"]],
    ['form-action', ["'self'"]],
  ];
  return directives.map(([name, sources]) => `${name} ${sources.join(' ')}`).join('; ');
}

/** The element as it goes into the page's head, before anything that loads. */
export function contentSecurityPolicyMeta(policy: string): string {
  return `<meta http-equiv="Content-Security-Policy" content="${policy.replace(/"/g, '&quot;')}" />`;
}

/**
 * Libraries that add their CSS as a <style> element when they load, and the call that does it.
 * The page's policy refuses such elements (each refusal is logged as a violation), and the
 * same CSS comes from the library's stylesheet, imported where the library is used.
 */
export const RUNTIME_STYLE_INJECTIONS: ReadonlyArray<{ module: RegExp; call: string }> = [
  { module: /[\\/]node_modules[\\/]sonner[\\/]dist[\\/]index\.m?js$/, call: '__insertCSS(' },
];

/** The module's code without its style injection; the code as it is for other modules. */
export function withoutRuntimeStyles(id: string, code: string): string | null {
  const rule = RUNTIME_STYLE_INJECTIONS.find((r) => r.module.test(id));
  if (!rule) return null;
  const at = code.lastIndexOf(rule.call);
  // A new library version that injects differently must be looked at, not silently let through.
  if (at < 0) throw new Error(`${id}: no ${rule.call}...) call to take out; check how this version adds its styles`);
  return `${code.slice(0, at)}void (${code.slice(at + rule.call.length)}`;
}
