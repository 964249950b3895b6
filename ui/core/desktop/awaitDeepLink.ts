import { loadClient } from './loader';

export const DEEP_LINK_TIMEOUT = 'deep_link_timeout';
const DEFAULT_LIMIT_MS = 300_000;

/**
 * Resolves with the first URL of a new deep link that `accept` takes, arriving after this call.
 * Rejects with "deep_link_timeout" when `limitMs` passes first, or with the subscription's
 * error. Nothing is left listening afterwards.
 */
export function awaitDeepLink(accept: (url: string) => boolean, limitMs = DEFAULT_LIMIT_MS): Promise<string> {
  return new Promise<string>((resolve, reject) => {
    let settled = false;
    let stop: (() => void) | undefined;
    let timer: ReturnType<typeof setTimeout> | undefined;

    const finish = (outcome: () => void) => {
      if (settled) return;
      settled = true;
      if (timer !== undefined) clearTimeout(timer);
      stop?.();
      outcome();
    };

    void (async () => {
      try {
        const deepLink = await loadClient('deepLink');
        if (settled) return;
        timer = setTimeout(() => finish(() => reject(new Error(DEEP_LINK_TIMEOUT))), limitMs);
        const unlisten = await deepLink.onOpenUrl((urls) => {
          const match = Array.isArray(urls) ? urls.find((u) => typeof u === 'string' && accept(u)) : undefined;
          if (match !== undefined) finish(() => resolve(match));
        });
        if (settled) unlisten();
        else stop = unlisten;
      } catch (error) {
        finish(() => reject(error instanceof Error ? error : new Error(String(error))));
      }
    })();
  });
}
