import { useTranslation } from 'react-i18next';
import { StatusBadge } from '../../../core/components';
import { formatRelativeTime } from '../../../core/format';
import { customerName, reviewStatusTone } from '../reviewFilters';
import type { Review } from '../reviews.records';
import { CareIcon } from './CareIcon';
import { StarRating } from './StarRating';

export interface ReviewListCardProps {
  review: Review;
  onPress: (review: Review) => void;
  /** In selection mode: whether the card is picked, and how to pick it; absent outside it. */
  selection?: { selected: boolean; selectable: boolean; onToggle: (review: Review) => void };
}

export function ReviewListCard({ review, onPress, selection }: ReviewListCardProps) {
  const { t } = useTranslation();
  const name = customerName(review) ?? t('reviews.anonymousCustomer');
  const eventName = review.event?.name?.trim();
  const comment = review.comment?.trim();
  const published = review.status === 'published';
  const press = () => (selection ? selection.selectable && selection.onToggle(review) : onPress(review));
  return (
    <button
      type="button"
      onClick={press}
      aria-pressed={selection ? selection.selected : undefined}
      disabled={selection ? !selection.selectable : false}
      data-testid="review-card"
      className={`flex w-full gap-3 rounded-2xl border bg-surface p-4 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary disabled:opacity-50 ${
        selection?.selected ? 'border-primary' : 'border-line'
      }`}
    >
      {selection && (
        <span className={selection.selected ? 'text-primary' : 'text-ink-secondary'}>
          <CareIcon name={selection.selected ? 'check-square' : 'square'} size={20} />
        </span>
      )}
      <span className="flex min-w-0 flex-1 flex-col gap-1.5">
        <span className="flex items-center justify-between gap-2">
          <StarRating value={review.rating} size={14} />
          <span className="text-xs text-ink-secondary">{formatRelativeTime(review.created_at)}</span>
        </span>
        <span className="truncate text-sm font-semibold text-ink">{name}</span>
        {eventName && <span className="truncate text-xs text-ink-secondary">{eventName}</span>}
        {comment && <span className="line-clamp-3 text-sm text-ink">{comment}</span>}
        <span className="flex flex-wrap items-center gap-2">
          <StatusBadge tone={reviewStatusTone(review.status)} label={t(`reviews.status.${review.status}`, { defaultValue: review.status })} />
          {published &&
            (review.organizer_response ? (
              <span className="inline-flex items-center gap-1 text-xs font-medium text-[#0F6E56]">
                <CareIcon name="check" size={12} />
                {t('reviews.hasResponse')}
              </span>
            ) : (
              <span className="inline-flex items-center gap-1 text-xs font-medium text-[#854F0B]">
                <CareIcon name="message-circle" size={12} />
                {t('reviews.needsResponse')}
              </span>
            ))}
        </span>
      </span>
    </button>
  );
}
