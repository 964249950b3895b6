import { useTranslation } from 'react-i18next';
import type { CheckinStats } from '../checkin.records';

/** Entered, sold and the check-in share of the effective event. */
export function CheckinStatsBar({ stats }: { stats: CheckinStats }) {
  const { t } = useTranslation();
  const cells = [
    { value: String(stats.entered_count), label: t('scanner.stats.entered') },
    { value: String(stats.tickets_total), label: t('scanner.stats.sold') },
    { value: `${stats.percent}%`, label: t('scanner.stats.percent') },
  ];
  return (
    <dl data-testid="checkin-stats" className="grid grid-cols-3 divide-x divide-white/10 rounded-2xl bg-white/[0.07] py-3">
      {cells.map((cell) => (
        <div key={cell.label} className="flex flex-col-reverse items-center gap-0.5 px-2 text-center">
          <dt className="text-xs text-neutral-400">{cell.label}</dt>
          <dd className="text-xl font-bold tabular-nums text-white">{cell.value}</dd>
        </div>
      ))}
    </dl>
  );
}
