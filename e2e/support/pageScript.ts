import type { Page } from '@playwright/test';

/**
 * Runs a classic script (a bundle that defines a global) in the page's main world, the way
 * DevTools evaluates: the app page's content security policy refuses any <script> element
 * with inline code, so adding a script tag would run nothing.
 */
export async function runScriptInPage(page: Page, source: string): Promise<void> {
  await page.evaluate(`${source}\n;undefined`);
}
