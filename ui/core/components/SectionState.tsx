import type { ReactNode } from 'react';
import { Icon, type IconName } from './Icon';

export interface SectionStateProps {
  icon?: IconName;
  /** A domain's own icon, drawn in place of `icon`. */
  iconElement?: ReactNode;
  title: string;
  description?: string | null;
  actionLabel?: string | null;
  onActionPress?: (() => void) | null;
}

/** The standard empty, error and not-found block of lists and records. */
export function SectionState({ icon, iconElement, title, description, actionLabel, onActionPress }: SectionStateProps) {
  return (
    <div className="flex flex-col items-center gap-1.5 rounded-2xl border border-dashed border-line px-6 py-8 text-center">
      {iconElement ?? (icon && <Icon name={icon} size={22} className="mb-1 text-ink-secondary" />)}
      <p className="text-sm font-medium text-ink">{title}</p>
      {description && <p className="text-xs text-ink-secondary">{description}</p>}
      {actionLabel && onActionPress && (
        <button
          type="button"
          onClick={onActionPress}
          className="mt-1 rounded text-sm font-semibold text-primary hover:underline focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          {actionLabel}
        </button>
      )}
    </div>
  );
}

export interface SectionHeaderProps {
  title: string;
  actionLabel?: string | null;
  onActionPress?: (() => void) | null;
}

export function SectionHeader({ title, actionLabel, onActionPress }: SectionHeaderProps) {
  return (
    <div className="flex items-center justify-between gap-3">
      <h2 className="text-base font-semibold text-ink">{title}</h2>
      {actionLabel && onActionPress && (
        <button
          type="button"
          onClick={onActionPress}
          className="rounded text-sm font-medium text-primary hover:underline focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          {actionLabel}
        </button>
      )}
    </div>
  );
}
