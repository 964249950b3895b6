import { useTranslation } from 'react-i18next';
import { EventIcon, type EventIconName } from './EventIcon';

export interface ChoiceRowProps {
  icon: EventIconName;
  label: string;
  value: string | null;
  placeholder: string;
  onPress: () => void;
  onClear: () => void;
}

/** A picker row that can be emptied again: a set row shows a clear cross instead of its chevron. */
export function ChoiceRow({ icon, label, value, placeholder, onPress, onClear }: ChoiceRowProps) {
  const { t } = useTranslation();
  const hasValue = value !== null && value !== '';
  return (
    <div className="flex min-w-0 flex-1 flex-col gap-1.5">
      <span className="text-sm text-ink-secondary">{label}</span>
      <div className="relative">
        <button
          type="button"
          onClick={onPress}
          aria-haspopup="dialog"
          aria-label={hasValue ? `${label}: ${value}` : label}
          className="flex h-14 w-full items-center gap-3 rounded-2xl bg-surface-secondary pl-4 pr-12 text-left focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <EventIcon name={icon} size={20} className="shrink-0 text-ink-secondary" />
          <span className={`min-w-0 flex-1 truncate text-base ${hasValue ? 'text-ink' : 'text-ink-tertiary'}`}>{hasValue ? value : placeholder}</span>
        </button>
        {hasValue ? (
          <button
            type="button"
            aria-label={`${t('common.clear')}: ${label}`}
            onClick={onClear}
            className="absolute right-2 top-1/2 flex h-9 w-9 -translate-y-1/2 items-center justify-center rounded-full text-ink-tertiary hover:text-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
          >
            <EventIcon name="x-circle" size={20} />
          </button>
        ) : (
          <EventIcon name="chevron-down" size={20} className="pointer-events-none absolute right-4 top-1/2 -translate-y-1/2 text-ink-tertiary" />
        )}
      </div>
    </div>
  );
}
