import * as z from 'zod/mini';

/** The fields of a paged answer's `meta` that every list reads; some lists add their own. */
export const pageMetaSchema = z.looseObject({
  current_page: z.number(),
  last_page: z.number(),
  total: z.number(),
});
export type PageMeta = z.infer<typeof pageMetaSchema>;

export interface Paged<T> {
  data: T[];
  meta: PageMeta;
  links?: unknown;
}

/** The schema of a paged answer whose rows follow `row`. */
export function pagedSchema<Row extends z.ZodMiniType>(row: Row) {
  return z.object({ data: z.array(row), meta: pageMetaSchema, links: z.optional(z.unknown()) });
}

/** Pages are numbered from 1; the next one exists while the current one is below the last. */
export function nextPageOf(meta: PageMeta | null | undefined): number | undefined {
  if (!meta) return undefined;
  return meta.current_page < meta.last_page ? meta.current_page + 1 : undefined;
}

/** The rows of all loaded pages, in page order. */
export function rowsOf<T>(pages: readonly Paged<T>[] | undefined): T[] {
  return pages ? pages.flatMap((page) => page.data) : [];
}

/** How close to the end (as a share of the visible length) the next page is asked for. */
export const LOAD_MORE_THRESHOLD = 0.4;

export interface ScrollMetrics {
  scrollTop: number;
  scrollHeight: number;
  clientHeight: number;
}

export interface PagingState {
  hasNextPage: boolean;
  isFetchingNextPage: boolean;
  /** A failed next page waits for the user's retry instead of being asked for again and again. */
  nextPageFailed: boolean;
}

export function shouldLoadMore({ scrollTop, scrollHeight, clientHeight }: ScrollMetrics, state: PagingState): boolean {
  if (!state.hasNextPage || state.isFetchingNextPage || state.nextPageFailed) return false;
  const fromEnd = scrollHeight - scrollTop - clientHeight;
  return fromEnd <= LOAD_MORE_THRESHOLD * clientHeight;
}
