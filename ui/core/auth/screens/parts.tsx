import { Link, useCanGoBack, useRouter } from '@tanstack/react-router';
import { useCallback, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { FieldError, FieldErrors, FieldValues, Path, Resolver, UseFormSetError } from 'react-hook-form';
import type { FieldErrors as ServiceFieldErrors } from '../../api';
import { Spinner } from '../../components/Spinner';
import { SIGN_IN_PATH } from '../gate';
import type { FormErrors } from '../signInRules';
import { PASSWORD_MIN_LENGTH } from '../signInRules';

/** A form resolver from one of the sign-in rule functions; messages are translation keys. */
export function rulesResolver<V extends FieldValues>(validate: (values: V) => FormErrors<string>): Resolver<V> {
  return (values) => {
    const errors = validate(values);
    if (Object.keys(errors).length === 0) return { values, errors: {} };
    const out: Record<string, FieldError> = {};
    for (const [field, m] of Object.entries(errors)) if (m) out[field] = { type: 'rule', message: m.key };
    return { values: {}, errors: out as FieldErrors<V> };
  };
}

/** The text under a field: a rule's translated message, or the service's own words. */
export function useFieldErrorText(): (error: FieldError | undefined) => string | undefined {
  const { t } = useTranslation();
  return useCallback(
    (error) => {
      if (!error?.message) return undefined;
      return error.type === 'server' ? error.message : t(error.message, { count: PASSWORD_MIN_LENGTH });
    },
    [t],
  );
}

/**
 * Puts a failed request's words under the fields: each field the service named gets its first
 * message; when it named none of this form's fields, the text goes under `fallbackField`.
 */
export function showServiceErrors<V extends FieldValues>(
  setError: UseFormSetError<V>,
  fields: ReadonlyArray<Path<V>>,
  fallbackField: Path<V>,
  text: string,
  serviceErrors?: ServiceFieldErrors,
): void {
  let placed = false;
  for (const field of fields) {
    const list: unknown = serviceErrors?.[field];
    const first: unknown = Array.isArray(list) ? list[0] : undefined;
    if (typeof first === 'string' && first !== '') {
      setError(field, { type: 'server', message: first });
      placed = true;
    }
  }
  if (!placed) setError(fallbackField, { type: 'server', message: text });
}

/** Back to the previous screen, or to sign-in when the screen was opened directly. */
export function useGoBack(): () => void {
  const router = useRouter();
  const canGoBack = useCanGoBack();
  return useCallback(() => {
    if (canGoBack) router.history.back();
    else void router.navigate({ to: SIGN_IN_PATH, replace: true });
  }, [canGoBack, router]);
}

export function ScreenTitle({ title, subtitle }: { title: string; subtitle: string }) {
  return (
    <div className="flex flex-col gap-2">
      <h1 className="text-[28px] font-bold leading-tight text-ink">{title}</h1>
      <p className="text-base text-ink-secondary">{subtitle}</p>
    </div>
  );
}

export function BackArrow({ onPress }: { onPress: () => void }) {
  const { t } = useTranslation();
  return (
    <button
      type="button"
      onClick={onPress}
      aria-label={t('common.back')}
      className="-ml-2 flex h-10 w-10 items-center justify-center rounded-xl text-ink hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      <svg width={24} height={24} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={2} strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
        <line x1="19" y1="12" x2="5" y2="12" />
        <polyline points="12 19 5 12 12 5" />
      </svg>
    </button>
  );
}

export function OrDivider() {
  const { t } = useTranslation();
  return (
    <div className="flex items-center gap-3 text-sm text-ink-tertiary" role="separator">
      <span className="h-px flex-1 bg-line" />
      <span>{t('auth.login.orEmail')}</span>
      <span className="h-px flex-1 bg-line" />
    </div>
  );
}

export function GoogleLogo() {
  return (
    <svg width={20} height={20} viewBox="0 0 48 48" aria-hidden="true" focusable="false">
      <path fill="#EA4335" d="M24 9.5c3.54 0 6.71 1.22 9.21 3.6l6.85-6.85C35.9 2.38 30.47 0 24 0 14.62 0 6.51 5.38 2.56 13.22l7.98 6.19C12.43 13.72 17.74 9.5 24 9.5z" />
      <path fill="#4285F4" d="M46.98 24.55c0-1.57-.15-3.09-.38-4.55H24v9.02h12.94c-.58 2.96-2.26 5.48-4.78 7.18l7.73 6c4.51-4.18 7.09-10.36 7.09-17.65z" />
      <path fill="#FBBC05" d="M10.53 28.59c-.48-1.45-.76-2.99-.76-4.59s.27-3.14.76-4.59l-7.98-6.19C.92 16.46 0 20.12 0 24c0 3.88.92 7.54 2.56 10.78l7.97-6.19z" />
      <path fill="#34A853" d="M24 48c6.48 0 11.93-2.13 15.89-5.81l-7.73-6c-2.15 1.45-4.92 2.3-8.16 2.3-6.26 0-11.57-4.22-13.47-9.91l-7.98 6.19C6.51 42.62 14.62 48 24 48z" />
    </svg>
  );
}

export function AppleLogo() {
  return (
    <svg width={20} height={20} viewBox="0 0 24 24" fill="currentColor" aria-hidden="true" focusable="false">
      <path d="M16.37 12.6c-.02-2.3 1.88-3.41 1.97-3.47-1.07-1.57-2.74-1.78-3.33-1.8-1.42-.14-2.77.83-3.49.83-.72 0-1.83-.81-3.01-.79-1.55.02-2.98.9-3.78 2.29-1.61 2.8-.41 6.94 1.16 9.21.77 1.11 1.68 2.36 2.88 2.31 1.16-.05 1.6-.75 3-.75s1.79.75 3.01.72c1.25-.02 2.04-1.13 2.8-2.25.88-1.29 1.25-2.54 1.27-2.6-.03-.01-2.44-.94-2.48-3.7zM14.07 5.85c.64-.77 1.07-1.85.95-2.92-.92.04-2.03.61-2.69 1.38-.59.68-1.11 1.78-.97 2.83 1.02.08 2.07-.52 2.71-1.29z" />
    </svg>
  );
}

/** A provider button: its logo and label, or a spinner in their place while it runs. */
export function ProviderButton({ label, logo, busy, onPress }: { label: string; logo: ReactNode; busy: boolean; onPress: () => void }) {
  return (
    <button
      type="button"
      onClick={busy ? undefined : onPress}
      disabled={busy}
      aria-busy={busy || undefined}
      className={`relative inline-flex h-14 w-full items-center justify-center gap-3 rounded-2xl border border-line bg-surface px-5 text-base font-semibold text-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary ${
        busy ? 'cursor-default opacity-60' : 'hover:bg-surface-secondary'
      }`}
    >
      {busy ? (
        <>
          <Spinner />
          <span className="sr-only">{label}</span>
        </>
      ) : (
        <>
          {logo}
          <span>{label}</span>
        </>
      )}
    </button>
  );
}

export function TextLink({ to, children }: { to: '/login' | '/register' | '/forgot-password'; children: ReactNode }) {
  return (
    <Link to={to} className="font-semibold text-primary hover:underline focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
      {children}
    </Link>
  );
}
