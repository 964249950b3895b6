import { useNavigate } from '@tanstack/react-router';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { BottomSheetPicker, FilterPills } from '../../../core/components';
import type { UtmGrouping } from '../analytics.api';
import { SalesIcon } from '../components/SalesIcon';
import { searchOf, selectionOf, type AnalyticsSearch } from '../analyticsSearch';
import { PERIOD_PRESETS, type PeriodPreset } from '../period';
import { ANALYTICS_TABS, useAnalytics, useAnalyticsEventOptions, type AnalyticsSelection } from '../useAnalytics';
import { SalesView, TopView } from './SalesViews';
import { ConversionView, UtmView } from './TrafficViews';

const ALL_EVENTS = '__all';

/** Sales over a period with the change against the period before, traffic sources and the purchase funnel. */
export function AnalyticsScreen({ search, onSearchChange }: { search: AnalyticsSearch; onSearchChange: (next: AnalyticsSearch) => void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const selection = selectionOf(search);
  const { preset, eventUuid, tab, groupBy } = selection;
  const change = (patch: Partial<AnalyticsSelection>) => onSearchChange(searchOf({ ...selection, ...patch }));
  const setPreset = (p: PeriodPreset) => change({ preset: p });
  const setEventUuid = (uuid: string | null) => change({ eventUuid: uuid });
  const setTab = (next: AnalyticsSelection['tab']) => change({ tab: next });
  const setGroupBy = (g: UtmGrouping) => change({ groupBy: g });
  const [picker, setPicker] = useState<'period' | 'event' | null>(null);
  const { data, isLoading, isError, refresh } = useAnalytics({ preset, eventUuid, tab, groupBy });
  const events = useAnalyticsEventOptions();

  const eventOptions = [
    { id: ALL_EVENTS, label: t('analytics.eventAll') },
    ...(events.data?.data ?? []).map((e) => ({ id: e.uuid, label: e.name?.trim() || t('analytics.topRow.unnamed') })),
  ];
  const chosenEvent = eventUuid ? eventOptions.find((o) => o.id === eventUuid)?.label : null;
  const openEvent = (uuid: string) => void navigate({ to: '/events/$uuid', params: { uuid } });
  const retry = () => void refresh();
  const viewProps = { isLoading, isError, onRetry: retry, onOpenEvent: openEvent };

  return (
    <div className="mx-auto flex w-full max-w-3xl flex-col gap-4 px-6 py-6" data-testid="analytics-screen">
      <div className="flex items-center justify-between gap-3">
        <h1 className="text-2xl font-bold text-ink">{t('analytics.title')}</h1>
        <button
          type="button"
          aria-label={t('analytics.changePeriod')}
          onClick={() => setPicker('period')}
          className="flex h-10 w-10 items-center justify-center rounded-full bg-surface-secondary hover:bg-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <SalesIcon name="calendar" size={20} />
        </button>
      </div>
      <div className="flex gap-3">
        <button
          type="button"
          aria-label={t('analytics.changePeriod')}
          data-testid="period-selector"
          onClick={() => setPicker('period')}
          className="flex min-w-0 flex-1 items-center gap-2 rounded-2xl bg-surface-secondary px-4 py-3 text-sm text-ink hover:bg-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <SalesIcon name="clock" size={16} />
          <span className="flex-1 truncate text-left">{t(`analytics.preset.${preset}`)}</span>
          <SalesIcon name="chevron-down" size={16} />
        </button>
        <button
          type="button"
          aria-label={t('analytics.selectEvent')}
          data-testid="event-selector"
          onClick={() => setPicker('event')}
          className="flex min-w-0 flex-1 items-center gap-2 rounded-2xl bg-surface-secondary px-4 py-3 text-sm hover:bg-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <span className={`flex-1 truncate text-left ${chosenEvent ? 'text-ink' : 'text-ink-secondary'}`}>{chosenEvent ?? t('analytics.eventAll')}</span>
          <SalesIcon name="chevron-down" size={16} />
        </button>
      </div>
      <div className="-mx-6">
        <FilterPills value={tab} onChange={setTab} label={t('analytics.title')} options={ANALYTICS_TABS.map((id) => ({ id, label: t(`analytics.tabs.${id}`) }))} />
      </div>
      {tab === 'sales' && <SalesView sales={data.sales} previousSales={data.previousSales} popular={data.popular} {...viewProps} />}
      {tab === 'top' && <TopView popular={data.popular} {...viewProps} />}
      {tab === 'utm' && <UtmView utm={data.utm} groupBy={groupBy} onGroupBy={setGroupBy} {...viewProps} />}
      {tab === 'conversion' && <ConversionView conversion={data.conversion} {...viewProps} />}

      <BottomSheetPicker
        visible={picker === 'period'}
        title={t('analytics.changePeriod')}
        options={PERIOD_PRESETS.map((p) => ({ id: p, label: t(`analytics.preset.${p}`) }))}
        value={preset}
        onChange={(id) => {
          if (id !== null) setPreset(id as PeriodPreset);
          setPicker(null);
        }}
        onClose={() => setPicker(null)}
      />
      <BottomSheetPicker
        visible={picker === 'event'}
        title={t('analytics.selectEvent')}
        searchable
        searchPlaceholder={t('analytics.eventSearchPlaceholder')}
        options={eventOptions}
        value={eventUuid ?? ALL_EVENTS}
        onChange={(id) => {
          setEventUuid(id === null || id === ALL_EVENTS ? null : String(id));
          setPicker(null);
        }}
        onClose={() => setPicker(null)}
      />
    </div>
  );
}
