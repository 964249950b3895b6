import { SalesIcon, type SalesIconName } from './SalesIcon';

export interface SalesSectionStateProps {
  icon: SalesIconName;
  title: string;
  description?: string | null;
  actionLabel?: string | null;
  onActionPress?: (() => void) | null;
}

/** The shared empty and error block, with the sales screens' own icons. */
export function SalesSectionState({ icon, title, description, actionLabel, onActionPress }: SalesSectionStateProps) {
  return (
    <div className="flex flex-col items-center gap-1.5 rounded-2xl border border-dashed border-line px-6 py-8 text-center">
      <SalesIcon name={icon} size={22} className="mb-1 text-ink-secondary" />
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
