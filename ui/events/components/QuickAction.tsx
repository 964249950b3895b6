import { EventIcon, type EventIconName } from './EventIcon';

export interface QuickActionProps {
  icon: EventIconName;
  label: string;
  onPress: () => void;
  primary?: string | null;
  secondary?: string | null;
}

/** A large action tile; with a figure it becomes a lower tile that shows it under the label. */
export function QuickAction({ icon, label, onPress, primary, secondary }: QuickActionProps) {
  const withFigure = typeof primary === 'string' && primary !== '';
  return (
    <button
      type="button"
      onClick={onPress}
      className={`flex min-w-0 flex-1 flex-col items-start gap-1.5 rounded-2xl bg-surface-secondary p-4 text-left hover:bg-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
        withFigure ? 'min-h-[104px]' : 'min-h-[112px]'
      }`}
    >
      <EventIcon name={icon} size={withFigure ? 20 : 24} color="#000000" />
      <span className="text-sm font-semibold text-ink">{label}</span>
      {withFigure && <span className="text-base font-bold text-ink">{primary}</span>}
      {withFigure && secondary && <span className="text-xs text-ink-secondary">{secondary}</span>}
    </button>
  );
}
