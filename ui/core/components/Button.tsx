import type { ButtonHTMLAttributes } from 'react';
import { Icon, type IconName } from './Icon';
import { Spinner } from './Spinner';

export type ButtonVariant = 'primary' | 'secondary' | 'dark' | 'outline' | 'danger-outline';

export interface ButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'onClick' | 'children'> {
  label: string;
  onPress?: () => void;
  variant?: ButtonVariant;
  loading?: boolean;
  icon?: IconName;
  iconColor?: string;
}

const VARIANTS: Record<ButtonVariant, string> = {
  primary: 'bg-primary text-white',
  secondary: 'bg-surface-secondary text-ink',
  dark: 'bg-black text-white',
  outline: 'border border-line bg-surface text-ink',
  'danger-outline': 'border border-danger bg-transparent text-danger',
};

// The spinner is white where the button is filled dark, primary-coloured elsewhere.
const LIGHT_SPINNER = new Set<ButtonVariant>(['primary', 'dark']);

export function Button({
  label,
  onPress,
  variant = 'primary',
  loading = false,
  disabled = false,
  icon,
  iconColor,
  type = 'button',
  className,
  ...rest
}: ButtonProps) {
  const inactive = disabled || loading;
  return (
    <button
      {...rest}
      type={type}
      disabled={inactive}
      aria-busy={loading || undefined}
      onClick={inactive ? undefined : onPress}
      className={`relative inline-flex h-14 w-full items-center justify-center gap-2 rounded-2xl px-5 text-base font-semibold transition-opacity focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary ${
        VARIANTS[variant]
      } ${inactive ? 'cursor-default opacity-60' : 'hover:opacity-90'} ${className ?? ''}`}
    >
      {loading ? (
        <>
          <Spinner tone={LIGHT_SPINNER.has(variant) ? 'light' : 'primary'} />
          {/* The name stays for assistive technology while the spinner shows. */}
          <span className="sr-only">{label}</span>
        </>
      ) : (
        <>
          {icon && <Icon name={icon} size={20} color={iconColor ?? '#FFFFFF'} />}
          <span>{label}</span>
        </>
      )}
    </button>
  );
}
