import { useTranslation } from 'react-i18next';
import { Icon, type IconName } from '../../../core/components';
import { formatShortDate } from '../../../core/format';
import { SalesIcon, type SalesIconName } from '../../components/SalesIcon';
import type { OrdersAdvancedFilter } from '../orderFilters';

/** The period of a filter as one text; empty when no date is set. */
export function usePeriodText() {
  const { t } = useTranslation();
  return (from: string | null | undefined, to: string | null | undefined): string => {
    if (from && to) return from === to ? formatShortDate(from) : `${formatShortDate(from)} — ${formatShortDate(to)}`;
    if (from) return t('ordersFilters.rangeFrom', { from: formatShortDate(from) });
    if (to) return t('ordersFilters.rangeTo', { to: formatShortDate(to) });
    return '';
  };
}

function Chip({ icon, label, locked, onRemove, removeLabel }: { icon: SalesIconName; label: string; locked?: boolean; onRemove?: () => void; removeLabel: string }) {
  return (
    <span className="flex shrink-0 items-center gap-1.5 rounded-full bg-primary-tint py-1.5 pl-3 pr-1.5 text-sm text-ink">
      <SalesIcon name={icon} size={14} />
      <span className="max-w-[200px] truncate">{label}</span>
      {locked ? (
        <span className="px-1" title={removeLabel}>
          <Icon name="lock" size={14} />
        </span>
      ) : (
        <button
          type="button"
          aria-label={removeLabel}
          onClick={onRemove}
          className="flex h-6 w-6 items-center justify-center rounded-full hover:bg-white focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <Icon name={'x' satisfies IconName} size={14} />
        </button>
      )}
    </span>
  );
}

export function OrdersActiveFiltersChips({
  filter,
  lockedEventUuid,
  onChange,
}: {
  filter: OrdersAdvancedFilter;
  lockedEventUuid: string | null;
  onChange: (next: OrdersAdvancedFilter) => void;
}) {
  const { t } = useTranslation();
  const period = usePeriodText();
  const periodText = period(filter.dateFrom, filter.dateTo);
  const hasEvent = Boolean(filter.eventUuid);
  if (!hasEvent && periodText === '' && !filter.paymentMethod) return null;
  const eventLocked = hasEvent && filter.eventUuid === lockedEventUuid;
  return (
    <div className="scrollbar-none flex gap-2 overflow-x-auto px-6" data-testid="orders-filter-chips">
      {hasEvent && (
        <Chip
          icon="calendar"
          label={filter.eventName?.trim() || t('ordersFilters.chipEvent')}
          locked={eventLocked}
          removeLabel={eventLocked ? t('ordersFilters.eventLocked') : t('ordersFilters.eventClear')}
          onRemove={() => onChange({ ...filter, eventUuid: null, eventName: null })}
        />
      )}
      {periodText !== '' && (
        <Chip icon="clock" label={periodText} removeLabel={t('ordersFilters.clearPeriod')} onRemove={() => onChange({ ...filter, dateFrom: null, dateTo: null })} />
      )}
      {filter.paymentMethod && (
        <Chip
          icon="credit-card"
          label={filter.paymentMethodTitle?.trim() || t('ordersFilters.chipPayment')}
          removeLabel={t('ordersFilters.clearPayment')}
          onRemove={() => onChange({ ...filter, paymentMethod: null, paymentMethodTitle: null })}
        />
      )}
    </div>
  );
}
