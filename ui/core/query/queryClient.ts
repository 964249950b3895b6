import { QueryClient } from '@tanstack/react-query';

/** The cache defaults every screen relies on; hooks override them where their screens need. */
export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: { retry: 1, staleTime: 30_000, refetchOnWindowFocus: false },
      mutations: { retry: 0 },
    },
  });
}

/** The one server-state cache of the page. */
export const queryClient = createQueryClient();
