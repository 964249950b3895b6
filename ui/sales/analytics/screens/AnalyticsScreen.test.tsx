import { fireEvent, screen, within } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderApp } from '../../../tooling/renderApp';
import { signedInScreenTests } from '../../../tooling/signedInTests';
import { addDays, localDateText } from '../period';

const { server, api } = signedInScreenTests();

const ok = (data: unknown) => HttpResponse.json({ success: true, data });
const salesOf = (revenue: number, start: string, end: string) => ({
  kpis: { total_revenue: revenue },
  series: { sales_by_day: [] },
  meta: { currency_code: 'EUR', start_date: start, end_date: end },
});
const popular = {
  events: [{ event_uuid: 'e1', event_id: 1, name: 'Jazz', revenue: 1500, tickets_sold: 0, pct_of_capacity: null, uniq_viewers: 0 }],
  top_cards: { top_by_tickets: null, top_by_revenue: { value: 1500, name: 'Jazz' }, top_by_views: null, top_by_velocity: null },
  meta: { currency_code: 'EUR' },
};

describe('analytics', () => {
  it('compares with the days before the period and asks for UTM only on its sub-tab', async () => {
    const seen: string[] = [];
    server.use(
      http.get(api('/analytics/sales'), ({ request }) => {
        const q = new URL(request.url).searchParams;
        seen.push(`sales ${q.get('start_date')}..${q.get('end_date')}`);
        const current = q.get('end_date') === localDateText(new Date());
        return ok(salesOf(current ? 50 : 200, q.get('start_date')!, q.get('end_date')!));
      }),
      http.get(api('/analytics/popular'), () => ok(popular)),
      http.get(api('/analytics/utm'), ({ request }) => {
        seen.push(`utm ${new URL(request.url).searchParams.get('group_by')}`);
        return ok({
          flags: { has_traffic: false, has_utm_labels: false, utm_filter_active: false },
          kpis: { total_visits: 0, unique_visitors: 0, tagged_sales_count: 0, tagged_revenue: 0 },
          charts: { sources_distribution: [], campaign_revenue: [] },
          rows: [],
          unattributed: { direct: { sessions: 0 }, no_utm: { sessions: 0 }, unknown: { sessions: 0 } },
          meta: { currency_code: 'EUR' },
        });
      }),
      http.get(api('/events'), () => HttpResponse.json({ success: true, data: [], meta: { current_page: 1, last_page: 1, total: 0 }, links: {} })),
    );
    await renderApp('/analytics');
    const revenue = within(await screen.findByTestId('kpi-revenue', {}, { timeout: 5000 }));
    expect(await revenue.findByText('75% vs previous', {}, { timeout: 5000 })).toBeInTheDocument();
    expect(revenue.getByText('€50')).toBeInTheDocument();
    expect(screen.getByText('No sales for this period')).toBeInTheDocument();
    expect(screen.getByText('new')).toBeInTheDocument();
    const today = localDateText(new Date());
    expect(seen).toEqual(
      expect.arrayContaining([`sales ${addDays(today, -6)}..${today}`, `sales ${addDays(today, -13)}..${addDays(today, -7)}`]),
    );
    expect(seen.some((s) => s.startsWith('utm'))).toBe(false);

    fireEvent.click(screen.getByRole('button', { name: 'UTM' }));
    expect(await screen.findByText('No traffic for this period', {}, { timeout: 5000 })).toBeInTheDocument();
    expect(seen).toContain('utm source');
  }, 20_000);

  it('shows the error state when both sales and leaders fail', async () => {
    server.use(
      http.get(api('/analytics/sales'), () => HttpResponse.json({ message: 'boom' }, { status: 500 })),
      http.get(api('/analytics/popular'), () => HttpResponse.json({ message: 'boom' }, { status: 500 })),
      http.get(api('/events'), () => HttpResponse.json({ success: true, data: [], meta: { current_page: 1, last_page: 1, total: 0 }, links: {} })),
    );
    await renderApp('/analytics?period=30d');
    expect(await screen.findByText("Couldn't load analytics. Check your connection and try again.", {}, { timeout: 8000 })).toBeInTheDocument();
    expect(screen.getByTestId('period-selector')).toHaveTextContent('30 days');
  }, 20_000);
});
