/**
 * Access to the page origin's persistent key-value storage. Outside a window (prerendering,
 * some tests) there is none: callers then read null and their writes do nothing.
 */
export function originStorage(): Storage | null {
  if (typeof window === 'undefined') return null;
  try {
    return window.localStorage ?? null;
  } catch {
    // Reading the property itself throws where the engine denies storage to the page.
    return null;
  }
}
