import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../../desktop/fakeBridge';
import { oauthBody } from '../authMutations';
import { APPLE_SCRIPT_ID, loadAppleScript, readAppleAnswer, resetAppleScriptForTests, signInWithAppleInBrowser } from './appleBrowser';
import { googleRedirectUri, readGoogleRedirect } from './googleBrowser';
import { isAppleSignInEnabled, isGoogleSignInConfigured, signInWithApple, signInWithGoogle, type ProviderSettings } from './index';

const none: ProviderSettings = { googleWebClientId: null, appleServicesId: null, appleScriptIntegrity: null, appleRedirectUri: null, desktopAuthUrl: null };
const PIN = 'sha384-' + 'A'.repeat(64);

describe('which providers are on', () => {
  it.each<[string, Partial<ProviderSettings>, boolean, boolean, boolean]>([
    // case, settings, in the Host, Apple shown, Google configured
    ['this build in a browser', {}, false, false, false],
    ['this build in the Host', {}, true, false, false],
    ['a services id with a pinned script serves the browser only', { appleServicesId: 'svc', appleScriptIntegrity: PIN }, false, true, false],
    ['a services id without a pinned script serves nothing', { appleServicesId: 'svc' }, false, false, false],
    ['a services id does not serve the Host', { appleServicesId: 'svc', appleScriptIntegrity: PIN }, true, false, false],
    ['a desktop page serves the Host only', { desktopAuthUrl: 'https://a.test' }, true, true, false],
    ['a desktop page does not serve the browser', { desktopAuthUrl: 'https://a.test' }, false, false, false],
    ['a Google client id', { googleWebClientId: 'g' }, false, false, true],
  ])('%s', (_case, settings, inHost, apple, google) => {
    const bridge = inHost ? installFakeBridge() : undefined;
    try {
      expect(isAppleSignInEnabled({ ...none, ...settings })).toBe(apple);
      expect(isGoogleSignInConfigured({ ...none, ...settings })).toBe(google);
    } finally {
      bridge?.remove();
    }
  });

  it('unconfigured providers raise "unavailable" at once', async () => {
    await expect(signInWithGoogle(none)).rejects.toMatchObject({ name: 'GoogleSignInError', reason: 'unavailable', message: 'Google sign-in is not configured' });
    await expect(signInWithApple(none)).rejects.toMatchObject({ name: 'AppleSignInError', reason: 'unavailable' });
    await expect(signInWithApple({ ...none, appleServicesId: 'svc' })).rejects.toMatchObject({ reason: 'unavailable' });
  });
});

describe('provider sign-in body', () => {
  it.each<[string, Parameters<typeof oauthBody>, object]>([
    ['Apple with everything', ['apple', { idToken: 't', name: 'Ana', authorizationCode: 'c' }, 'sr', 'Europe/Belgrade'], { id_token: 't', name: 'Ana', locale: 'sr', timezone: 'Europe/Belgrade', apple_authorization_code: 'c' }],
    ['absent name, zone and code are left out', ['apple', { idToken: 't', name: null, authorizationCode: null }, 'en', undefined], { id_token: 't', locale: 'en' }],
    ['Google never sends a code', ['google', { idToken: 't', authorizationCode: 'c' }, 'ru', 'UTC'], { id_token: 't', locale: 'ru', timezone: 'UTC' }],
  ])('%s', (_case, args, expected) => {
    expect(oauthBody(...args)).toEqual(expected);
  });
});

describe('Apple in a plain browser', () => {
  type AppleWin = Window & { AppleID?: unknown };
  beforeEach(() => resetAppleScriptForTests());
  afterEach(() => {
    document.getElementById(APPLE_SCRIPT_ID)?.remove();
    delete (window as AppleWin).AppleID;
  });

  it('adds the script once; a second call waits for the same load', async () => {
    const first = loadAppleScript(PIN);
    const second = loadAppleScript(PIN);
    expect(document.querySelectorAll(`#${APPLE_SCRIPT_ID}`)).toHaveLength(1);
    const script = document.getElementById(APPLE_SCRIPT_ID) as HTMLScriptElement;
    expect(script.src).toMatch(/^https:\/\//);
    expect(script.integrity).toBe(PIN);
    script.onload!(new Event('load'));
    await expect(Promise.all([first, second])).resolves.toEqual([undefined, undefined]);
  });

  it('a failed load raises "Failed to load Apple SDK" and the next call tries again', async () => {
    const first = loadAppleScript(PIN);
    (document.getElementById(APPLE_SCRIPT_ID) as HTMLScriptElement).onerror!(new Event('error'));
    await expect(first).rejects.toMatchObject({ reason: 'failed', message: 'Failed to load Apple SDK' });
    void loadAppleScript(PIN);
    expect(document.querySelectorAll(`#${APPLE_SCRIPT_ID}`)).toHaveLength(1);
  });

  it.each<[string, unknown, unknown]>([
    ['name joined from first and last', { authorization: { id_token: 't', code: 'c' }, user: { name: { firstName: ' Ana ', lastName: 'P' } } }, { idToken: 't', name: 'Ana P', authorizationCode: 'c' }],
    ['no name', { authorization: { id_token: 't' } }, { idToken: 't', name: null, authorizationCode: null }],
  ])('reads the answer: %s', (_case, answer, expected) => {
    expect(readAppleAnswer(answer as never)).toEqual(expected);
  });

  it.each<[string, () => Promise<unknown>, unknown]>([
    ['pop-up closed by the person gives null', () => Promise.reject({ error: 'popup_closed_by_user' }), null],
    ['cancelled authorisation gives null', () => Promise.reject({ error: 'user_cancelled_authorize' }), null],
    ['an answer without identity token', () => Promise.resolve({ authorization: { code: 'c' } }), new Error('Apple did not return an identityToken')],
    ['another failure', () => Promise.reject({ error: 'invalid_request' }), new Error('invalid_request')],
  ])('%s', async (_case, signIn, expected) => {
    const init = vi.fn();
    (window as AppleWin).AppleID = { auth: { init, signIn } };
    const outcome = signInWithAppleInBrowser('svc.id', null, PIN).then(
      (v) => v,
      (e: Error) => new Error(e.message),
    );
    expect(await outcome).toEqual(expected);
    expect(init).toHaveBeenCalledWith({ clientId: 'svc.id', scope: 'name email', redirectURI: window.location.origin + window.location.pathname, usePopup: true });
  });
});

describe('Google in a plain browser', () => {
  it.each<[string, string, unknown]>([
    ['a token with its state', '#state=s1&id_token=tok&name=Ana', { idToken: 'tok', name: 'Ana' }],
    ['the person declined', '#error=access_denied&state=s1', null],
  ])('reads the return: %s', (_case, fragment, expected) => {
    expect(readGoogleRedirect(fragment, 's1')).toEqual(expected);
  });

  it.each<[string, string, string]>([
    ['another state', '#state=s2&id_token=tok', 'State mismatch in Google callback'],
    ['no token', '#state=s1', 'Google did not return an identity token'],
    ['a provider error', '#error=server_error', 'server_error'],
  ])('refuses the return: %s', (_case, fragment, message) => {
    expect(() => readGoogleRedirect(fragment, 's1')).toThrow(expect.objectContaining({ reason: 'failed', message }));
  });

  it.each<[string, string, string]>([
    ['a loopback number becomes localhost', 'http://127.0.0.1:5173/login', 'http://localhost:5173/login'],
    ['other hosts stay', 'https://app.zentia.test/login', 'https://app.zentia.test/login'],
  ])('redirect address: %s', (_case, href, expected) => {
    expect(googleRedirectUri(new URL(href) as unknown as Location)).toBe(expected);
  });
});
