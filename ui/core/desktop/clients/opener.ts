import { invoke } from '../bridge';
import { listen, type UnlistenFn } from './event';

/** The Host's event for a link it handed to the system (a clicked link) that nothing could open. */
export const OPENER_FAILED_EVENT = 'opener-failed';

/** Opens a URL in the system's handler (the default browser for web addresses). */
export function openUrl(url: string | URL, openWith?: string): Promise<void> {
  return invoke('opener.open_url', { url: String(url), with: openWith ?? null });
}

/** Not in the Host's permission set: the Host refuses it. */
export function openPath(path: string, openWith?: string): Promise<void> {
  return invoke('opener.open_path', { path, with: openWith ?? null });
}

export function revealItemInDir(path: string): Promise<void> {
  return invoke('opener.reveal_item_in_dir', { path });
}

/** Calls `handler` with the URL of every link the Host took from the page but could not open. */
export function onOpenFailed(handler: (url: string) => void): Promise<UnlistenFn> {
  return listen<{ url?: unknown }>(OPENER_FAILED_EVENT, (event) => {
    const url = event.payload?.url;
    handler(typeof url === 'string' ? url : '');
  });
}
