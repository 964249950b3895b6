import { useNavigate } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { Button, SectionState, SkeletonRow, StatusBadge, Toggle } from '../../core/components';
import { PaymentIcon } from '../components/PaymentIcon';
import {
  CUSTOM_METHODS_LIST_PARAMS,
  useCustomPaymentMethods,
  useReorderCustomPaymentMethods,
  useToggleCustomPaymentMethodActive,
} from '../payments.queries';
import type { CustomPaymentMethod } from '../payments.records';
import { useFailureToast } from '../screens.shared';
import { reorderedIds } from './customMethodRules';

const MOVE =
  'flex h-9 w-9 items-center justify-center rounded-lg text-ink-secondary hover:bg-surface-secondary disabled:opacity-30 focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary';

export function CustomMethodsList() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const query = useCustomPaymentMethods(CUSTOM_METHODS_LIST_PARAMS);
  const reorder = useReorderCustomPaymentMethods();
  const toggle = useToggleCustomPaymentMethodActive();
  const failed = useFailureToast();
  const create = () => void navigate({ to: '/payments/custom-methods/new' });

  let body;
  if (query.isPending) body = [0, 1].map((i) => <SkeletonRow key={i} />);
  else if (query.isError && !query.data)
    body = <SectionState icon="alert-triangle" title={t('common.error')} actionLabel={t('common.retry')} onActionPress={() => void query.refetch()} />;
  else if (query.data.data.length === 0)
    body = (
      <SectionState
        iconElement={<PaymentIcon name="credit-card" size={22} className="mb-1 text-ink-secondary" />}
        title={t('customPaymentMethods.noMethods')}
        description={t('customPaymentMethods.noMethodsDescription')}
        actionLabel={t('customPaymentMethods.createFirst')}
        onActionPress={create}
      />
    );
  else {
    const methods = query.data.data;
    const ids = methods.map((m) => m.id);
    const move = (method: CustomPaymentMethod, step: -1 | 1) =>
      reorder.mutate(reorderedIds(ids, method.id, step), { onError: (error) => failed(error) });
    body = (
      <>
        {typeof query.data.meta?.total === 'number' && (
          <p className="text-sm text-ink-secondary">{t('customPaymentMethods.total', { total: query.data.meta.total })}</p>
        )}
        <ul className="flex flex-col gap-2" aria-label={t('customPaymentMethods.listLabel')}>
          {methods.map((method, index) => {
            const state = t(method.is_active ? 'customPaymentMethods.active' : 'customPaymentMethods.inactive');
            return (
              <li key={method.id} className="flex items-center gap-2 rounded-2xl border border-line bg-surface p-2 pl-3" data-method-id={method.id}>
                <button
                  type="button"
                  onClick={() => void navigate({ to: '/payments/custom-methods/$id', params: { id: String(method.id) } })}
                  className="flex min-w-0 flex-1 items-center gap-3 rounded-xl p-1 text-left hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
                >
                  <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl bg-surface-secondary text-ink-secondary">
                    <PaymentIcon name="credit-card" size={20} />
                  </span>
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-base font-semibold text-ink">{method.title}</span>
                    <span className="block text-sm text-ink-secondary">{state}</span>
                  </span>
                  <StatusBadge tone={method.is_active ? 'success' : 'neutral'} label={state} />
                </button>
                <Toggle
                  value={method.is_active}
                  disabled={toggle.isPending && toggle.variables?.id === method.id}
                  accessibilityLabel={t('customPaymentMethods.toggleLabel', { title: method.title })}
                  onValueChange={(isActive) => toggle.mutate({ id: method.id, isActive }, { onError: (error) => failed(error) })}
                />
                <div className="flex flex-col">
                  <button
                    type="button"
                    className={MOVE}
                    disabled={index === 0 || reorder.isPending}
                    aria-label={t('customPaymentMethods.moveUp', { title: method.title })}
                    onClick={() => move(method, -1)}
                  >
                    <PaymentIcon name="arrow-up" size={16} />
                  </button>
                  <button
                    type="button"
                    className={MOVE}
                    disabled={index === methods.length - 1 || reorder.isPending}
                    aria-label={t('customPaymentMethods.moveDown', { title: method.title })}
                    onClick={() => move(method, 1)}
                  >
                    <PaymentIcon name="arrow-down" size={16} />
                  </button>
                </div>
              </li>
            );
          })}
        </ul>
      </>
    );
  }

  return (
    <div className="flex flex-col gap-3">
      <Button variant="dark" icon="plus" label={t('customPaymentMethods.create')} onPress={create} />
      {body}
    </div>
  );
}
