import { invoke } from '../bridge';
import { listen, type UnlistenFn } from './event';

export { emit, emitTo, listen, once } from './event';
export type { HostEvent, UnlistenFn } from './event';

export const NEW_DEEP_LINK_EVENT = 'deep-link://new-url';

/** The links that started the app, or null. */
export function getCurrent(): Promise<string[] | null> {
  return invoke<string[] | null>('deep_link.get_current');
}

/** Calls `handler` with the URLs of every deep link the system hands to the running app. */
export function onOpenUrl(handler: (urls: string[]) => void): Promise<UnlistenFn> {
  return listen<string[]>(NEW_DEEP_LINK_EVENT, (event) => handler(event.payload));
}

// Not in the Host's permission set: the Host refuses these.
export function register(protocol: string): Promise<void> {
  return invoke('deep_link.register', { protocol });
}
export function unregister(protocol: string): Promise<void> {
  return invoke('deep_link.unregister', { protocol });
}
export function isRegistered(protocol: string): Promise<boolean> {
  return invoke<boolean>('deep_link.is_registered', { protocol });
}
