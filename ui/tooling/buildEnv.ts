/**
 * Resolves the values the UI is built with from the build's process environment.
 * Runs in Node (Vite config, tests), never in the page.
 */

export type Flavor = 'dev' | 'test' | 'release';

export interface BuildEnv {
  flavor: Flavor;
  apiBaseUrl: string;
  appVersion: string;
  googleWebClientId: string | null;
  appleServicesId: string | null;
  /** Subresource-integrity hash of Apple's sign-in script: the browser flow runs no unpinned code. */
  appleScriptIntegrity: string | null;
  appleRedirectUri: string | null;
  desktopAuthUrl: string | null;
  /** The sandbox's demo sign-in, shown under the sign-in form of dev builds only. */
  demoSignIn: { email: string; password: string } | null;
  /**
   * Base address of the place-search service the venue screen asks (`/search`, `/in-view`).
   * Dev and test builds use the sandbox's gazetteer; a release build without one offers manual entry only.
   */
  placeSearchUrl: string | null;
  /** Host of the outside map service the venue screen opens a point in, through the system browser. */
  mapLinkHost: string;
}

export const API_PATH = '/api/organizer/v1';
export const DEFAULT_SANDBOX_PORT = 47810;
const DEFAULT_VERSION = '1.0.0';
export const PLACES_PATH = '/places';
export const DEFAULT_MAP_LINK_HOST = 'https://www.google.com';

type Vars = Record<string, string | undefined>;

function optional(vars: Vars, name: string): string | null {
  const v = vars[name]?.trim();
  return v ? v : null;
}

function isLoopbackHost(host: string): boolean {
  const h = host.replace(/^\[|\]$/g, '').toLowerCase();
  return h === 'localhost' || h.endsWith('.localhost') || h === '::1' || /^127\./.test(h) || h === '0.0.0.0';
}

function sandboxBase(vars: Vars): string {
  const raw = vars.ZENTIA_SANDBOX_PORT?.trim() || String(DEFAULT_SANDBOX_PORT);
  const port = Number(raw);
  if (!/^\d+$/.test(raw) || port < 1 || port > 65535) {
    throw new Error(`ZENTIA_SANDBOX_PORT must be a TCP port number, got "${raw}"`);
  }
  return `http://127.0.0.1:${port}`;
}

function releaseBase(vars: Vars): string {
  const raw = optional(vars, 'ZENTIA_SERVICE_HOST');
  if (!raw) throw new Error('a release build needs ZENTIA_SERVICE_HOST (the service host, https://...)');
  let url: URL;
  try {
    url = new URL(raw);
  } catch {
    throw new Error(`ZENTIA_SERVICE_HOST is not a URL: "${raw}"`);
  }
  if (url.protocol !== 'https:') throw new Error(`ZENTIA_SERVICE_HOST must use https, got "${raw}"`);
  if (isLoopbackHost(url.hostname)) {
    throw new Error(`a release build must not point at a local address, got "${raw}"`);
  }
  if (url.search || url.hash || url.username || url.password) {
    throw new Error(`ZENTIA_SERVICE_HOST must be a bare host address, got "${raw}"`);
  }
  return url.origin + url.pathname;
}

const SRI = /^sha(256|384|512)-[A-Za-z0-9+/]+={0,2}$/;

function appleScriptIntegrity(vars: Vars): string | null {
  const servicesId = optional(vars, 'ZENTIA_APPLE_SERVICES_ID');
  const integrity = optional(vars, 'ZENTIA_APPLE_SCRIPT_INTEGRITY');
  if (servicesId && (!integrity || !SRI.test(integrity))) {
    throw new Error(
      'ZENTIA_APPLE_SERVICES_ID needs ZENTIA_APPLE_SCRIPT_INTEGRITY, the "sha384-..." integrity hash of the exact Apple sign-in script the browser may run',
    );
  }
  return servicesId ? integrity : null;
}

function demoSignIn(vars: Vars, flavor: Flavor): BuildEnv['demoSignIn'] {
  const email = optional(vars, 'ZENTIA_DEMO_EMAIL');
  const password = optional(vars, 'ZENTIA_DEMO_PASSWORD');
  if (flavor === 'release' && (email || password)) {
    throw new Error('a release build never shows a demo sign-in: unset ZENTIA_DEMO_EMAIL and ZENTIA_DEMO_PASSWORD');
  }
  if (flavor !== 'dev') return null;
  if (Boolean(email) !== Boolean(password)) throw new Error('ZENTIA_DEMO_EMAIL and ZENTIA_DEMO_PASSWORD go together');
  return email && password ? { email, password } : null;
}

function httpsAddress(vars: Vars, name: string, bare: boolean): string | null {
  const raw = optional(vars, name);
  if (!raw) return null;
  let url: URL;
  try {
    url = new URL(raw);
  } catch {
    throw new Error(`${name} is not a URL: "${raw}"`);
  }
  if (url.protocol !== 'https:') throw new Error(`${name} must use https, got "${raw}"`);
  if (url.search || url.hash || url.username || url.password || (bare && url.pathname !== '/')) {
    throw new Error(`${name} must be a ${bare ? 'bare host' : 'plain'} address, got "${raw}"`);
  }
  return (url.origin + (bare ? '' : url.pathname)).replace(/\/+$/, '');
}

// Dev and test builds never reach a remote place service: nothing in them may leave the machine.
function placeSearchUrl(vars: Vars, flavor: Flavor, host: string): string | null {
  if (flavor !== 'release') return apiBaseFor(host) + PLACES_PATH;
  return httpsAddress(vars, 'ZENTIA_PLACE_SEARCH_URL', false);
}

/** Joins the host with the API path and strips trailing "/" characters. */
export function apiBaseFor(host: string): string {
  return (host.replace(/\/+$/, '') + API_PATH).replace(/\/+$/, '');
}

export function resolveBuildEnv(vars: Vars, packageVersion?: string): BuildEnv {
  const flavorRaw = vars.ZENTIA_FLAVOR?.trim() || 'dev';
  if (flavorRaw !== 'dev' && flavorRaw !== 'test' && flavorRaw !== 'release') {
    throw new Error(`ZENTIA_FLAVOR must be dev, test or release, got "${flavorRaw}"`);
  }
  const flavor: Flavor = flavorRaw;
  const host = flavor === 'release' ? releaseBase(vars) : sandboxBase(vars);
  return {
    flavor,
    apiBaseUrl: apiBaseFor(host),
    appVersion: packageVersion?.trim() || DEFAULT_VERSION,
    googleWebClientId: optional(vars, 'ZENTIA_GOOGLE_WEB_CLIENT_ID'),
    appleServicesId: optional(vars, 'ZENTIA_APPLE_SERVICES_ID'),
    appleScriptIntegrity: appleScriptIntegrity(vars),
    appleRedirectUri: optional(vars, 'ZENTIA_APPLE_REDIRECT_URI'),
    desktopAuthUrl: optional(vars, 'ZENTIA_DESKTOP_AUTH_URL'),
    demoSignIn: demoSignIn(vars, flavor),
    placeSearchUrl: placeSearchUrl(vars, flavor, host),
    mapLinkHost: httpsAddress(vars, 'ZENTIA_MAP_LINK_HOST', true) ?? DEFAULT_MAP_LINK_HOST,
  };
}
