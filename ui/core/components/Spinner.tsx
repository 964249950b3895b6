export type SpinnerTone = 'primary' | 'light';

export interface SpinnerProps {
  /** Width and height in pixels. */
  size?: number;
  /** Primary on light surfaces; light on dark or filled ones. */
  tone?: SpinnerTone;
  /** Names the spinner as a progress indicator; without it the spinner is decoration and hidden. */
  label?: string;
  className?: string;
}

const TONES: Record<SpinnerTone, string> = {
  primary: 'border-line border-t-primary',
  light: 'border-white/30 border-t-white',
};

/** The app's one loading indicator: a turning ring. */
export function Spinner({ size = 20, tone = 'primary', label, className }: SpinnerProps) {
  return (
    <span
      role={label ? 'progressbar' : undefined}
      aria-label={label}
      aria-hidden={label ? undefined : true}
      data-spinner=""
      className={`inline-block shrink-0 animate-spin rounded-full ${TONES[tone]} ${className ?? ''}`}
      style={{ width: size, height: size, borderWidth: size >= 24 ? 3 : 2 }}
    />
  );
}
