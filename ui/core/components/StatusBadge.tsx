/** The four tones every status pill of the cabinet uses (events, orders, reviews…). */
export type StatusTone = 'success' | 'warning' | 'danger' | 'neutral';

export const TONE_COLORS: Record<StatusTone, { background: string; text: string }> = {
  success: { background: '#E1F5EE', text: '#0F6E56' },
  warning: { background: '#FAEEDA', text: '#854F0B' },
  danger: { background: '#FBEAF0', text: '#993556' },
  neutral: { background: '#F1EFE8', text: '#5F5E5A' },
};

export function StatusBadge({ tone = 'neutral', label }: { tone?: StatusTone; label: string }) {
  const colors = TONE_COLORS[tone];
  return (
    <span
      data-tone={tone}
      className="inline-flex shrink-0 items-center whitespace-nowrap rounded-full px-2.5 py-1 text-xs font-semibold"
      style={{ backgroundColor: colors.background, color: colors.text }}
    >
      {label}
    </span>
  );
}
