import { useInfiniteQuery, type QueryKey } from '@tanstack/react-query';
import { nextPageOf, type Paged } from './paging';

export interface InfinitePagedListOptions<T> {
  queryKey: QueryKey;
  /** Fetches one page, numbered from 1. */
  fetchPage: (page: number) => Promise<Paged<T>>;
  enabled?: boolean;
  staleTime?: number;
}

/** A paged list in the server-state cache: page 1 first, the next while one exists. */
export function useInfinitePagedList<T>({ queryKey, fetchPage, enabled = true, staleTime }: InfinitePagedListOptions<T>) {
  return useInfiniteQuery({
    queryKey,
    queryFn: ({ pageParam }) => fetchPage(pageParam),
    initialPageParam: 1,
    getNextPageParam: (last: Paged<T>) => nextPageOf(last.meta),
    enabled,
    ...(staleTime === undefined ? {} : { staleTime }),
  });
}
