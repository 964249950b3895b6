import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, ModalShell, Spinner } from '../../../core/components';
import { OrderStatusBadge } from '../OrderStatusBadge';
import type { OrderStatusRecord } from '../orders.records';

/** The sheet that moves an order to another status; it cannot be closed while a change runs. */
export function OrderStatusPicker({
  statuses,
  currentStatusId,
  loading,
  submitting,
  submittingId,
  onSelect,
  onClose,
}: {
  statuses: readonly OrderStatusRecord[];
  currentStatusId: number;
  loading: boolean;
  submitting: boolean;
  submittingId: number | null;
  onSelect: (status: OrderStatusRecord) => void;
  onClose: () => void;
}) {
  const { t } = useTranslation();
  const titleId = useId();
  const close = () => {
    if (!submitting) onClose();
  };
  return (
    <ModalShell onClose={close} placement="responsive" labelledBy={titleId} className="flex flex-col gap-3 p-5 desktop:max-w-md">
      <div className="flex items-center justify-between">
        <h2 id={titleId} className="text-lg font-semibold text-ink">
          {t('orderDetail.changeStatusTitle')}
        </h2>
        <button type="button" aria-label={t('common.cancel')} onClick={close} className="rounded-full p-2 hover:bg-surface-secondary">
          <Icon name="x" size={20} />
        </button>
      </div>
      <p className="text-sm text-ink-secondary">{t('orderDetail.changeStatusDescription')}</p>
      {loading && statuses.length === 0 ? (
        <div className="flex justify-center py-4">
          <Spinner size={24} />
        </div>
      ) : (
        <ul className="flex flex-col gap-1" role="listbox" aria-label={t('orderDetail.changeStatusTitle')}>
          {statuses.map((status) => {
            const current = status.id === currentStatusId;
            const busy = submitting && submittingId === status.id;
            return (
              <li key={status.id}>
                <button
                  type="button"
                  role="option"
                  aria-selected={current}
                  disabled={submitting}
                  onClick={() => onSelect(status)}
                  data-status-id={status.id}
                  className={`flex w-full items-center justify-between rounded-xl px-3 py-3 text-left hover:bg-surface-secondary ${current ? 'bg-surface-secondary' : ''} ${
                    submitting && !busy ? 'opacity-50' : ''
                  }`}
                >
                  <OrderStatusBadge statusId={status.id} statusName={status.name} />
                  {busy ? <Spinner size={18} /> : current && <Icon name="check" size={18} />}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </ModalShell>
  );
}
