import { isDesktopHost } from '../desktop/isDesktopHost';
import { loadClient } from '../desktop/loader';
import { logError } from '../logError';
import { startLanguage } from './instance';
import { readStoredLocaleNow } from './storedLocale';

/**
 * Keeps the desktop Host told which language the next start draws in: the page's own first pick
 * from the stored choice, the same rule the first render uses. The Host serves its prerendered
 * sign-in screen only in that language; a plain browser has nothing to tell.
 */
export async function reportStartLanguage(): Promise<void> {
  if (!isDesktopHost()) return;
  try {
    const app = await loadClient('app');
    await app.keepStartLanguage(startLanguage(readStoredLocaleNow()));
  } catch (error) {
    // Costs only the prerendered screen on the next start: the Host then serves the plain page.
    logError('telling the Host the start language failed', error);
  }
}
