import { useTranslation } from 'react-i18next';
import type { DeltaView } from '../period';
import { SalesIcon, type SalesIconName } from './SalesIcon';

export interface StatCardProps {
  label: string;
  value: string;
  sublabel?: string | null;
  delta?: DeltaView | null;
  size?: 'default' | 'large';
  testId?: string;
  /** Marks the value's paint for the performance timeline (see core/paintMarks). */
  paintMark?: string;
}

const DELTA_LOOK: Record<DeltaView['direction'], { icon: SalesIconName; color: string }> = {
  up: { icon: 'arrow-up', color: '#0F6E56' },
  down: { icon: 'arrow-down', color: '#993556' },
  neutral: { icon: 'minus', color: '#5F5E5A' },
};

/** A figure with its label, and its change against the previous period when there is one. */
export function StatCard({ label, value, sublabel, delta, size = 'default', testId, paintMark }: StatCardProps) {
  const { t } = useTranslation();
  const large = size === 'large';
  const look = delta ? DELTA_LOOK[delta.direction] : null;
  return (
    <div data-testid={testId} className={`flex min-w-0 flex-1 flex-col gap-1 rounded-2xl bg-surface-secondary p-4 ${large ? 'min-h-[112px]' : ''}`}>
      <span className="text-sm text-ink-secondary">{label}</span>
      {/* Drawn afresh when the mark comes, so the mark's paint time is that moment, not the first value's. */}
      <span key={paintMark ?? ''} className={`truncate font-bold text-ink ${large ? 'text-3xl' : 'text-xl'}`} data-role="value" elementtiming={paintMark}>
        {value}
      </span>
      {sublabel && <span className="truncate text-xs text-ink-secondary">{sublabel}</span>}
      {delta && look && (
        <span className="flex items-center gap-1 text-xs" style={{ color: look.color }} data-direction={delta.direction}>
          <SalesIcon name={look.icon} size={14} color={look.color} />
          {t('analytics.deltaPct', { value: delta.value })}
        </span>
      )}
    </div>
  );
}
