import { useRouter } from '@tanstack/react-router';
import { useCallback } from 'react';

/** A path with its query, dropping empty members. */
export function pathWithQuery(path: string, query: Record<string, string | null | undefined> = {}): string {
  const search = new URLSearchParams();
  for (const [key, value] of Object.entries(query)) if (value) search.set(key, value);
  const text = search.toString();
  return text === '' ? path : `${path}?${text}`;
}

/**
 * Moves to a path by its text. Some targets (the edit form, participants, orders) belong to
 * screens that may not be in this build yet; the router then shows its not-found screen.
 */
export function useOpenPath() {
  const router = useRouter();
  return useCallback(
    (path: string, { replace = false }: { replace?: boolean } = {}) => {
      if (replace) router.history.replace(path);
      else router.history.push(path);
    },
    [router],
  );
}
