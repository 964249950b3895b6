import type { StatusTone } from '../../core/components';
import type { ReviewStats } from './reviews.records';

export type ReviewFilter = 'all' | 'pending' | 'published' | 'rejected';
export const REVIEW_FILTERS: readonly ReviewFilter[] = ['all', 'pending', 'published', 'rejected'];

const FILTER_STATUS: Record<ReviewFilter, string | undefined> = {
  all: undefined,
  pending: 'moderated',
  published: 'published',
  rejected: 'rejected',
};

const FILTER_COUNT: Record<ReviewFilter, keyof ReviewStats> = {
  all: 'total',
  pending: 'pending',
  published: 'published',
  rejected: 'rejected',
};

export const REVIEWS_PAGE_SIZE = 20;

export interface ReviewListParams {
  status?: string;
  search?: string;
  need_response?: true;
}

/** The list's query without the page: "All" sends no status, a blank search and an off switch send nothing. */
export function reviewListParams(filter: ReviewFilter, search: string, needResponse: boolean): ReviewListParams {
  const status = FILTER_STATUS[filter];
  const text = search.trim();
  return {
    ...(status ? { status } : {}),
    ...(text ? { search: text } : {}),
    ...(needResponse ? { need_response: true } : {}),
  };
}

/** The count a filter pill shows once the statistics are in. */
export function filterCount(filter: ReviewFilter, stats: ReviewStats | undefined): number | undefined {
  return stats ? (stats[FILTER_COUNT[filter]] as number) : undefined;
}

const STATUS_TONES: Record<string, StatusTone> = {
  published: 'success',
  moderated: 'warning',
  draft: 'warning',
  rejected: 'danger',
  hidden: 'danger',
};

export function reviewStatusTone(status: string): StatusTone {
  return STATUS_TONES[status] ?? 'neutral';
}

/** Statuses a moderator may still publish or reject; a rejected review may only be published after all. */
export function isAwaitingModeration(status: string): boolean {
  return status === 'moderated' || status === 'draft' || status === 'hidden';
}

export const REJECTION_REASONS = ['spam', 'insult', 'not_related', 'duplicate', 'conflict', 'other'] as const;
export type RejectionReason = (typeof REJECTION_REASONS)[number];

export const MAX_REJECTION_COMMENT = 2000;
export const MAX_REVIEW_RESPONSE = 5000;

/** The reject call's body: the comment only when it holds more than blanks, cut to its limit. */
export function rejectionBody(reason: RejectionReason, comment: string): { reason: RejectionReason; comment?: string } {
  const text = comment.trim().slice(0, MAX_REJECTION_COMMENT);
  return text ? { reason, comment: text } : { reason };
}

/** The customer's name as the screens show it; null asks for the "Guest" text. */
export function customerName(review: { customer?: { name?: string | null } | null }): string | null {
  const name = review.customer?.name?.trim();
  return name ? name : null;
}
