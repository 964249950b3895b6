import type { Page, Request } from '@playwright/test';
import { sandboxUrl } from './env';

/**
 * Sends every request the page makes to the sandbox the UI was built against on to another
 * sandbox instead (one started with other options, such as a short token lifetime), and
 * records what went there. The other sandbox answers for real; only the address changes.
 */
export async function redirectSandbox(page: Page, otherUrl: string) {
  const from = sandboxUrl();
  const seen: Array<{ method: string; path: string; status: number }> = [];
  await page.route(`${from}/**`, async (route) => {
    const request: Request = route.request();
    const target = otherUrl + request.url().slice(from.length);
    const response = await route.fetch({ url: target });
    seen.push({ method: request.method(), path: new URL(target).pathname, status: response.status() });
    await route.fulfill({ response });
  });
  return { seen };
}

/**
 * Puts a switch between the page and the sandbox the UI was built against: while it is off,
 * every request the page makes to the sandbox fails as a refused connection would (the
 * service stopped), and the browser still reports a network. Nothing else changes.
 */
export async function sandboxSwitch(page: Page) {
  const from = sandboxUrl();
  let up = true;
  await page.route(`${from}/**`, async (route) => {
    if (up) await route.continue();
    else await route.abort('connectionrefused');
  });
  return {
    stop: () => void (up = false),
    start: () => void (up = true),
  };
}
