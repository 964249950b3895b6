import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { BottomSheetPicker, FilterPills, SectionHeader, Skeleton } from '../../../core/components';
import { formatMoney, formatNumber, numberLocaleFor, type Currency } from '../../../core/format';
import { UTM_GROUPINGS, type UtmGrouping } from '../analytics.api';
import { FUNNEL_STEP_KEYS, type ConversionRecord, type FunnelStepRecord, type UtmRecord, type UtmRowRecord } from '../analytics.records';
import { funnelBarPct } from '../components/barList';
import { HorizontalBarList } from '../components/HorizontalBarList';
import { SalesIcon, type SalesIconName } from '../components/SalesIcon';
import { SalesSectionState } from '../components/SalesSectionState';
import { StatCard } from '../components/StatCard';
import { dropView, EMPTY_TAG, percentText, REMAINDER_LABEL, sourceLabel, utmRowTitles } from '../trafficLabels';
import { AnalyticsError } from './SalesViews';

interface TrafficProps {
  isLoading: boolean;
  isError: boolean;
  onRetry: () => void;
}

function Columns({ cells }: { cells: readonly { label: string; value: string }[] }) {
  return (
    <div className="mt-2 grid grid-cols-3 gap-2">
      {cells.map((c) => (
        <div key={c.label} className="flex flex-col">
          <span className="text-xs text-ink-secondary">{c.label}</span>
          <span className="text-sm font-semibold text-ink">{c.value}</span>
        </div>
      ))}
    </div>
  );
}

function UtmRow({ row, grouping, currency }: { row: UtmRowRecord; grouping: UtmGrouping; currency: Currency }) {
  const { t } = useTranslation();
  const { title, subtitle } = utmRowTitles(row, grouping, {
    noSource: t('analytics.utm.noSource'),
    noCampaign: t('analytics.utm.noCampaign'),
    noContent: t('analytics.utm.noContent'),
  });
  return (
    <li className="rounded-2xl border border-line bg-surface p-3" data-testid="utm-row">
      <div className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <p className="truncate text-sm font-semibold text-ink">{title}</p>
          {subtitle && <p className="truncate text-xs text-ink-secondary">{subtitle}</p>}
        </div>
        <span className="shrink-0 text-sm font-semibold text-ink">{formatMoney(row.revenue, currency, { compact: true })}</span>
      </div>
      <Columns
        cells={[
          { label: t('analytics.utm.row.views'), value: formatNumber(row.views) },
          { label: t('analytics.utm.row.orders'), value: formatNumber(row.orders) },
          { label: t('analytics.utm.row.conversion'), value: percentText(row.conversion_rate, 1, numberLocaleFor()) },
        ]}
      />
    </li>
  );
}

export function UtmView({ utm, groupBy, onGroupBy, isLoading, isError, onRetry }: TrafficProps & { utm: UtmRecord | null; groupBy: UtmGrouping; onGroupBy: (g: UtmGrouping) => void }) {
  const { t } = useTranslation();
  const [picking, setPicking] = useState(false);
  if (isError) return <AnalyticsError onRetry={onRetry} />;
  if (!utm && isLoading)
    return (
      <div className="flex flex-col gap-3">
        <div className="flex gap-3">
          <Skeleton className="flex-1" style={{ height: 112 }} />
          <Skeleton className="flex-1" style={{ height: 112 }} />
        </div>
        <Skeleton style={{ height: 180 }} />
        <Skeleton style={{ height: 64 }} />
        <Skeleton style={{ height: 64 }} />
      </div>
    );
  if (!utm) return null;
  if (!utm.flags.has_traffic)
    return <SalesSectionState icon="share-2" title={t('analytics.utm.empty.noTrafficTitle')} description={t('analytics.utm.empty.noTrafficDescription')} />;
  const currency: Currency = { code: utm.meta.currency_code || 'EUR' };
  const unattributed = (['direct', 'no_utm', 'unknown'] as const).filter((b) => utm.unattributed[b].sessions > 0);
  return (
    <div className="flex flex-col gap-6">
      <div className="grid grid-cols-2 gap-3">
        <StatCard size="large" label={t('analytics.utm.kpi.totalVisits')} value={formatNumber(utm.kpis.total_visits, true)} />
        <StatCard size="large" label={t('analytics.utm.kpi.uniqueVisitors')} value={formatNumber(utm.kpis.unique_visitors, true)} />
        <StatCard size="large" label={t('analytics.utm.kpi.taggedSales')} value={formatNumber(utm.kpis.tagged_sales_count, true)} />
        <StatCard size="large" label={t('analytics.utm.kpi.taggedRevenue')} value={formatMoney(utm.kpis.tagged_revenue, currency, { compact: true })} />
      </div>
      {!utm.flags.has_utm_labels && !utm.flags.utm_filter_active && (
        <div className="flex items-start gap-3 rounded-2xl bg-[#FAEEDA] p-4">
          <SalesIcon name="tag" size={20} color="#854F0B" />
          <div>
            <p className="text-sm font-semibold text-ink">{t('analytics.utm.noLabels.title')}</p>
            <p className="text-xs text-ink-secondary">{t('analytics.utm.noLabels.description')}</p>
          </div>
        </div>
      )}
      {utm.charts.sources_distribution.length > 0 && (
        <section className="flex flex-col gap-3">
          <SectionHeader title={t('analytics.utm.sourcesTitle')} />
          <HorizontalBarList
            color="#185FA5"
            items={utm.charts.sources_distribution.map((s) => ({
              label: sourceLabel(s.label, { other: t('analytics.utm.otherBucket'), noSource: t('analytics.utm.noSource') }),
              value: s.value,
              display: formatNumber(s.value, true),
              isRemainder: s.label === REMAINDER_LABEL,
            }))}
          />
        </section>
      )}
      {utm.charts.campaign_revenue.length > 0 && (
        <section className="flex flex-col gap-3">
          <SectionHeader title={t('analytics.utm.campaignsTitle')} />
          <HorizontalBarList
            color="#534AB7"
            items={utm.charts.campaign_revenue.slice(0, 6).map((c) => ({
              label: c.label === EMPTY_TAG ? t('analytics.utm.noCampaign') : c.label,
              value: c.revenue,
              display: formatMoney(c.revenue, currency, { compact: true }),
            }))}
          />
        </section>
      )}
      <section className="flex flex-col gap-3">
        <div className="flex items-center justify-between gap-3">
          <h2 className="text-base font-semibold text-ink">{t('analytics.utm.tableTitle')}</h2>
          <button
            type="button"
            onClick={() => setPicking(true)}
            aria-label={t('analytics.utm.changeGroupBy')}
            data-testid="utm-grouping"
            className="flex items-center gap-1 rounded-full bg-surface-secondary px-3 py-1.5 text-sm text-ink hover:bg-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
          >
            {t(`analytics.utm.groupBy.${groupBy}`)}
            <SalesIcon name="chevron-down" size={16} />
          </button>
        </div>
        {utm.rows.length > 0 ? (
          <ul className="flex flex-col gap-2">
            {utm.rows.map((row, i) => (
              <UtmRow key={`${row.source}|${row.medium}|${row.campaign}|${row.content}|${i}`} row={row} grouping={groupBy} currency={currency} />
            ))}
          </ul>
        ) : (
          <SalesSectionState icon="tag" title={t('analytics.utm.empty.tableTitle')} description={t('analytics.utm.empty.tableDescription')} />
        )}
      </section>
      {unattributed.length > 0 && (
        <section className="flex flex-col gap-3">
          <SectionHeader title={t('analytics.utm.unattributedTitle')} />
          {unattributed.map((bucket) => (
            <div key={bucket} className="flex items-center justify-between gap-3 rounded-2xl bg-surface-secondary p-4">
              <div className="min-w-0">
                <p className="text-sm font-semibold text-ink">{t(`analytics.utm.unattributed.${bucket}.title`)}</p>
                <p className="text-xs text-ink-secondary">{t(`analytics.utm.unattributed.${bucket}.description`)}</p>
              </div>
              <div className="flex shrink-0 flex-col items-end">
                <span className="text-base font-bold text-ink">{formatNumber(utm.unattributed[bucket].sessions, true)}</span>
                <span className="text-xs text-ink-secondary">{t('analytics.utm.row.sessions')}</span>
              </div>
            </div>
          ))}
        </section>
      )}
      <BottomSheetPicker
        visible={picking}
        title={t('analytics.utm.changeGroupBy')}
        options={UTM_GROUPINGS.map((g) => ({ id: g, label: t(`analytics.utm.groupBy.${g}`) }))}
        value={groupBy}
        onChange={(id) => {
          if (id !== null) onGroupBy(id as UtmGrouping);
          setPicking(false);
        }}
        onClose={() => setPicking(false)}
      />
    </div>
  );
}

const STEP_COLORS: Record<string, string> = { paid: '#0F6E56', order_created: '#534AB7' };

function FunnelStep({ step, max }: { step: FunnelStepRecord; max: number }) {
  const { t } = useTranslation();
  const drop = step.drop_from_prev_pct ?? null;
  const dropText = drop === null ? null : dropView(drop, numberLocaleFor());
  return (
    <li className="rounded-2xl bg-surface-secondary p-4" data-testid="funnel-step">
      <div className="flex items-start justify-between gap-3">
        <div>
          <p className="text-sm font-semibold text-ink">
            {step.step_index}. {t(`analytics.conversion.steps.${step.key}`, { defaultValue: step.key })}
          </p>
          <p className="flex items-center gap-2 text-base font-bold text-ink">
            {formatNumber(step.count)}
            {step.inferred && (
              <span className="flex items-center gap-1 text-xs font-medium text-[#854F0B]">
                <SalesIcon name="info" size={12} color="#854F0B" />
                {t('analytics.conversion.inferredBadge')}
              </span>
            )}
          </p>
        </div>
        {dropText && (
          <div className="flex flex-col items-end">
            <span className="text-xs text-ink-secondary">{t('analytics.conversion.dropOff')}</span>
            <span className="text-sm font-semibold" style={{ color: dropText.tone === 'loss' ? '#993556' : '#0F6E56' }}>
              {dropText.text}
            </span>
          </div>
        )}
      </div>
      <div className="mt-2 h-2 w-full rounded-full bg-line" aria-hidden="true">
        <div className="h-2 rounded-full" style={{ width: `${funnelBarPct(step.count, max)}%`, backgroundColor: STEP_COLORS[step.key] ?? '#185FA5' }} />
      </div>
    </li>
  );
}

type Breakdown = 'device' | 'channel' | 'payment' | 'event';
const BREAKDOWNS: readonly Breakdown[] = ['device', 'channel', 'payment', 'event'];
const BREAKDOWN_ICONS: Record<Breakdown, SalesIconName> = { device: 'smartphone', channel: 'share-2', payment: 'credit-card', event: 'trending-up' };

function breakdownRows(record: ConversionRecord, breakdown: Breakdown, t: (key: string, o?: Record<string, unknown>) => string) {
  const compact = (v: number) => formatNumber(v, true);
  const pct = (v: number) => percentText(v, 1, numberLocaleFor());
  const segment = (title: string, r: { page_views_pairs: number; checkout_started: number; ch_purchase_sessions: number }) => ({
    title,
    cells: [
      { label: t('analytics.conversion.row.views'), value: compact(r.page_views_pairs) },
      { label: t('analytics.conversion.row.checkout'), value: compact(r.checkout_started) },
      { label: t('analytics.conversion.row.purchases'), value: compact(r.ch_purchase_sessions) },
    ],
  });
  switch (breakdown) {
    case 'device':
      return record.by_device.map((r) => segment(t(`analytics.conversion.device.${r.device}`, { defaultValue: r.device }), r));
    case 'channel':
      return record.by_traffic_channel.map((r) => segment(t(`analytics.conversion.channel.${r.channel}`, { defaultValue: r.channel }), r));
    case 'payment':
      return record.by_payment_method.map((r) => ({
        title: r.label?.trim() || r.key,
        cells: [
          { label: t('analytics.conversion.row.orders'), value: compact(r.orders) },
          { label: t('analytics.conversion.row.paid'), value: compact(r.paid) },
          { label: t('analytics.conversion.row.conversion'), value: pct(r.conversion_pct) },
        ],
      }));
    default:
      return record.by_event.map((r) => ({
        title: r.name?.trim() || t('analytics.topRow.unnamed'),
        cells: [
          { label: t('analytics.conversion.row.views'), value: compact(r.page_views_pairs) },
          { label: t('analytics.conversion.row.paid'), value: compact(r.orders_paid) },
          { label: t('analytics.conversion.row.conversion'), value: pct(r.conversion_view_to_paid_pct) },
        ],
      }));
  }
}

/** The funnel as drawn: the service's steps, or the six steps at zero when it sent none. */
export function funnelSteps(funnel: readonly FunnelStepRecord[]): FunnelStepRecord[] {
  if (funnel.length > 0) return [...funnel];
  return FUNNEL_STEP_KEYS.map((key, i) => ({ key, count: 0, inferred: false, drop_from_prev_pct: null, step_index: i + 1 }));
}

export function ConversionView({ conversion, isLoading, isError, onRetry }: TrafficProps & { conversion: ConversionRecord | null }) {
  const { t } = useTranslation();
  const [breakdown, setBreakdown] = useState<Breakdown>('device');
  if (isError) return <AnalyticsError onRetry={onRetry} />;
  if (!conversion && isLoading)
    return (
      <div className="flex flex-col gap-3">
        <div className="flex gap-3">
          <Skeleton className="flex-1" style={{ height: 112 }} />
          <Skeleton className="flex-1" style={{ height: 112 }} />
        </div>
        <Skeleton style={{ height: 320 }} />
      </div>
    );
  if (!conversion) return null;
  const max = Math.max(1, ...conversion.funnel.map((s) => s.count));
  if (max <= 1 && conversion.kpis.event_page_view_pairs === 0)
    return <SalesSectionState icon="filter" title={t('analytics.conversion.empty.title')} description={t('analytics.conversion.empty.description')} />;
  const locale = numberLocaleFor();
  const rows = breakdownRows(conversion, breakdown, t);
  return (
    <div className="flex flex-col gap-6">
      <div className="grid grid-cols-2 gap-3">
        <StatCard size="large" label={t('analytics.conversion.kpi.views')} value={formatNumber(conversion.kpis.event_page_view_pairs, true)} />
        <StatCard size="large" label={t('analytics.conversion.kpi.paid')} value={formatNumber(conversion.kpis.orders_paid, true)} />
        <StatCard size="large" label={t('analytics.conversion.kpi.viewToPaid')} value={percentText(conversion.kpis.conversion_view_to_paid_pct, 2, locale)} />
        <StatCard size="large" label={t('analytics.conversion.kpi.checkoutToPaid')} value={percentText(conversion.kpis.conversion_checkout_to_paid_pct, 2, locale)} />
      </div>
      <section className="flex flex-col gap-3">
        <SectionHeader title={t('analytics.conversion.funnelTitle')} />
        <ol className="flex flex-col items-stretch gap-1">
          {funnelSteps(conversion.funnel).map((step, i) => (
            <div key={step.key} className="flex flex-col items-center gap-1">
              {i > 0 && <SalesIcon name="chevron-down" size={16} className="text-ink-secondary" />}
              <div className="w-full">
                <FunnelStep step={step} max={max} />
              </div>
            </div>
          ))}
        </ol>
      </section>
      <section className="flex flex-col gap-3">
        <SectionHeader title={t('analytics.conversion.breakdownTitle')} />
        <div className="-ml-6">
          <FilterPills
            value={breakdown}
            onChange={setBreakdown}
            label={t('analytics.conversion.breakdownTitle')}
            options={BREAKDOWNS.map((b) => ({ id: b, label: t(`analytics.conversion.breakdown.${b}`) }))}
          />
        </div>
        {rows.length > 0 ? (
          <ul className="flex flex-col gap-2">
            {rows.map((r, i) => (
              <li key={`${r.title}-${i}`} className="rounded-2xl border border-line bg-surface p-3">
                <p className="truncate text-sm font-semibold text-ink">{r.title}</p>
                <Columns cells={r.cells} />
              </li>
            ))}
          </ul>
        ) : (
          <SalesSectionState
            icon={BREAKDOWN_ICONS[breakdown]}
            title={t('analytics.conversion.empty.breakdownTitle')}
            description={t('analytics.conversion.empty.breakdownDescription')}
          />
        )}
      </section>
    </div>
  );
}
