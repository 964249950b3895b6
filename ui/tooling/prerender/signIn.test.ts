import { describe, expect, it } from 'vitest';
import en from '../../locales/en.json';
import ru from '../../locales/ru.json';
import sr from '../../locales/sr.json';
import { contentSecurityPolicy, contentSecurityPolicyMeta } from '../contentSecurityPolicy';
import { PRERENDERED_LANGUAGES, renderSignIn } from './signIn';
import { extractStyles, inertSignInMarkup, signInDocument, signInStylesName } from './signInDocument';

const CSP = contentSecurityPolicyMeta(contentSecurityPolicy({ apiBaseUrl: 'http://127.0.0.1:47810/api', appleServicesId: '', googleWebClientId: '' }));
// The built index.html, as far as the documents depend on it.
const INDEX = `<!doctype html>
<html lang="en">
  <head>
    ${CSP}
    <script type="module" crossorigin src="/assets/index-abc.js"></script>
    <link rel="stylesheet" crossorigin href="/assets/style-abc.css">
  </head>
  <body>
    <div id="root"></div>
  </body>
</html>`;

const TITLES = { en: en.auth.login.title, ru: ru.auth.login.title, sr: sr.auth.login.title };

describe('the prerendered sign-in documents', () => {
  it.each(PRERENDERED_LANGUAGES)('%s: the live screen in that language, under the page policy', async (language) => {
    const { html, css } = signInDocument(INDEX, language, await renderSignIn(language));
    const page = new DOMParser().parseFromString(html, 'text/html');

    expect(page.documentElement.lang).toBe(language);
    const heading = page.querySelector('#root[data-prerendered="sign-in"] h1[elementtiming="sign-in"]');
    expect(heading?.textContent).toBe(TITLES[language]);
    expect(page.querySelector('input[name="email"]')).not.toBeNull();
    expect(page.querySelector('input[name="password"]')).not.toBeNull();
    // Nothing can submit before the script has taken over.
    expect(page.querySelector('form [type="submit"]')).toBeNull();
    // The policy stays whole: the same meta first in the head, every script from a file, no style attributes.
    expect(html).toContain(CSP);
    expect(Array.from(page.scripts).every((s) => s.src !== '' && s.textContent === '')).toBe(true);
    expect(page.querySelectorAll('[style]')).toHaveLength(0);
    expect(page.querySelector(`link[rel="stylesheet"][href="/${signInStylesName(language)}"]`)).not.toBeNull();
    // The brand mark's spacing came as a style attribute; it is in the stylesheet instead.
    expect(css).toMatch(/\[data-prerendered-style="0"\]\{gap:[\d.]+px\}/);
  });
});

describe('making the static form inert', () => {
  it('turns the one submit button into a plain button', () => {
    expect(inertSignInMarkup('<form><input/><input/><button type="submit">Go</button></form>')).toBe(
      '<form><input/><input/><button type="button" aria-disabled="true">Go</button></form>',
    );
  });

  it.each([
    { case: 'no submit button', markup: '<form><button type="button">Go</button></form>' },
    { case: 'two submit buttons', markup: '<form><button type="submit">A</button><button type="submit">B</button></form>' },
    { case: 'no form', markup: '<div><button type="submit">Go</button></div>' },
  ])('refuses markup it cannot make safe: $case', ({ markup }) => {
    expect(() => inertSignInMarkup(markup)).toThrow();
  });
});

describe('moving style attributes into a stylesheet', () => {
  it.each([
    { case: 'none', markup: '<p>x</p>', out: '<p>x</p>', css: '' },
    {
      case: 'two, entities decoded',
      markup: '<p style="gap:2px">a</p><span style="font-family:&quot;A B&quot;">b</span>',
      out: '<p data-prerendered-style="0">a</p><span data-prerendered-style="1">b</span>',
      css: '[data-prerendered-style="0"]{gap:2px}\n[data-prerendered-style="1"]{font-family:"A B"}\n',
    },
  ])('$case', ({ markup, out, css }) => {
    expect(extractStyles(markup)).toEqual({ markup: out, css });
  });
});

describe('a built page the documents cannot be made from', () => {
  it.each([
    { case: 'no empty root', index: INDEX.replace('<div id="root"></div>', '<div id="app"></div>') },
    { case: 'no html lang', index: INDEX.replace('<html lang="en">', '<html>') },
  ])('fails the build: $case', ({ index }) => {
    expect(() => signInDocument(index, 'en', '<form><button type="submit">x</button></form>')).toThrow();
  });
});
