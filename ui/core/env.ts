/** The build environment record, fixed when the UI is built (see tooling/buildEnv.ts). */

interface BuiltEnv {
  apiBaseUrl: string;
  appVersion: string;
  googleWebClientId: string | null;
  appleServicesId: string | null;
  appleScriptIntegrity: string | null;
  appleRedirectUri: string | null;
  desktopAuthUrl: string | null;
  demoSignIn: { email: string; password: string } | null;
  placeSearchUrl: string | null;
  mapLinkHost: string;
}

declare const __ZENTIA_ENV__: BuiltEnv;

export interface Env extends BuiltEnv {
  platform: 'web';
}

export const env: Env = Object.freeze({
  apiBaseUrl: __ZENTIA_ENV__.apiBaseUrl.replace(/\/+$/, ''),
  appVersion: __ZENTIA_ENV__.appVersion || '1.0.0',
  platform: 'web',
  googleWebClientId: __ZENTIA_ENV__.googleWebClientId,
  appleServicesId: __ZENTIA_ENV__.appleServicesId,
  appleScriptIntegrity: __ZENTIA_ENV__.appleScriptIntegrity,
  appleRedirectUri: __ZENTIA_ENV__.appleRedirectUri,
  desktopAuthUrl: __ZENTIA_ENV__.desktopAuthUrl,
  demoSignIn: __ZENTIA_ENV__.demoSignIn ?? null,
  placeSearchUrl: __ZENTIA_ENV__.placeSearchUrl?.replace(/\/+$/, '') ?? null,
  mapLinkHost: (__ZENTIA_ENV__.mapLinkHost || 'https://www.google.com').replace(/\/+$/, ''),
});
