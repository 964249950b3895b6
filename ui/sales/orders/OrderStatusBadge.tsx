import { useTranslation } from 'react-i18next';
import { StatusBadge } from '../../core/components';
import { orderStatusTone, resolveOrderStatusKey } from './orderStatus';

/** The one status pill of an order, wherever an order is shown. */
export function OrderStatusBadge({ statusId, statusName }: { statusId: number | null | undefined; statusName?: string | null }) {
  const { t } = useTranslation();
  const key = resolveOrderStatusKey(statusId, statusName);
  const label = key ? t(`orderStatus.${key}`) : (statusName ?? '');
  if (label === '') return null;
  return <StatusBadge tone={orderStatusTone(key)} label={label} />;
}
