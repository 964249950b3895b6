import { useNavigate } from '@tanstack/react-router';
import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { SectionHeader, SectionState, Skeleton, SkeletonRow } from '../../core/components';
import { useAuthStore } from '../../core/auth';
import { formatMoney, formatNumber } from '../../core/format';
import { PAINT_MARKS } from '../../core/paintMarks';
import { SalesIcon, type SalesIconName } from '../analytics/components/SalesIcon';
import { StatCard } from '../analytics/components/StatCard';
import { dashboardInitials, firstName, greetingKey, ticketsSoldFigure } from './dashboardRules';
import { EventCard } from './EventCard';
import { OrderCard } from './OrderCard';
import { useDashboard } from './useDashboard';

// The orders screens are addressed by path: they live in their own part of the app.
const ORDERS_PATH = '/orders';
const orderPath = (signature: string) => `${ORDERS_PATH}/${encodeURIComponent(signature)}`;

function QuickAction({ icon, label, onPress }: { icon: SalesIconName; label: string; onPress: () => void }) {
  return (
    <button
      type="button"
      onClick={onPress}
      className="flex min-h-[96px] min-w-0 flex-1 flex-col items-start justify-between gap-2 rounded-2xl bg-surface-secondary p-4 text-left hover:bg-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <SalesIcon name={icon} size={22} color="#000000" />
      <span className="text-sm font-semibold text-ink">{label}</span>
    </button>
  );
}

function Section({ title, onSeeAll, children, testId }: { title: string; onSeeAll: () => void; children: ReactNode; testId: string }) {
  const { t } = useTranslation();
  return (
    <section className="flex min-w-0 flex-1 flex-col gap-3" data-testid={testId}>
      <SectionHeader title={title} actionLabel={t('dashboard.seeAll')} onActionPress={onSeeAll} />
      {children}
    </section>
  );
}

/** The home tab: a greeting, today's figures, quick actions, the next events and the latest orders. */
export function DashboardScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const go = (to: string) => void navigate({ to });
  const userName = useAuthStore((s) => s.user?.name ?? null);
  const [hour] = useState(() => new Date().getHours());
  const { data, loading, isError, refresh } = useDashboard();
  const { stats, salesToday, upcomingEvents, recentOrders } = data;

  const currencyCode = salesToday?.meta.currency_code || stats?.currency?.code || null;
  const salesValue = salesToday ? formatMoney(salesToday.kpis.total_revenue, { code: currencyCode, symbol: salesToday.meta.currency_code ? null : stats?.currency?.symbol }) : '—';
  const tickets = ticketsSoldFigure(salesToday, stats);
  // The figures are drawn with their data once both of their reads have settled.
  const figuresSettled = !loading.stats && !loading.salesToday;

  return (
    <div className="mx-auto flex w-full max-w-5xl flex-col gap-6 px-6 py-6" data-testid="dashboard-screen">
      <header className="flex items-center justify-between gap-4">
        <div className="min-w-0">
          {/* The greeting stands where a title would; the screen's title stays for assistive technology. */}
          <h1 className="sr-only">{t('tabs.overview')}</h1>
          <p className="text-sm text-ink-secondary">{t(`dashboard.${greetingKey(hour)}`)}</p>
          <p className="truncate text-3xl font-bold text-ink" data-testid="greeting-name">
            {firstName(userName) ?? t('dashboard.fallbackName')}
          </p>
        </div>
        <button
          type="button"
          aria-label={t('dashboard.profile')}
          onClick={() => go('/profile')}
          className="flex h-12 w-12 shrink-0 items-center justify-center rounded-full bg-primary-tint text-base font-bold text-primary hover:opacity-90 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary"
        >
          {dashboardInitials(userName)}
        </button>
      </header>

      {!stats && !salesToday && (loading.stats || loading.salesToday) ? (
        <div className="flex gap-3">
          <Skeleton className="flex-1" style={{ height: 92 }} />
          <Skeleton className="flex-1" style={{ height: 92 }} />
        </div>
      ) : (
        <div className="flex gap-3">
          <StatCard testId="sales-today" label={t('dashboard.salesToday')} value={salesValue || '—'} paintMark={figuresSettled ? PAINT_MARKS.homeFigures : undefined} />
          <StatCard testId="tickets-sold" label={t('dashboard.ticketsSold')} value={tickets === null ? '—' : formatNumber(tickets)} />
        </div>
      )}

      <div className="flex gap-3">
        <QuickAction icon="plus" label={t('dashboard.quickActions.create')} onPress={() => go('/events/create')} />
        <QuickAction icon="maximize" label={t('dashboard.quickActions.scan')} onPress={() => go('/scanner')} />
        <QuickAction icon="bar-chart" label={t('dashboard.quickActions.report')} onPress={() => go('/analytics')} />
      </div>

      <div className="flex flex-col gap-6 lg:flex-row">
        <Section title={t('dashboard.upcomingEvents')} onSeeAll={() => go('/events')} testId="dashboard-events">
          {upcomingEvents.length === 0 && loading.events ? (
            <>
              <SkeletonRow />
              <SkeletonRow />
            </>
          ) : upcomingEvents.length > 0 ? (
            <div className="flex flex-col gap-2">
              {upcomingEvents.map((e, i) => (
                <EventCard key={e.uuid} event={e} first={i === 0} onPress={(uuid) => void navigate({ to: '/events/$uuid', params: { uuid } })} />
              ))}
            </div>
          ) : (
            <SectionState
              icon="calendar"
              title={t('dashboard.empty.eventsTitle')}
              description={t('dashboard.empty.eventsDescription')}
              actionLabel={t('events.createFirst')}
              onActionPress={() => go('/events/create')}
            />
          )}
        </Section>
        <Section title={t('dashboard.recentOrders')} onSeeAll={() => go(ORDERS_PATH)} testId="dashboard-orders">
          {recentOrders.length === 0 && loading.orders ? (
            <SkeletonRow />
          ) : recentOrders.length > 0 ? (
            <div className="flex flex-col gap-2">
              {recentOrders.map((o) => (
                <OrderCard key={o.signature} order={o} onPress={(signature) => go(orderPath(signature))} />
              ))}
            </div>
          ) : (
            <SectionState icon="inbox" title={t('dashboard.empty.ordersTitle')} description={t('dashboard.empty.ordersDescription')} />
          )}
        </Section>
      </div>

      {isError && (
        <SectionState
          icon="alert-triangle"
          title={t('common.error')}
          description={t('dashboard.error.description')}
          actionLabel={t('common.retry')}
          onActionPress={() => void refresh()}
        />
      )}
    </div>
  );
}
