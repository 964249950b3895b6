import { isDesktopHost } from '../isDesktopHost';

/** Kept in the page's origin storage directly, without a facade prefix. */
export const INSTALL_ID_KEY = 'zentia.desktop.install_id';

function randomBase36(length: number): string {
  let out = '';
  while (out.length < length) out += Math.floor(Math.random() * 36).toString(36);
  return out;
}

function newInstallId(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `${Date.now().toString(36)}-${randomBase36(8)}-${randomBase36(8)}`;
}

/**
 * The installation identifier: made once and kept for the life of the installation's origin
 * storage. Null outside the desktop Host, without origin storage, or on any storage error.
 */
export function getDesktopInstallId(): string | null {
  if (!isDesktopHost()) return null;
  try {
    const storage = window.localStorage;
    if (!storage) return null;
    const known = storage.getItem(INSTALL_ID_KEY);
    if (known) return known;
    const made = newInstallId();
    storage.setItem(INSTALL_ID_KEY, made);
    return made;
  } catch {
    return null;
  }
}
