import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';
import { formatEventDate, formatLongDate, formatMoney, type Currency } from '../../../core/format';
import { labelOffsets, parseDay, weekdayKey, type DayValue } from '../period';
import { valueAxisTicks } from './axisScale';

const HEIGHT = 160;
const LINE = '#534AB7';

export interface SalesChartProps {
  days: readonly DayValue[];
  currency: Currency;
}

/** Indices of the highest points; none when every value is 0. */
export function peakIndices(values: readonly number[]): number[] {
  const max = Math.max(0, ...values);
  if (max <= 0) return [];
  return values.flatMap((v, i) => (v === max ? [i] : []));
}

/**
 * Revenue per day as a smooth area. The pointer and the arrow keys move one cursor; the value
 * under it is shown beside the chart and read out, and a table of every day stands in for the
 * drawing for screen readers.
 */
export function SalesChart({ days, currency }: SalesChartProps) {
  const { t, i18n } = useTranslation();
  const host = useRef<HTMLDivElement>(null);
  const plot = useRef<uPlot | null>(null);
  const [active, setActive] = useState<number | null>(null);
  const tableId = useId();

  const values = useMemo(() => days.map((d) => d.value), [days]);
  const money = useMemo(() => (v: number) => formatMoney(v, currency, { compact: true }), [currency]);
  const axisLabel = useMemo(() => {
    const weekly = days.length === 7;
    return (i: number) => {
      const day = days[i]?.date;
      if (!day) return '';
      return weekly ? t(`analytics.weekdayShort.${weekdayKey(day)}`) : formatEventDate(parseDay(day));
    };
    // The language is part of the labels.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [days, t, i18n.language]);

  useEffect(() => {
    const el = host.current;
    if (!el) return;
    const n = days.length;
    const splits = n === 7 ? days.map((_, i) => i) : labelOffsets(n);
    const peaks = peakIndices(values);
    const ticks = valueAxisTicks(Math.max(0, ...values));
    const opts: uPlot.Options = {
      width: Math.max(200, el.clientWidth),
      height: HEIGHT,
      // The right padding leaves room for half of the last day's label.
      padding: [16, 24, 8, 12],
      legend: { show: false },
      scales: { x: { time: false, range: n > 1 ? [0, n - 1] : [-1, 1] }, y: { range: () => [0, ticks.at(-1)!] } },
      cursor: { y: false, points: { size: 8, fill: LINE } },
      axes: [
        { splits: () => splits, values: (_u, vals) => vals.map((v) => axisLabel(v)), grid: { show: false }, size: 28, stroke: '#5F5E5A' },
        { values: (_u, vals) => vals.map((v) => money(v)), size: 56, splits: () => ticks, grid: { stroke: 'rgba(0,0,0,0.06)', width: 1 }, stroke: '#5F5E5A' },
      ],
      series: [
        {},
        {
          label: t('analytics.chart.revenue'),
          stroke: LINE,
          width: 2,
          paths: uPlot.paths.spline?.(),
          fill: (u) => {
            const gradient = u.ctx.createLinearGradient(0, u.bbox.top, 0, u.bbox.top + u.bbox.height);
            gradient.addColorStop(0, 'rgba(83,74,183,0.22)');
            gradient.addColorStop(1, 'rgba(83,74,183,0)');
            return gradient;
          },
          points: { show: true, size: 6, fill: LINE, filter: () => peaks },
        },
      ],
      hooks: { setCursor: [(u) => setActive(u.cursor.idx ?? null)] },
    };
    const chart = new uPlot(opts, [days.map((_, i) => i), values], el);
    plot.current = chart;
    const resize = new ResizeObserver(() => chart.setSize({ width: Math.max(200, el.clientWidth), height: HEIGHT }));
    resize.observe(el);
    return () => {
      resize.disconnect();
      chart.destroy();
      plot.current = null;
    };
  }, [days, values, money, axisLabel, t]);

  const moveTo = (index: number) => {
    const chart = plot.current;
    const i = Math.max(0, Math.min(days.length - 1, index));
    setActive(i);
    if (chart) chart.setCursor({ left: chart.valToPos(i, 'x'), top: chart.valToPos(values[i] ?? 0, 'y') });
  };
  const onKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    const keys: Record<string, number> = { ArrowRight: 1, ArrowLeft: -1 };
    if (e.key in keys) moveTo((active ?? (keys[e.key]! > 0 ? -1 : days.length)) + keys[e.key]!);
    else if (e.key === 'Home') moveTo(0);
    else if (e.key === 'End') moveTo(days.length - 1);
    else return;
    e.preventDefault();
  };

  const current = active !== null ? days[active] : undefined;
  return (
    <div className="rounded-2xl bg-surface-secondary p-2">
      <div className="flex min-h-[20px] items-baseline justify-between px-2 text-xs text-ink-secondary" aria-live="polite">
        {current ? (
          <>
            <span>{formatLongDate(parseDay(current.date))}</span>
            <span className="font-semibold text-ink" data-testid="chart-value">
              {formatMoney(current.value, currency)}
            </span>
          </>
        ) : (
          <span>{t('analytics.chart.hint')}</span>
        )}
      </div>
      <div
        ref={host}
        tabIndex={0}
        role="img"
        aria-label={t('analytics.chart.label')}
        aria-describedby={tableId}
        data-testid="sales-chart"
        data-days={days.length}
        onKeyDown={onKeyDown}
        onBlur={() => setActive(null)}
        className="w-full rounded-xl focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
      />
      <table id={tableId} className="sr-only">
        <caption>{t('analytics.chart.tableCaption')}</caption>
        <thead>
          <tr>
            <th scope="col">{t('analytics.chart.date')}</th>
            <th scope="col">{t('analytics.chart.revenue')}</th>
          </tr>
        </thead>
        <tbody>
          {days.map((d) => (
            <tr key={d.date}>
              <td>{formatLongDate(parseDay(d.date))}</td>
              <td>{formatMoney(d.value, currency)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
