import { format, formatDistanceToNow, isValid, parseISO } from 'date-fns';
import { dateLocaleFor, intlLocaleFor } from './locale';

export type DateInput = Date | string | number | null | undefined;

/** A valid date from a date value or an ISO 8601 text; null for anything else. */
export function toDate(input: DateInput): Date | null {
  let date: Date | null = null;
  if (input instanceof Date) date = input;
  else if (typeof input === 'string' && input.trim() !== '') date = parseISO(input.trim());
  else if (typeof input === 'number' && Number.isFinite(input)) date = new Date(input);
  return date && isValid(date) ? date : null;
}

function formatPattern(input: DateInput, pattern: string): string {
  const date = toDate(input);
  if (!date) return '';
  try {
    return format(date, pattern, { locale: dateLocaleFor() });
  } catch {
    return '';
  }
}

export const formatEventDate = (input: DateInput): string => formatPattern(input, 'd MMM');

/** As `formatEventDate`, but a text that is not a date comes back as it was. */
export function formatShortDate(input: DateInput): string {
  const text = formatPattern(input, 'd MMM');
  if (text === '' && typeof input === 'string') return input;
  return text;
}

export const formatLongDate = (input: DateInput): string => formatPattern(input, 'd MMMM yyyy');
/** The 24-hour clock time ("18:05"), as the time pickers and their placeholders write it. */
export const formatClockTime = (input: DateInput): string => formatPattern(input, 'HH:mm');
export const formatShortDateTime = (input: DateInput): string => formatPattern(input, 'd MMM, HH:mm');
export const formatEventDateTime = (input: DateInput): string => formatPattern(input, 'd MMMM, HH:mm');

/** The distance from now in words, with the language's words for "ago" and "in". */
export function formatRelativeTime(input: DateInput): string {
  const date = toDate(input);
  if (!date) return '';
  try {
    return formatDistanceToNow(date, { addSuffix: true, locale: dateLocaleFor() });
  } catch {
    return '';
  }
}

/**
 * The platform's date-time text for `locale` in `timeZone`. No zone, or "UTC", means the
 * system's own zone; when the platform refuses the zone or the options, its default text.
 */
export function formatDateInTimezone(
  input: DateInput,
  timeZone: string | null | undefined,
  locale: string,
  options: Intl.DateTimeFormatOptions = {},
): string {
  const date = toDate(input);
  if (!date) return '';
  const zone = !timeZone || timeZone === 'UTC' ? undefined : timeZone;
  locale = intlLocaleFor(locale);
  try {
    return new Intl.DateTimeFormat(locale, { ...options, timeZone: zone }).format(date);
  } catch {
    try {
      return date.toLocaleString(locale);
    } catch {
      return date.toLocaleString();
    }
  }
}
