import type { ReactNode } from 'react';
import { Toggle } from '../../core/components';
import { EventIcon, type EventIconName } from './EventIcon';

export interface NavRowProps {
  icon: EventIconName;
  title: string;
  subtitle?: string | null;
  onPress: () => void;
  tone?: 'default' | 'danger';
  /** Subtitle lines shown before it is cut. */
  lines?: 1 | 2;
}

/** A row that opens another screen or an action: icon, title, a short summary and a chevron. */
export function NavRow({ icon, title, subtitle, onPress, tone = 'default', lines = 1 }: NavRowProps) {
  const danger = tone === 'danger';
  return (
    <button
      type="button"
      onClick={onPress}
      className="flex w-full items-center gap-3 rounded-2xl bg-surface-secondary px-4 py-3 text-left focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <EventIcon name={icon} size={20} className={`shrink-0 ${danger ? 'text-danger' : 'text-ink-secondary'}`} />
      <span className="flex min-w-0 flex-1 flex-col">
        <span className={`text-base font-medium ${danger ? 'text-danger' : 'text-ink'}`}>{title}</span>
        {subtitle && <span className={`text-sm text-ink-secondary ${lines === 2 ? 'line-clamp-2' : 'truncate'}`}>{subtitle}</span>}
      </span>
      {!danger && <EventIcon name="chevron-right" size={18} className="shrink-0 text-ink-tertiary" />}
    </button>
  );
}

export interface ToggleRowProps {
  icon?: ReactNode;
  label: string;
  description?: string;
  value: boolean;
  onChange: (value: boolean) => void;
  disabled?: boolean;
}

export function ToggleRow({ icon, label, description, value, onChange, disabled }: ToggleRowProps) {
  return (
    <div className="flex items-center gap-3">
      {icon}
      <div className="min-w-0 flex-1">
        <p className="text-base font-medium text-ink">{label}</p>
        {description && <p className="text-sm text-ink-secondary">{description}</p>}
      </div>
      <Toggle value={value} onValueChange={onChange} disabled={disabled} accessibilityLabel={label} />
    </div>
  );
}
