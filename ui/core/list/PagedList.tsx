import type { InfiniteData, UseInfiniteQueryResult } from '@tanstack/react-query';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useCallback, useEffect, useMemo, useRef, type Key, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { SectionState } from '../components/SectionState';
import { SkeletonRow } from '../components/Skeleton';
import { Spinner } from '../components/Spinner';
import { rowsOf, shouldLoadMore, type Paged } from './paging';

export interface PagedListProps<T> {
  query: UseInfiniteQueryResult<InfiniteData<Paged<T>>>;
  renderRow: (row: T, index: number) => ReactNode;
  rowKey: (row: T, index: number) => Key;
  /** What an empty list shows, usually a `SectionState` with the list's own texts. */
  empty: ReactNode;
  /** A first guess of a row's height; rows are measured once drawn. */
  estimateRowHeight?: number;
  skeletonRows?: number;
  skeletonHeight?: number;
  /** Names the list for assistive technology. */
  label?: string;
  className?: string;
}

/**
 * A list of paged rows: skeletons while the first page loads, the error block with Retry when
 * it fails, then only the rows in view are drawn, and the next page is asked for near the end.
 * A refetch never replaces rows already shown.
 */
export function PagedList<T>({
  query,
  renderRow,
  rowKey,
  empty,
  estimateRowHeight = 72,
  skeletonRows = 6,
  skeletonHeight = 64,
  label,
  className,
}: PagedListProps<T>) {
  const { t } = useTranslation();
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useMemo(() => rowsOf(query.data?.pages), [query.data]);
  const { hasNextPage, isFetchingNextPage, isFetchNextPageError, fetchNextPage } = query;

  // The virtualiser hands out fresh functions each render; nothing here memoises them.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => estimateRowHeight,
    getItemKey: (index) => rowKey(rows[index]!, index),
    overscan: 8,
  });

  const maybeLoadMore = useCallback(() => {
    const el = scroller.current;
    if (!el) return;
    const state = { hasNextPage, isFetchingNextPage, nextPageFailed: isFetchNextPageError };
    if (shouldLoadMore({ scrollTop: el.scrollTop, scrollHeight: el.scrollHeight, clientHeight: el.clientHeight }, state)) {
      void fetchNextPage();
    }
  }, [hasNextPage, isFetchingNextPage, isFetchNextPageError, fetchNextPage]);

  // A page shorter than the window leaves nothing to scroll: check after every change too.
  useEffect(() => {
    maybeLoadMore();
  }, [rows.length, maybeLoadMore]);

  if (query.data === undefined) {
    if (query.isError) {
      return (
        <SectionState
          icon="alert-circle"
          title={t('common.error')}
          actionLabel={t('common.retry')}
          onActionPress={() => void query.refetch()}
        />
      );
    }
    return (
      <div role="status" aria-label={t('common.loading')} aria-busy="true" className={className}>
        {Array.from({ length: skeletonRows }, (_, i) => (
          <SkeletonRow key={i} height={skeletonHeight} />
        ))}
      </div>
    );
  }

  if (rows.length === 0) return <>{empty}</>;

  return (
    <div ref={scroller} onScroll={maybeLoadMore} className={`h-full min-h-0 overflow-y-auto ${className ?? ''}`}>
      <div role="list" aria-label={label} className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((item) => (
          <div
            key={item.key}
            role="listitem"
            data-index={item.index}
            ref={virtualizer.measureElement}
            className="absolute left-0 top-0 w-full"
            style={{ transform: `translateY(${item.start}px)` }}
          >
            {renderRow(rows[item.index]!, item.index)}
          </div>
        ))}
      </div>
      {isFetchingNextPage && (
        <div role="status" aria-label={t('common.loading')} className="flex justify-center py-4">
          <Spinner size={24} />
        </div>
      )}
      {isFetchNextPageError && !isFetchingNextPage && (
        <div className="flex justify-center py-4">
          <button
            type="button"
            onClick={() => void fetchNextPage()}
            className="rounded text-sm font-semibold text-primary hover:underline focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
          >
            {t('common.retry')}
          </button>
        </div>
      )}
    </div>
  );
}
