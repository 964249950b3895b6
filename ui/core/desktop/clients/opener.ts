import { invoke } from '../bridge';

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
