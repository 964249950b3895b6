/**
 * How a prerendered sign-in screen becomes a document next to the plain index.html. Pure, so the
 * build's output can be checked without a browser.
 */

/** Marks the page's root while it holds build-time markup the start-up script has to take over. */
export const PRERENDERED_ATTRIBUTE = 'data-prerendered';

/** The file the Host serves to a guest in `language`. */
export function signInDocumentName(language: string): string {
  return `sign-in.${language}.html`;
}

/** The stylesheet that carries the screen's style attributes, next to its document. */
export function signInStylesName(language: string): string {
  return `sign-in.${language}.css`;
}

const STYLE_ATTRIBUTE = / style="([^"]*)"/g;
const STYLE_MARK = 'data-prerendered-style';

const unescapeAttribute = (value: string) =>
  value.replace(/&quot;/g, '"').replace(/&#x27;|&#39;/g, "'").replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');

/**
 * The page's policy refuses style attributes in parsed markup (React sets its styles through the
 * CSSOM, which the policy allows). Each one moves into a same-origin stylesheet, as a rule for a
 * mark on its element, so the static screen is laid out exactly as the live one.
 */
export function extractStyles(markup: string): { markup: string; css: string } {
  const rules: string[] = [];
  const out = markup.replace(STYLE_ATTRIBUTE, (_, value: string) => {
    rules.push(`[${STYLE_MARK}="${rules.length}"]{${unescapeAttribute(value)}}`);
    return ` ${STYLE_MARK}="${rules.length - 1}"`;
  });
  return { markup: out, css: rules.join('\n') + (rules.length ? '\n' : '') };
}

const EMPTY_ROOT = '<div id="root"></div>';
const HTML_LANG = /<html lang="[^"]*">/;
const SUBMIT = 'type="submit"';

/**
 * The form as it may stand before the script runs: nothing in it can submit. Its submit button
 * becomes a plain button, so with two text fields and no submit button Enter submits nothing
 * either (a native submission would put the password in the address). A disabled button would
 * do the same but look different until the take-over.
 */
export function inertSignInMarkup(markup: string): string {
  const count = markup.split(SUBMIT).length - 1;
  if (count !== 1) throw new Error(`the sign-in markup has ${count} submit buttons, expected one`);
  if (!/<form[\s>]/.test(markup)) throw new Error('the sign-in markup has no form');
  return markup.replace(SUBMIT, 'type="button" aria-disabled="true"');
}

/**
 * The built index.html with the sign-in screen's markup in its root, in `language`, and the
 * stylesheet its style attributes moved to (served as `signInStylesName(language)`).
 */
export function signInDocument(indexHtml: string, language: string, markup: string): { html: string; css: string } {
  if (!indexHtml.includes(EMPTY_ROOT)) throw new Error(`index.html has no empty ${EMPTY_ROOT}`);
  if (!HTML_LANG.test(indexHtml)) throw new Error('index.html has no <html lang="..."> to set');
  if (!indexHtml.includes('</head>')) throw new Error('index.html has no </head>');
  const styled = extractStyles(inertSignInMarkup(markup));
  const html = indexHtml
    .replace(HTML_LANG, `<html lang="${language}">`)
    .replace('</head>', `  <link rel="stylesheet" href="/${signInStylesName(language)}">\n  </head>`)
    .replace(EMPTY_ROOT, `<div id="root" ${PRERENDERED_ATTRIBUTE}="sign-in">${styled.markup}</div>`);
  return { html, css: styled.css };
}
