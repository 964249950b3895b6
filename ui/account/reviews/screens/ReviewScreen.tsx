import { Link } from '@tanstack/react-router';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Icon, SectionState, Spinner, StatusBadge, useConfirmDialog } from '../../../core/components';
import { errorText } from '../../../core/api';
import { formatShortDateTime } from '../../../core/format';
import { FullPage, useBackOr } from '../../../core/layout';
import { toast } from '../../../core/toast';
import { useMyPermissions } from '../../team/team.queries';
import { ReviewRejectModal } from '../components/ReviewRejectModal';
import { StarRating } from '../components/StarRating';
import { customerName, isAwaitingModeration, MAX_REVIEW_RESPONSE, reviewStatusTone, type RejectionReason } from '../reviewFilters';
import { usePublishReview, useRejectReview, useRespondReview, useReview } from '../reviews.queries';
import type { Review } from '../reviews.records';

/** The route's id as a review id: a base-10 integer, else NaN (nothing is loaded for it). */
export function parseReviewId(text: string): number {
  return /^\d+$/.test(text) ? Number.parseInt(text, 10) : Number.NaN;
}

export function ReviewScreen({ idText }: { idText: string }) {
  const { t } = useTranslation();
  const back = useBackOr('/reviews');
  const id = parseReviewId(idText);
  const query = useReview(id);
  let body;
  if (!Number.isInteger(id)) {
    body = <SectionState icon="alert-triangle" title={t('common.error')} description={t('reviews.error.notFound')} actionLabel={t('common.back')} onActionPress={back} />;
  } else if (query.data === undefined && query.isPending) {
    body = (
      <div className="flex justify-center py-16">
        <Spinner size={28} label={t('common.loading')} />
      </div>
    );
  } else if (query.data === undefined) {
    body = (
      <SectionState
        icon="alert-triangle"
        title={t('common.error')}
        description={t('reviews.error.description')}
        actionLabel={t('common.retry')}
        onActionPress={() => void query.refetch()}
      />
    );
  } else {
    body = <ReviewDetail review={query.data} />;
  }
  return (
    <FullPage title={t('reviews.detail.title')} fallback="/reviews">
      <div className="mx-auto flex max-w-2xl flex-col gap-4 p-6">{body}</div>
    </FullPage>
  );
}

function ReviewDetail({ review }: { review: Review }) {
  const { t } = useTranslation();
  const permissions = useMyPermissions();
  const { confirm, dialog } = useConfirmDialog();
  const publish = usePublishReview(review.id);
  const reject = useRejectReview(review.id);
  const respond = useRespondReview(review.id);
  const [rejecting, setRejecting] = useState(false);
  const [editing, setEditing] = useState(false);
  const [reply, setReply] = useState('');

  const name = customerName(review) ?? t('reviews.anonymousCustomer');
  const eventName = review.event?.name?.trim();
  const eventUuid = review.event?.uuid;
  const comment = review.comment?.trim();
  const improvement = review.improvement?.trim();
  const published = review.status === 'published';
  const showReplyField = permissions.moderateReviews && published && (!review.organizer_response || editing);
  const showModeration = permissions.moderateReviews && !editing && (isAwaitingModeration(review.status) || review.status === 'rejected');

  const doPublish = () => {
    if (publish.isPending) return;
    publish.mutate(undefined, {
      onSuccess: () => toast.show({ type: 'success', text1: t('reviews.toast.publishedTitle') }),
      onError: (error) => toast.show({ type: 'error', text1: t('reviews.toast.publishFailedTitle'), text2: errorText(error, '') }),
    });
  };
  const doReject = (body: { reason: RejectionReason; comment?: string }) => {
    if (reject.isPending) return;
    reject.mutate(body, {
      onSuccess: () => {
        setRejecting(false);
        toast.show({ type: 'success', text1: t('reviews.toast.rejectedTitle') });
      },
      onError: (error) => toast.show({ type: 'error', text1: t('reviews.toast.rejectFailedTitle'), text2: errorText(error, '') }),
    });
  };
  const doRespond = () => {
    const text = reply.trim();
    if (!text || respond.isPending) return;
    respond.mutate(text, {
      onSuccess: () => {
        setEditing(false);
        setReply('');
        toast.show({ type: 'success', text1: t('reviews.toast.respondedTitle') });
      },
      onError: (error) => toast.show({ type: 'error', text1: t('reviews.toast.respondFailedTitle'), text2: errorText(error, '') }),
    });
  };
  const publishAnyway = () =>
    confirm({
      title: t('reviews.publishAnywayTitle'),
      message: t('reviews.publishAnywayBody'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        { text: t('reviews.actions.publish'), style: 'default', onPress: doPublish },
      ],
    });

  return (
    <>
      <section className="flex items-start justify-between gap-3" data-testid="review-head" data-rights={permissions.known ? 'known' : 'pending'}>
        <div className="flex flex-col gap-1">
          <StarRating value={review.rating} size={20} />
          <span className="text-2xl font-semibold text-ink">{review.rating.toFixed(1)}</span>
        </div>
        <StatusBadge tone={reviewStatusTone(review.status)} label={t(`reviews.status.${review.status}`, { defaultValue: review.status })} />
      </section>
      <div>
        <p className="text-base font-semibold text-ink">{name}</p>
        <p className="text-sm text-ink-secondary">{formatShortDateTime(review.created_at)}</p>
      </div>
      {eventName &&
        (eventUuid ? (
          <Link to="/events/$uuid" params={{ uuid: eventUuid }} className="flex items-center gap-3 rounded-2xl border border-line p-3 hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
            <EventBox name={eventName} />
            <Icon name="chevron-right" size={18} className="text-ink-secondary" />
          </Link>
        ) : (
          <div className="flex items-center gap-3 rounded-2xl border border-line p-3">
            <EventBox name={eventName} />
          </div>
        ))}
      {comment && <TextBlock caption={t('reviews.detail.commentLabel')} text={comment} />}
      {improvement && <TextBlock caption={t('reviews.detail.improvementLabel')} text={improvement} />}
      {review.status === 'rejected' && review.rejection_reason && (
        <div className="rounded-2xl bg-danger-tint p-4 text-danger" data-testid="review-rejection">
          <p className="text-sm font-semibold">{t('reviews.detail.rejectedTitle')}</p>
          <p className="text-sm">{t(`reviews.rejectionReason.${review.rejection_reason}`, { defaultValue: review.rejection_reason })}</p>
          {review.rejection_comment && <p className="mt-1 text-sm">{review.rejection_comment}</p>}
        </div>
      )}
      {review.organizer_response && !editing && (
        <div className="rounded-2xl bg-surface-secondary p-4" data-testid="review-response">
          <div className="flex items-center justify-between">
            <p className="text-sm font-semibold text-ink">{t('reviews.detail.responseTitle')}</p>
            {permissions.moderateReviews && (
              <button
                type="button"
                onClick={() => {
                  setReply(review.organizer_response ?? '');
                  setEditing(true);
                }}
                className="text-sm font-semibold text-primary hover:underline"
              >
                {t('common.edit')}
              </button>
            )}
          </div>
          <p className="mt-1 whitespace-pre-wrap text-sm text-ink">{review.organizer_response}</p>
          {review.organizer_responded_at && <p className="mt-1 text-xs text-ink-secondary">{formatShortDateTime(review.organizer_responded_at)}</p>}
        </div>
      )}
      {showReplyField && (
        <label className="flex flex-col gap-1">
          <span className="text-sm font-semibold text-ink">{t('reviews.detail.respondLabel')}</span>
          <textarea
            value={reply}
            maxLength={MAX_REVIEW_RESPONSE}
            onChange={(e) => setReply(e.target.value)}
            placeholder={t('reviews.detail.respondPlaceholder')}
            rows={5}
            className="rounded-xl border border-line bg-surface px-3 py-2 text-sm text-ink focus:border-primary focus:outline-none"
          />
          <span className="self-end text-xs text-ink-secondary">
            {reply.length} / {MAX_REVIEW_RESPONSE}
          </span>
          <div className="flex gap-2">
            {editing && (
              <Button
                label={t('common.cancel')}
                variant="outline"
                onPress={() => {
                  setEditing(false);
                  setReply('');
                }}
              />
            )}
            <Button
              label={editing ? t('reviews.detail.respondSave') : t('reviews.detail.respondSend')}
              disabled={reply.trim() === ''}
              loading={respond.isPending}
              onPress={doRespond}
            />
          </div>
        </label>
      )}
      {showModeration && (
        <div className="flex gap-2 border-t border-line pt-4" data-testid="review-moderation">
          {review.status === 'rejected' ? (
            <Button label={t('reviews.actions.publishAnyway')} variant="outline" icon="check" iconColor="#1B1A17" loading={publish.isPending} onPress={publishAnyway} />
          ) : (
            <>
              <Button label={t('reviews.actions.publish')} icon="check" loading={publish.isPending} onPress={doPublish} />
              <Button label={t('reviews.actions.reject')} variant="danger-outline" icon="x" iconColor="#C4372B" onPress={() => setRejecting(true)} />
            </>
          )}
        </div>
      )}
      <ReviewRejectModal
        visible={rejecting}
        reviewSummary={[eventName, name].filter(Boolean).join(' · ')}
        loading={reject.isPending}
        onClose={() => setRejecting(false)}
        onSubmit={doReject}
      />
      {dialog}
    </>
  );
}

function EventBox({ name }: { name: string }) {
  const { t } = useTranslation();
  return (
    <>
      <Icon name="calendar" size={20} className="text-ink-secondary" />
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="text-xs text-ink-secondary">{t('reviews.detail.eventLabel')}</span>
        <span className="line-clamp-2 text-sm font-medium text-ink">{name}</span>
      </span>
    </>
  );
}

function TextBlock({ caption, text }: { caption: string; text: string }) {
  return (
    <div>
      <p className="text-sm font-semibold text-ink">{caption}</p>
      <p className="mt-1 whitespace-pre-wrap text-sm text-ink">{text}</p>
    </div>
  );
}
