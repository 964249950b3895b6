export interface ToggleProps {
  value: boolean;
  onValueChange: (value: boolean) => void;
  disabled?: boolean;
  accessibilityLabel?: string;
}

const TRACK_OFF = '#E5E3DD';
const TRACK_ON = '#185FA5';

/** An on/off switch; the track colour and the knob follow `value` over 180 ms. */
export function Toggle({ value, onValueChange, disabled = false, accessibilityLabel }: ToggleProps) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={value}
      aria-disabled={disabled || undefined}
      aria-label={accessibilityLabel}
      onClick={() => {
        if (!disabled) onValueChange(!value);
      }}
      className={`relative inline-flex shrink-0 rounded-[10px] p-[2px] focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary ${
        disabled ? 'cursor-default opacity-50' : ''
      }`}
      style={{
        width: 36,
        height: 20,
        backgroundColor: value ? TRACK_ON : TRACK_OFF,
        transition: 'background-color 180ms ease-in-out',
      }}
    >
      <span
        aria-hidden="true"
        className="block rounded-full bg-white shadow-[0_1px_2px_rgba(0,0,0,0.2)]"
        style={{
          width: 16,
          height: 16,
          transform: `translateX(${value ? 16 : 0}px)`,
          transition: 'transform 180ms ease-in-out',
        }}
      />
    </button>
  );
}
