import { useNavigate } from '@tanstack/react-router';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, FilterPills, SearchInput, SectionState, SkeletonRow } from '../../../core/components';
import { errorText } from '../../../core/api';
import { formatNumber } from '../../../core/format';
import { useDebouncedSearch } from '../../../core/hooks';
import { FullPage } from '../../../core/layout';
import { PagedList, rowsOf } from '../../../core/list';
import { toast } from '../../../core/toast';
import { useMyPermissions } from '../../team/team.queries';
import { isSelectable, selectedIds, toggleAll, toggleSelected, type Selection } from '../bulkSelection';
import { CareIcon } from '../components/CareIcon';
import { ReviewListCard } from '../components/ReviewListCard';
import { ReviewRejectModal } from '../components/ReviewRejectModal';
import { StarRating } from '../components/StarRating';
import { filterCount, REVIEW_FILTERS, type RejectionReason, type ReviewFilter } from '../reviewFilters';
import { useBulkPublishReviews, useBulkRejectReviews, useInfiniteReviews, useReviewsStats } from '../reviews.queries';
import type { Review } from '../reviews.records';

/** The reviews: statistics, search, status pills, the "needs reply" switch, and the list, with picking for bulk moderation. */
export function ReviewsListScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const stats = useReviewsStats();
  const [filter, setFilter] = useState<ReviewFilter>('all');
  const [searchText, setSearchText] = useState('');
  const search = useDebouncedSearch(searchText);
  const [needResponse, setNeedResponse] = useState(false);
  const query = useInfiniteReviews({ filter, search, needResponse });
  const total = query.data?.pages[0]?.meta.total;
  const permissions = useMyPermissions();

  const [selecting, setSelecting] = useState(false);
  const [selection, setSelection] = useState<Selection>(new Set());
  const [rejecting, setRejecting] = useState(false);
  const loaded = useMemo(() => rowsOf(query.data?.pages), [query.data]);
  const picked = selectedIds(selection, loaded);
  const bulkPublish = useBulkPublishReviews();
  const bulkReject = useBulkRejectReviews();

  const leaveSelection = () => {
    setSelecting(false);
    setSelection(new Set());
    setRejecting(false);
  };
  const publishPicked = () => {
    if (bulkPublish.isPending || picked.length === 0) return;
    bulkPublish.mutate(picked, {
      onSuccess: () => {
        toast.show({ type: 'success', text1: t('reviews.bulk.publishedTitle', { count: picked.length }) });
        leaveSelection();
      },
      onError: (error) => toast.show({ type: 'error', text1: t('reviews.toast.publishFailedTitle'), text2: errorText(error, '') }),
    });
  };
  const rejectPicked = (body: { reason: RejectionReason; comment?: string }) => {
    if (bulkReject.isPending) return;
    bulkReject.mutate(
      { ids: picked, body },
      {
        onSuccess: () => {
          toast.show({ type: 'success', text1: t('reviews.bulk.rejectedTitle', { count: picked.length }) });
          leaveSelection();
        },
        onError: (error) => toast.show({ type: 'error', text1: t('reviews.toast.rejectFailedTitle'), text2: errorText(error, '') }),
      },
    );
  };

  const open = (review: Review) => void navigate({ to: '/reviews/$id', params: { id: String(review.id) } });
  const canBulk = permissions.moderateReviews && loaded.some(isSelectable);

  const actions = permissions.moderateReviews ? (
    <button
      type="button"
      onClick={() => (selecting ? leaveSelection() : setSelecting(true))}
      disabled={!selecting && !canBulk}
      className="rounded-full px-3 py-2 text-sm font-semibold text-primary hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary disabled:text-ink-tertiary"
    >
      {selecting ? t('common.done') : t('reviews.bulk.select')}
    </button>
  ) : null;

  const empty =
    search !== '' ? (
      <SectionState iconElement={<CareIcon name="star" size={22} className="mb-1 text-ink-secondary" />} title={t('reviews.empty.searchTitle')} description={t('reviews.empty.searchDescription', { query: search })} />
    ) : (
      <SectionState iconElement={<CareIcon name="star" size={22} className="mb-1 text-ink-secondary" />} title={t('reviews.empty.title')} description={t('reviews.empty.description')} />
    );

  return (
    <FullPage title={t('reviews.title')} fallback="/more" actions={actions}>
      <div className="mx-auto flex h-full min-h-0 max-w-3xl flex-col gap-3 pt-4">
        <div className="px-6">
          {stats.data === undefined ? (
            stats.isPending && <SkeletonRow height={64} />
          ) : (
            <div className="flex items-center justify-between rounded-2xl bg-surface-secondary px-4 py-3" data-testid="reviews-stats">
              <div className="flex flex-col gap-1">
                <span className="text-xs text-ink-secondary">{t('reviews.stats.avgLabel')}</span>
                <span className="flex items-center gap-2">
                  <span className="text-xl font-semibold text-ink">{stats.data.avg_rating === null ? '—' : stats.data.avg_rating.toFixed(1)}</span>
                  <StarRating value={stats.data.avg_rating ?? 0} size={14} />
                </span>
              </div>
              <div className="flex flex-col items-end gap-1">
                <span className="text-xs text-ink-secondary">{t('reviews.stats.publishedLabel')}</span>
                <span className="text-xl font-semibold text-ink">{formatNumber(stats.data.published)}</span>
              </div>
            </div>
          )}
        </div>
        <div className="px-6">
          <SearchInput value={searchText} onChangeText={setSearchText} placeholder={t('reviews.searchPlaceholder')} />
        </div>
        {/* A row that scrolls sideways has no minimum height of its own: keep it from being squeezed. */}
        <div className="shrink-0">
          <FilterPills
            value={filter}
            options={REVIEW_FILTERS.map((id) => ({ id, label: t(`reviews.filter.${id}`), count: filterCount(id, stats.data) }))}
            onChange={(id) => {
              setFilter(id);
              setSelection(new Set());
            }}
            label={t('reviews.title')}
          />
        </div>
        <div className="px-6">
          <button
            type="button"
            role="switch"
            aria-checked={needResponse}
            onClick={() => setNeedResponse((v) => !v)}
            className={`flex w-full items-center gap-2 rounded-xl border px-3 py-2.5 text-sm focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
              needResponse ? 'border-[#E8C48C] bg-[#FAEEDA] text-[#854F0B]' : 'border-line text-ink'
            }`}
          >
            <CareIcon name="message-circle" size={16} />
            <span className="flex-1 text-left">{t('reviews.filter.needResponse')}</span>
            {(stats.data?.need_response ?? 0) > 0 && <span className="font-semibold">{stats.data?.need_response}</span>}
            {needResponse && <CareIcon name="check" size={16} />}
          </button>
        </div>
        {total !== undefined && (
          <div className="flex items-center justify-between px-6">
            <p className="text-sm text-ink-secondary" data-testid="reviews-summary">
              {t('reviews.summary', { count: total, formatted: formatNumber(total) })}
            </p>
            {selecting && (
              <button type="button" onClick={() => setSelection(toggleAll(selection, loaded))} className="text-sm font-semibold text-primary hover:underline">
                {t('reviews.bulk.toggleAll')}
              </button>
            )}
          </div>
        )}
        <div className="min-h-0 flex-1">
          {query.data === undefined && query.isError ? (
            <div className="px-6">
              <SectionState
                icon="alert-triangle"
                title={t('common.error')}
                description={t('reviews.error.description')}
                actionLabel={t('common.retry')}
                onActionPress={() => void Promise.all([query.refetch(), stats.refetch()])}
              />
            </div>
          ) : (
            <PagedList
              query={query}
              rowKey={(review) => review.id}
              renderRow={(review) => (
                <div className="pb-2">
                  <ReviewListCard
                    review={review}
                    onPress={open}
                    selection={
                      selecting
                        ? { selected: selection.has(review.id), selectable: isSelectable(review), onToggle: (r) => setSelection(toggleSelected(selection, r)) }
                        : undefined
                    }
                  />
                </div>
              )}
              empty={<div className="px-6">{empty}</div>}
              estimateRowHeight={150}
              skeletonRows={3}
              skeletonHeight={140}
              label={t('reviews.title')}
              className={`px-6 ${selecting ? 'pb-32' : 'pb-10'}`}
            />
          )}
        </div>
        {selecting && (
          <div className="flex items-center gap-3 border-t border-line bg-surface px-6 py-3" data-testid="reviews-bulk-bar">
            <span className="flex-1 text-sm text-ink-secondary">{t('reviews.bulk.selected', { count: picked.length })}</span>
            <Button label={t('reviews.actions.reject')} variant="danger-outline" disabled={picked.length === 0} onPress={() => setRejecting(true)} />
            <Button label={t('reviews.actions.publish')} disabled={picked.length === 0} loading={bulkPublish.isPending} onPress={publishPicked} />
          </div>
        )}
      </div>
      <ReviewRejectModal
        visible={rejecting}
        reviewSummary={t('reviews.bulk.selected', { count: picked.length })}
        loading={bulkReject.isPending}
        onClose={() => setRejecting(false)}
        onSubmit={rejectPicked}
      />
    </FullPage>
  );
}
