import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Icon, ModalShell, Spinner } from '../../../core/components';
import { EventFilterSection } from '../../components/EventFilterSection';
import { countActiveFilters, DATE_RANGE_PRESETS, dateRangeFromPreset, rangePresetForDates, type OrdersAdvancedFilter } from '../orderFilters';
import { useOrderPaymentMethods } from '../orders.queries';
import { usePeriodText } from './OrdersActiveFiltersChips';

/** The advanced filter of the orders list, edited on a copy that only "Apply" stores. */
export function OrdersFiltersModal({
  initial,
  lockedEventUuid,
  lockedEventName,
  onApply,
  onClose,
}: {
  initial: OrdersAdvancedFilter;
  lockedEventUuid: string | null;
  lockedEventName: string | null;
  onApply: (filter: OrdersAdvancedFilter) => void;
  onClose: () => void;
}) {
  const { t } = useTranslation();
  const titleId = useId();
  const [draft, setDraft] = useState<OrdersAdvancedFilter>({ ...initial });
  const methods = useOrderPaymentMethods();
  const period = usePeriodText();
  const count = countActiveFilters(draft, lockedEventUuid);
  const activePreset = rangePresetForDates(draft.dateFrom, draft.dateTo);
  const locked = lockedEventUuid !== null;
  const periodText = period(draft.dateFrom, draft.dateTo);

  const reset = () => setDraft(locked ? { eventUuid: lockedEventUuid, eventName: lockedEventName } : {});
  const apply = () => {
    onApply(locked ? { ...draft, eventUuid: lockedEventUuid, eventName: lockedEventName || draft.eventName } : draft);
  };

  return (
    <ModalShell onClose={onClose} placement="responsive" labelledBy={titleId} className="flex max-h-[90vh] flex-col desktop:max-w-lg">
      <div className="flex items-center justify-between gap-2 border-b border-line px-4 py-3">
        <button type="button" onClick={onClose} className="text-sm font-semibold text-primary">
          {t('common.cancel')}
        </button>
        <h2 id={titleId} className="text-base font-semibold text-ink">
          {t('ordersFilters.title')}
        </h2>
        <button type="button" onClick={reset} disabled={count === 0} className="text-sm font-semibold text-primary disabled:opacity-40">
          {t('ordersFilters.reset')}
        </button>
      </div>
      <div className="flex min-h-0 flex-1 flex-col gap-6 overflow-y-auto p-4">
        <EventFilterSection
          eventUuid={draft.eventUuid}
          eventName={locked ? lockedEventName || draft.eventName : draft.eventName}
          locked={locked}
          texts={{
            section: t('ordersFilters.eventSection'),
            choose: t('ordersFilters.eventChoose'),
            searchPlaceholder: t('ordersFilters.eventSearchPlaceholder'),
            empty: t('ordersFilters.eventEmpty'),
            clear: t('ordersFilters.eventClear'),
            locked: t('ordersFilters.eventLocked'),
            cancel: t('common.cancel'),
          }}
          onChange={(uuid, name) => setDraft({ ...draft, eventUuid: uuid, eventName: name })}
        />
        <section className="flex flex-col gap-2">
          <h3 className="text-sm font-semibold text-ink-secondary">{t('ordersFilters.periodSection')}</h3>
          <div className="flex flex-wrap gap-2" role="group" aria-label={t('ordersFilters.periodSection')}>
            {DATE_RANGE_PRESETS.map((preset) => {
              const active = preset === activePreset;
              return (
                <button
                  key={preset}
                  type="button"
                  aria-pressed={active}
                  onClick={() => {
                    if (active) setDraft({ ...draft, dateFrom: null, dateTo: null });
                    else {
                      const range = dateRangeFromPreset(preset);
                      setDraft({ ...draft, dateFrom: range.from, dateTo: range.to });
                    }
                  }}
                  className={`rounded-full px-4 py-2 text-sm focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
                    active ? 'bg-black font-semibold text-white' : 'bg-surface-secondary text-ink hover:bg-line'
                  }`}
                >
                  {t(`ordersFilters.preset.${preset}`)}
                </button>
              );
            })}
          </div>
          {periodText !== '' && <p className="text-sm text-ink-secondary">{periodText}</p>}
        </section>
        <section className="flex flex-col gap-2">
          <h3 className="text-sm font-semibold text-ink-secondary">{t('ordersFilters.paymentSection')}</h3>
          {methods.isLoading ? (
            <Spinner size={20} />
          ) : (
            <div role="radiogroup" aria-label={t('ordersFilters.paymentSection')} className="flex flex-col">
              {[{ value: '', title: t('ordersFilters.paymentAny') }, ...(methods.data ?? [])].map((method) => {
                const checked = (draft.paymentMethod ?? '') === method.value;
                return (
                  <button
                    key={method.value || 'any'}
                    type="button"
                    role="radio"
                    aria-checked={checked}
                    onClick={() =>
                      setDraft({ ...draft, paymentMethod: method.value || null, paymentMethodTitle: method.value ? method.title : null })
                    }
                    className="flex items-center justify-between rounded-xl px-3 py-2.5 text-left text-sm text-ink hover:bg-surface-secondary"
                  >
                    <span>{method.title}</span>
                    {checked && <Icon name="check" size={16} />}
                  </button>
                );
              })}
            </div>
          )}
        </section>
      </div>
      <div className="border-t border-line p-4">
        <Button label={count > 0 ? t('ordersFilters.applyWithCount', { count }) : t('ordersFilters.apply')} onPress={apply} />
      </div>
    </ModalShell>
  );
}
