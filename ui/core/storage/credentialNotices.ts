/**
 * What the user must be told about the credential store, once per run: it does not answer (the
 * session then lasts until the app closes), it refuses (locked, access denied: the same, said
 * differently), or the session stored there could not be read (the user signs in again).
 */
export type CredentialNotice = 'unavailable' | 'refused' | 'unreadable';

type Listener = (notice: CredentialNotice) => void;

const said = new Set<CredentialNotice>();
let waiting: CredentialNotice[] = [];
let listener: Listener | null = null;

/** Notices given before anyone listens (at start-up, before the toasts mount) wait for the listener. */
export function reportCredentialNotice(notice: CredentialNotice): void {
  // "Refused" and "unavailable" say the same thing to the user: once is enough for both.
  const sameAs: CredentialNotice[] = notice === 'unreadable' ? [notice] : ['unavailable', 'refused'];
  if (sameAs.some((n) => said.has(n))) return;
  said.add(notice);
  if (listener) listener(notice);
  else waiting.push(notice);
}

export function onCredentialNotice(next: Listener): () => void {
  listener = next;
  const pending = waiting;
  waiting = [];
  pending.forEach((n) => next(n));
  return () => {
    if (listener === next) listener = null;
  };
}

/** Tests only: a new run. */
export function resetCredentialNotices(): void {
  said.clear();
  waiting = [];
  listener = null;
}
