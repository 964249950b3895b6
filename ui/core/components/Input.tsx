import { forwardRef, useId, useState, type InputHTMLAttributes, type Ref, type TextareaHTMLAttributes } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, type IconName } from './Icon';

type FieldAttributes = Omit<InputHTMLAttributes<HTMLInputElement>, 'size'> &
  Pick<TextareaHTMLAttributes<HTMLTextAreaElement>, 'rows'>;

export interface InputProps extends FieldAttributes {
  label?: string;
  icon?: IconName;
  error?: string | null;
  secureTextEntry?: boolean;
  togglePassword?: boolean;
  multiline?: boolean;
  numberOfLines?: number;
}

/** A single- or multi-line text field with caption, icon, error line and an optional show-password eye. */
export const Input = forwardRef<HTMLInputElement | HTMLTextAreaElement, InputProps>(function Input(
  { label, icon, error, secureTextEntry, togglePassword, multiline, numberOfLines, className, id, type, ...field },
  ref,
) {
  const { t } = useTranslation();
  const ownId = useId();
  const fieldId = id ?? ownId;
  const errorId = `${fieldId}-error`;
  const [revealed, setRevealed] = useState(false);
  const hidden = togglePassword ? !revealed : Boolean(secureTextEntry);
  const frame = error ? 'border-danger bg-danger-tint' : 'border-transparent bg-surface-secondary';
  const padding = `${icon ? 'pl-12' : 'pl-4'} ${togglePassword ? 'pr-12' : 'pr-4'}`;
  const common = {
    id: fieldId,
    'aria-invalid': error ? true : undefined,
    'aria-describedby': error ? errorId : undefined,
    className: `w-full rounded-2xl border text-base text-ink placeholder:text-ink-tertiary focus:border-primary focus:outline-none ${frame} ${padding} ${className ?? ''}`,
  };

  return (
    <div className="flex w-full flex-col gap-1.5">
      {label && (
        <label htmlFor={fieldId} className="text-sm text-ink-secondary">
          {label}
        </label>
      )}
      <div className="relative">
        {icon && (
          <span className={`pointer-events-none absolute left-4 text-ink-tertiary ${multiline ? 'top-4' : 'top-1/2 -translate-y-1/2'}`}>
            <Icon name={icon} size={20} />
          </span>
        )}
        {multiline ? (
          <textarea
            {...(field as TextareaHTMLAttributes<HTMLTextAreaElement>)}
            {...common}
            ref={ref as Ref<HTMLTextAreaElement>}
            rows={numberOfLines ?? field.rows ?? 3}
            style={{ minHeight: 80, ...field.style }}
            className={`${common.className} resize-y py-3 align-top`}
          />
        ) : (
          <input
            {...field}
            {...common}
            ref={ref as Ref<HTMLInputElement>}
            type={hidden ? 'password' : type === 'password' ? 'text' : (type ?? 'text')}
            className={`${common.className} h-14`}
          />
        )}
        {togglePassword && !multiline && (
          <button
            type="button"
            aria-label={t(revealed ? 'common.hidePassword' : 'common.showPassword')}
            aria-pressed={revealed}
            aria-controls={fieldId}
            onClick={() => setRevealed((r) => !r)}
            className="absolute right-2 top-1/2 flex h-10 w-10 -translate-y-1/2 items-center justify-center rounded-xl text-ink-secondary hover:text-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
          >
            <Icon name={revealed ? 'eye-off' : 'eye'} size={20} />
          </button>
        )}
      </div>
      {error && (
        <p id={errorId} className="text-sm text-danger">
          {error}
        </p>
      )}
    </div>
  );
});
