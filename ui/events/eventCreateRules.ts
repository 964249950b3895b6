import { primarySubtag } from '../core/format';
import type { EventCreateBody, EventMetadata, ScheduleSlotBody } from './events.records';

export const NAME_MAX_LENGTH = 255;
export const PRICE_PATTERN = /^\d+(?:[.,]\d{1,2})?$/;
const TWO_HOURS_MS = 7_200_000;

export interface EventCreateValues {
  name: string;
  currency_id: number | null;
  ticket_price: string;
  has_date: boolean;
  event_date: Date | null;
  has_time_start: boolean;
  time_start: Date | null;
  has_time_end: boolean;
  time_end: Date | null;
  publish: boolean;
}

export const EVENT_CREATE_DEFAULTS: EventCreateValues = {
  name: '',
  currency_id: null,
  ticket_price: '0',
  has_date: false,
  event_date: null,
  has_time_start: false,
  time_start: null,
  has_time_end: false,
  time_end: null,
  publish: true,
};

/** The translation key of what is wrong with a name, or null. */
export function nameError(name: string): string | null {
  const trimmed = name.trim();
  if (trimmed.length < 1) return 'eventCreate.errors.nameRequired';
  if (trimmed.length > NAME_MAX_LENGTH) return 'eventCreate.errors.nameTooLong';
  return null;
}

export function priceError(price: string): string | null {
  const trimmed = price.trim();
  return trimmed === '' || PRICE_PATTERN.test(trimmed) ? null : 'eventCreate.errors.priceInvalid';
}

/** What the price field keeps of a keystroke: digits and decimal marks only. */
export const sanitizePriceInput = (text: string): string => text.replace(/[^\d.,]/g, '');

const withPoint = (price: string) => price.trim().replace(',', '.');

/** The hint that 0 means free shows only for an empty price or a bare "0". */
export function isFreePrice(price: string): boolean {
  const value = withPoint(price);
  return value === '' || value === '0';
}

export function priceNumber(price: string): number {
  const value = withPoint(price);
  if (value === '') return 0;
  const number = Number(value);
  return Number.isFinite(number) && number >= 0 ? number : 0;
}

/** The event language matching the UI's, when the service knows it. */
export function matchingLanguageId(languages: EventMetadata['languages'], uiLanguage: string): number | null {
  const wanted = primarySubtag(uiLanguage);
  const found = languages.find((language) => language.code.toLowerCase() === wanted);
  return found ? found.id : null;
}

export function createBody(values: EventCreateValues, metadata: EventMetadata | undefined, uiLanguage: string): EventCreateBody {
  const price = priceNumber(values.ticket_price);
  const body: EventCreateBody = {
    name: values.name.trim(),
    currency_id: values.currency_id,
    ticket_price: price,
    ticket_type: price > 0 ? 'paid' : 'free',
    publish: values.publish,
  };
  const languageId = metadata ? matchingLanguageId(metadata.languages, uiLanguage) : null;
  if (languageId !== null) body.event_languages = [languageId];
  return body;
}

function atTime(day: Date, time: Date | null): Date {
  const result = new Date(day.getFullYear(), day.getMonth(), day.getDate());
  if (time) result.setHours(time.getHours(), time.getMinutes(), 0, 0);
  return result;
}

/**
 * The first schedule slot of a new event, in the device's zone: the picked day (today when only
 * times were picked) at the start time or midnight, ending at the end time when that comes
 * later, else two hours after the start. Null when nothing was picked.
 */
export function firstSlot(values: EventCreateValues, now: Date = new Date()): ScheduleSlotBody | null {
  if (!values.has_date && !values.has_time_start && !values.has_time_end) return null;
  const day = values.has_date && values.event_date ? values.event_date : now;
  const start = atTime(day, values.has_time_start ? values.time_start : null);
  let end = values.has_time_end && values.time_end ? atTime(day, values.time_end) : null;
  if (!end || end.getTime() <= start.getTime()) end = new Date(start.getTime() + TWO_HOURS_MS);
  return { date_start: start.toISOString(), date_end: end.toISOString(), visible: true };
}

/** The currency to start with: the organizer's own when the service offers it, else the first. */
export function presetCurrency(currencies: EventMetadata['currencies'], preferred: number | null | undefined): number | null {
  if (currencies.length === 0) return null;
  if (preferred !== null && preferred !== undefined && currencies.some((c) => c.id === preferred)) return preferred;
  return currencies[0]!.id;
}

/** The next full hour from now: where a start-time picker begins. */
export function nextFullHour(now: Date = new Date()): Date {
  const next = new Date(now);
  next.setMinutes(0, 0, 0);
  next.setHours(next.getHours() + 1);
  return next;
}
