import { useId } from 'react';
import { Icon, type IconName } from './Icon';

export interface PickerRowProps {
  icon?: IconName;
  label?: string;
  value?: string | null;
  placeholder: string;
  error?: string | null;
  onPress: () => void;
  disabled?: boolean;
}

/** A field-like row that shows the chosen value and opens a picker when pressed. */
export function PickerRow({ icon, label, value, placeholder, error, onPress, disabled }: PickerRowProps) {
  const id = useId();
  const hasValue = typeof value === 'string' && value !== '';
  return (
    <div className="flex w-full flex-col gap-1.5">
      {label && (
        <span id={`${id}-label`} className="text-sm text-ink-secondary">
          {label}
        </span>
      )}
      <button
        type="button"
        onClick={onPress}
        disabled={disabled}
        aria-haspopup="dialog"
        aria-labelledby={label ? `${id}-label ${id}-value` : undefined}
        aria-invalid={error ? true : undefined}
        aria-describedby={error ? `${id}-error` : undefined}
        className={`flex h-14 w-full items-center gap-3 rounded-2xl border px-4 text-left focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary disabled:opacity-60 ${
          error ? 'border-danger bg-danger-tint' : 'border-transparent bg-surface-secondary'
        }`}
      >
        {icon && <Icon name={icon} size={20} className="shrink-0 text-ink-secondary" />}
        <span id={`${id}-value`} className={`min-w-0 flex-1 truncate text-base ${hasValue ? 'text-ink' : 'text-ink-tertiary'}`}>
          {hasValue ? value : placeholder}
        </span>
        <Icon name="chevron-down" size={20} className="shrink-0 text-ink-tertiary" />
      </button>
      {error && (
        <p id={`${id}-error`} className="text-sm text-danger">
          {error}
        </p>
      )}
    </div>
  );
}
