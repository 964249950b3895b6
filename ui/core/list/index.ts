export { LOAD_MORE_THRESHOLD, nextPageOf, pagedSchema, pageMetaSchema, rowsOf, shouldLoadMore, type PageMeta, type Paged, type PagingState, type ScrollMetrics } from './paging';
export { PagedList, type PagedListProps } from './PagedList';
export { useInfinitePagedList, type InfinitePagedListOptions } from './useInfinitePagedList';
