import { useEffect, useRef, useState, type ChangeEvent, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Spinner } from '../../core/components';

export const MANUAL_CODE_MIN = 2;

/**
 * Ticket codes are printed in capitals: what is typed is shown and sent that way, as a device
 * keyboard set to capitals would. The caret stays where it was: the field is given the new text
 * here, so React finds it unchanged and does not move the caret to the end.
 */
function upperCaseTyped(event: ChangeEvent<HTMLInputElement>): string {
  const input = event.target;
  const typed = input.value;
  const upper = typed.toUpperCase();
  if (upper !== typed) {
    const { selectionStart, selectionEnd } = input;
    input.value = upper;
    // A letter whose capital is longer (ß) shifts the text; the caret then goes to the end.
    if (upper.length === typed.length && selectionStart !== null && selectionEnd !== null) input.setSelectionRange(selectionStart, selectionEnd);
  }
  return upper;
}

/** The refusal of a typed code, or null when it may be checked. */
export function manualCodeError(value: string): { count: number } | null {
  return value.trim().length < MANUAL_CODE_MIN ? { count: MANUAL_CODE_MIN } : null;
}

export interface ManualEntryProps {
  isScanning: boolean;
  onSubmit: (code: string) => Promise<void>;
}

/** A ticket code typed by hand, for a QR the camera cannot read. */
export function ManualEntry({ isScanning, onSubmit }: ManualEntryProps) {
  const { t } = useTranslation();
  const [value, setValue] = useState('');
  const [submitted, setSubmitted] = useState(false);
  const field = useRef<HTMLInputElement>(null);
  const error = submitted ? manualCodeError(value) : null;

  useEffect(() => {
    field.current?.focus();
  }, []);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setSubmitted(true);
    if (isScanning || manualCodeError(value)) return;
    await onSubmit(value.trim());
    setValue('');
    setSubmitted(false);
  };

  return (
    <form noValidate onSubmit={(e) => void submit(e)} className="flex flex-col gap-4 rounded-3xl bg-white/[0.07] p-5">
      <div>
        <h2 className="text-lg font-semibold text-white">{t('scanner.manual.title')}</h2>
        <p className="mt-1 text-sm text-neutral-400">{t('scanner.manual.description')}</p>
      </div>
      <div className="flex flex-col gap-1.5">
        <input
          ref={field}
          name="code"
          value={value}
          onChange={(e) => setValue(upperCaseTyped(e))}
          placeholder={t('scanner.manual.placeholder')}
          aria-label={t('scanner.manual.title')}
          aria-invalid={error ? true : undefined}
          aria-describedby={error ? 'manual-code-error' : undefined}
          autoCapitalize="characters"
          autoCorrect="off"
          autoComplete="off"
          spellCheck={false}
          enterKeyHint="go"
          className={`h-14 w-full rounded-2xl border bg-black/40 px-4 font-mono text-lg tracking-wide text-white placeholder:font-sans placeholder:text-neutral-500 focus:outline-none ${
            error ? 'border-red-500' : 'border-white/10 focus:border-primary'
          }`}
        />
        {error && (
          <p id="manual-code-error" className="text-sm text-red-400">
            {t('scanner.manualSchema.min', { count: error.count })}
          </p>
        )}
      </div>
      <button
        type="submit"
        disabled={isScanning}
        aria-busy={isScanning || undefined}
        className="flex h-14 w-full items-center justify-center rounded-2xl bg-primary text-base font-semibold text-white enabled:hover:opacity-90 disabled:opacity-60 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-white/70"
      >
        {isScanning ? <Spinner tone="light" label={t('scanner.manual.scanning')} /> : t('scanner.manual.submit')}
      </button>
    </form>
  );
}
