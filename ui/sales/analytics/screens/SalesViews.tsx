import { lazy, Suspense } from 'react';
import { useTranslation } from 'react-i18next';
import { SectionHeader, SectionState, Skeleton, SkeletonRow } from '../../../core/components';
import { SalesSectionState } from '../components/SalesSectionState';
import { formatMoney, formatNumber, type Currency } from '../../../core/format';
import type { PopularEvent, PopularRecord, SalesRecord, TopCard } from '../analytics.records';
import { StatCard } from '../components/StatCard';
import { TopEventRow } from '../components/TopEventRow';
import { deltaView, fillDays } from '../period';

// The chart library is loaded with the chart, not with the screen's first paint.
const SalesChart = lazy(() => import('../components/SalesChart').then((m) => ({ default: m.SalesChart })));

export const ticketSum = (sales: SalesRecord | null): number =>
  (sales?.series.sales_by_day ?? []).reduce((sum, day) => sum + day.tickets_sold, 0);

export interface ViewProps {
  isLoading: boolean;
  isError: boolean;
  onRetry: () => void;
  onOpenEvent: (uuid: string) => void;
}

export function AnalyticsError({ onRetry }: { onRetry: () => void }) {
  const { t } = useTranslation();
  return (
    <SectionState
      icon="alert-triangle"
      title={t('common.error')}
      description={t('analytics.error.description')}
      actionLabel={t('common.retry')}
      onActionPress={onRetry}
    />
  );
}

function EventRows({ events, currency, loading, onOpenEvent }: { events: readonly PopularEvent[] | null; currency: Currency; loading: boolean; onOpenEvent: (uuid: string) => void }) {
  const { t } = useTranslation();
  if (!events && loading) return <>{[0, 1, 2].map((i) => <SkeletonRow key={i} height={48} />)}</>;
  if (!events || events.length === 0)
    return <SalesSectionState icon="trending-up" title={t('analytics.empty.topTitle')} description={t('analytics.empty.topDescription')} />;
  return (
    <div className="flex flex-col gap-2">
      {events.map((e) => (
        <TopEventRow key={e.event_uuid} event={e} currency={currency} onPress={onOpenEvent} />
      ))}
    </div>
  );
}

export function SalesView({ sales, previousSales, popular, isLoading, isError, onRetry, onOpenEvent }: ViewProps & { sales: SalesRecord | null; previousSales: SalesRecord | null; popular: PopularRecord | null }) {
  const { t } = useTranslation();
  if (isError) return <AnalyticsError onRetry={onRetry} />;
  const currency: Currency = { code: sales?.meta.currency_code || 'EUR' };
  const revenue = sales?.kpis.total_revenue ?? 0;
  const tickets = ticketSum(sales);
  const revenueDelta = previousSales ? deltaView(revenue, previousSales.kpis.total_revenue) : null;
  const ticketsDelta = previousSales ? deltaView(tickets, ticketSum(previousSales)) : null;
  const days = sales ? fillDays(sales.meta.start_date, sales.meta.end_date, sales.series.sales_by_day) : [];
  return (
    <div className="flex flex-col gap-6">
      {!sales && isLoading ? (
        <div className="flex gap-3">
          <Skeleton className="flex-1" style={{ height: 112 }} />
          <Skeleton className="flex-1" style={{ height: 112 }} />
        </div>
      ) : (
        <div className="flex gap-3">
          <StatCard size="large" testId="kpi-revenue" label={t('analytics.kpi.revenue')} value={formatMoney(revenue, currency, { compact: true })} delta={revenueDelta} />
          <StatCard size="large" testId="kpi-tickets" label={t('analytics.kpi.tickets')} value={formatNumber(tickets, true)} delta={ticketsDelta} />
        </div>
      )}
      <section className="flex flex-col gap-3">
        <SectionHeader title={t('analytics.chart.revenueByDay')} />
        {!sales && isLoading ? (
          <Skeleton style={{ height: 180 }} />
        ) : sales && sales.series.sales_by_day.length > 0 ? (
          <Suspense fallback={<Skeleton style={{ height: 180 }} />}>
            <SalesChart days={days} currency={currency} />
          </Suspense>
        ) : (
          <SalesSectionState icon="bar-chart" title={t('analytics.empty.salesTitle')} description={t('analytics.empty.salesDescription')} />
        )}
      </section>
      <section className="flex flex-col gap-3">
        <SectionHeader title={t('analytics.topEvents')} />
        <EventRows events={popular ? popular.events.slice(0, 5) : null} currency={currency} loading={isLoading} onOpenEvent={onOpenEvent} />
      </section>
    </div>
  );
}

function topCardValue(card: TopCard, format: (v: number) => string): { value: string; name: string | null } {
  if (!card) return { value: '—', name: null };
  return { value: format(card.value), name: card.name?.trim() || null };
}

export function TopView({ popular, isLoading, isError, onRetry, onOpenEvent }: ViewProps & { popular: PopularRecord | null }) {
  const { t } = useTranslation();
  if (isError) return <AnalyticsError onRetry={onRetry} />;
  const currency: Currency = { code: popular?.meta.currency_code || 'EUR' };
  const cards = popular
    ? [
        { key: 'tickets', ...topCardValue(popular.top_cards.top_by_tickets, (v) => formatNumber(v, true)) },
        { key: 'revenue', ...topCardValue(popular.top_cards.top_by_revenue, (v) => formatMoney(v, currency, { compact: true })) },
        { key: 'views', ...topCardValue(popular.top_cards.top_by_views, (v) => formatNumber(v, true)) },
        { key: 'velocity', ...topCardValue(popular.top_cards.top_by_velocity, (v) => formatNumber(Math.round(v), true)) },
      ]
    : null;
  return (
    <div className="flex flex-col gap-6">
      <div className="grid grid-cols-2 gap-3">
        {cards
          ? cards.map((c) => <StatCard key={c.key} size="large" label={t(`analytics.topCard.${c.key}`)} value={c.value} sublabel={c.name} />)
          : [0, 1, 2, 3].map((i) => <Skeleton key={i} style={{ height: 112 }} />)}
      </div>
      <section className="flex flex-col gap-3">
        <SectionHeader title={t('analytics.allEvents')} />
        <EventRows events={popular?.events ?? null} currency={currency} loading={isLoading} onOpenEvent={onOpenEvent} />
      </section>
    </div>
  );
}
