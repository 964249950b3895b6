import { EventIcon, type EventIconName } from './EventIcon';

export interface StatDelta {
  direction?: 'up' | 'down' | 'neutral' | null;
  value: string;
}

export interface StatCardProps {
  label: string;
  value: string;
  sublabel?: string | null;
  delta?: StatDelta | null;
  size?: 'default' | 'large';
}

const DELTA_LOOK: Record<'up' | 'down' | 'other', { icon: EventIconName; color: string; text: string }> = {
  up: { icon: 'arrow-up', color: '#0F6E56', text: 'text-[#0F6E56]' },
  down: { icon: 'arrow-down', color: '#993556', text: 'text-[#993556]' },
  other: { icon: 'minus', color: '#5F5E5A', text: 'text-ink-secondary' },
};

/** A figure with its label, as on the event detail and the dashboard. */
export function StatCard({ label, value, sublabel, delta, size = 'default' }: StatCardProps) {
  const large = size === 'large';
  const look = DELTA_LOOK[delta?.direction === 'up' || delta?.direction === 'down' ? delta.direction : 'other'];
  return (
    <div className={`flex min-w-0 flex-1 flex-col gap-1 rounded-2xl bg-surface-secondary p-4 ${large ? 'min-h-[112px]' : ''}`}>
      <span className="text-sm text-ink-secondary">{label}</span>
      <span className={`truncate font-bold text-ink ${large ? 'text-3xl' : 'text-xl'}`}>{value}</span>
      {sublabel && <span className="text-xs text-ink-secondary">{sublabel}</span>}
      {delta && (
        <span className={`flex items-center gap-1 text-xs ${look.text}`}>
          <EventIcon name={look.icon} size={14} color={look.color} />
          {delta.value}
        </span>
      )}
    </div>
  );
}
