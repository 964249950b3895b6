/**
 * Tells other windows, tabs and the download worker of this origin that the check-in data of
 * an event changed, so their views re-read it. Decisions never rest on these messages: every
 * scan reads the database itself.
 */
export type StoreChange = { event: string; what: 'queue' | 'manifest' | 'conflicts' };

const CHANNEL = 'zentia.checkin.changes';
let channel: BroadcastChannel | null | undefined;

function theChannel(): BroadcastChannel | null {
  if (channel === undefined) {
    channel = typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(CHANNEL);
    // Node's channel (unit tests) would keep the process alive.
    (channel as unknown as { unref?: () => void } | null)?.unref?.();
  }
  return channel;
}

export function announceChange(change: StoreChange): void {
  try {
    theChannel()?.postMessage(change);
  } catch {
    // A closing page may refuse; the others re-read on their next query anyway.
  }
}

export function onStoreChange(listener: (change: StoreChange) => void): () => void {
  const ch = theChannel();
  if (!ch) return () => undefined;
  const handler = (message: MessageEvent<unknown>) => {
    const data = message.data as Partial<StoreChange> | null;
    if (data && typeof data.event === 'string' && typeof data.what === 'string') listener(data as StoreChange);
  };
  ch.addEventListener('message', handler);
  return () => ch.removeEventListener('message', handler);
}
