import { useEffect, useState } from 'react';

export const SEARCH_DEBOUNCE_MS = 300;

/** The trimmed text, once it has stopped changing for the given time. */
export function useDebouncedSearch(text: string, delay = SEARCH_DEBOUNCE_MS): string {
  const [applied, setApplied] = useState(() => text.trim());
  useEffect(() => {
    const timer = window.setTimeout(() => setApplied(text.trim()), delay);
    return () => window.clearTimeout(timer);
  }, [text, delay]);
  return applied;
}
