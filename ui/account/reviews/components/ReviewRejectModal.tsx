import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Icon, ModalShell } from '../../../core/components';
import { MAX_REJECTION_COMMENT, REJECTION_REASONS, rejectionBody, type RejectionReason } from '../reviewFilters';

export interface ReviewRejectModalProps {
  visible: boolean;
  /** The event and customer of the review (or how many reviews a bulk rejection takes). */
  reviewSummary?: string | null;
  loading?: boolean;
  onClose: () => void;
  onSubmit: (body: { reason: RejectionReason; comment?: string }) => void;
}

/** The rejection sheet; it starts empty each time it opens, since the parent mounts it only while visible. */
export function ReviewRejectModal({ visible, ...props }: ReviewRejectModalProps) {
  return visible ? <RejectSheet {...props} /> : null;
}

function RejectSheet({ reviewSummary, loading = false, onClose, onSubmit }: Omit<ReviewRejectModalProps, 'visible'>) {
  const { t } = useTranslation();
  const titleId = useId();
  const [reason, setReason] = useState<RejectionReason | null>(null);
  const [comment, setComment] = useState('');
  return (
    <ModalShell onClose={onClose} placement="responsive" labelledBy={titleId} className="flex max-h-[90vh] flex-col desktop:max-w-lg">
      <div className="flex items-center gap-2 border-b border-line px-4 py-3">
        <button type="button" onClick={onClose} aria-label={t('common.cancel')} className="flex h-9 w-9 items-center justify-center rounded-full hover:bg-surface-secondary">
          <Icon name="x" size={20} />
        </button>
        <h2 id={titleId} className="flex-1 pr-9 text-center text-base font-semibold text-ink">
          {t('reviews.reject.title')}
        </h2>
      </div>
      <div className="flex flex-col gap-4 overflow-y-auto p-4">
        {reviewSummary && <p className="line-clamp-2 text-sm text-ink-secondary">{reviewSummary}</p>}
        <fieldset className="flex flex-col gap-1">
          <legend className="mb-1 text-sm font-semibold text-ink">{t('reviews.reject.reasonLabel')}</legend>
          {REJECTION_REASONS.map((code) => (
            <label key={code} className="flex cursor-pointer items-center justify-between rounded-xl px-3 py-2.5 hover:bg-surface-secondary has-[:focus-visible]:outline has-[:focus-visible]:outline-2 has-[:focus-visible]:outline-primary">
              <input type="radio" name="reject-reason" className="sr-only" checked={reason === code} onChange={() => setReason(code)} />
              <span className="text-sm text-ink">{t(`reviews.rejectionReason.${code}`, { defaultValue: code })}</span>
              {reason === code && <Icon name="check" size={18} className="text-primary" />}
            </label>
          ))}
        </fieldset>
        <label className="flex flex-col gap-1">
          <span className="text-sm font-semibold text-ink">{t('reviews.reject.commentLabel')}</span>
          <textarea
            value={comment}
            maxLength={MAX_REJECTION_COMMENT}
            onChange={(e) => setComment(e.target.value)}
            placeholder={t('reviews.reject.commentPlaceholder')}
            rows={4}
            className="rounded-xl border border-line bg-surface px-3 py-2 text-sm text-ink focus:border-primary focus:outline-none"
          />
          <span className="self-end text-xs text-ink-secondary">
            {comment.length} / {MAX_REJECTION_COMMENT}
          </span>
        </label>
        <Button
          label={t('reviews.reject.submit')}
          variant="danger-outline"
          disabled={reason === null}
          loading={loading}
          onPress={() => reason && !loading && onSubmit(rejectionBody(reason, comment))}
        />
      </div>
    </ModalShell>
  );
}
