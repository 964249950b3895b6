import { Spinner } from '../../core/components';

/** The text "Save" at the right of a page's top bar; muted while there is nothing to save. */
export function HeaderSaveButton({ label, onPress, disabled, saving }: { label: string; onPress: () => void; disabled: boolean; saving: boolean }) {
  const inactive = disabled || saving;
  return (
    <button
      type="button"
      onClick={inactive ? undefined : onPress}
      aria-disabled={inactive || undefined}
      aria-busy={saving || undefined}
      className={`flex h-10 items-center gap-2 rounded-xl px-3 text-base font-semibold focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
        inactive ? 'cursor-default text-ink-tertiary' : 'text-primary hover:bg-primary-tint'
      }`}
    >
      {saving && <Spinner size={16} />}
      {label}
    </button>
  );
}
