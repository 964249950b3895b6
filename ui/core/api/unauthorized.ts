import { logError } from '../logError';

/**
 * The one function that signs the user out when the service refuses the session. Kept apart
 * from the HTTP client so the session gate can register it without loading the client.
 */
export type UnauthorizedHandler = () => void | Promise<void>;

let handler: UnauthorizedHandler | null = null;

/** Replaces the single handler; null removes it. */
export function setUnauthorizedHandler(next: UnauthorizedHandler | null): void {
  handler = next;
}

/** Runs the handler when one is set and waits for it; its own failure is logged, not thrown. */
export async function runUnauthorizedHandler(): Promise<void> {
  if (!handler) return;
  try {
    await handler();
  } catch (cause) {
    logError('the unauthorized handler failed', cause);
  }
}
