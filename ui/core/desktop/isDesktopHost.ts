import { BRIDGE_GLOBAL, FLAG_GLOBAL, PUBLIC_GLOBAL } from './bridge';

/**
 * True inside the desktop Host: the page holds the bridge object, the public interface object,
 * or a flag that is exactly `true`. Not cached: callers ask each time they need to know.
 */
export function isDesktopHost(): boolean {
  if (typeof window === 'undefined') return false;
  const scope = window as unknown as Record<string, unknown>;
  return (
    (BRIDGE_GLOBAL in scope && scope[BRIDGE_GLOBAL] != null) ||
    (PUBLIC_GLOBAL in scope && scope[PUBLIC_GLOBAL] != null) ||
    scope[FLAG_GLOBAL] === true
  );
}
