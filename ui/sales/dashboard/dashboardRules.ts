import type { StatusTone } from '../../core/components';
import type { SalesRecord } from '../analytics/analytics.records';
import type { EventSummary, OrganizerTotals } from './dashboardEvents.api';

export type GreetingKey = 'greetingNight' | 'greetingMorning' | 'greetingDay' | 'greetingEvening';

/** The greeting for a local hour of the day. */
export function greetingKey(hour: number): GreetingKey {
  if (hour < 5) return 'greetingNight';
  if (hour < 12) return 'greetingMorning';
  if (hour < 18) return 'greetingDay';
  return 'greetingEvening';
}

const words = (name: string | null | undefined) => (name ?? '').trim().split(/\s+/).filter((w) => w !== '');

/** The first word of the user's name; null when there is none. */
export function firstName(name: string | null | undefined): string | null {
  return words(name)[0] ?? null;
}

/** First letters of the first two words, upper-cased; "ZE" for a user without a name. */
export function dashboardInitials(name: string | null | undefined): string {
  const letters = words(name)
    .slice(0, 2)
    .map((w) => Array.from(w)[0] ?? '')
    .join('')
    .toUpperCase();
  return letters === '' ? 'ZE' : letters;
}

/**
 * The "Tickets sold" figure: today's tickets once today's sales are known (0 on a day without
 * sales), else the all-time total, else nothing.
 */
export function ticketsSoldFigure(salesToday: SalesRecord | null, stats: OrganizerTotals | null): number | null {
  if (salesToday) return salesToday.series.sales_by_day.reduce((sum, d) => sum + d.tickets_sold, 0);
  if (stats && typeof stats.total_tickets_sold === 'number') return stats.total_tickets_sold;
  return null;
}

export type EventBadge = { status: 'draft' | 'live' | 'soon' | 'past'; tone: StatusTone };

const DAY_MS = 86_400_000;

/** The dashboard card's badge: draft, then live while dates lie ahead, else by the start date. */
export function eventBadge(event: EventSummary, now: number = Date.now()): EventBadge {
  const published = event.organizer_publish_status ?? event.is_published === true;
  if (!published) return { status: 'draft', tone: 'neutral' };
  if (event.has_future_dates) return { status: 'live', tone: 'success' };
  const start = event.start_date ? Date.parse(event.start_date) : Number.NaN;
  if (Number.isFinite(start)) {
    const daysAhead = (start - now) / DAY_MS;
    if (daysAhead > 7) return { status: 'soon', tone: 'warning' };
    if (daysAhead >= 0) return { status: 'live', tone: 'success' };
  }
  return { status: 'past', tone: 'neutral' };
}

export const EVENT_COLORS = [
  { background: '#E6E4F5', text: '#534AB7' },
  { background: '#D2E3F4', text: '#185FA5' },
  { background: '#E1F5EE', text: '#0F6E56' },
  { background: '#FAEEDA', text: '#854F0B' },
  { background: '#FBEAF0', text: '#993556' },
] as const;

/** The same name always gets the same colours: the unsigned 32-bit sum of its code units picks them. */
export function eventColors(name: string | null | undefined) {
  const text = name ?? '';
  let sum = 0;
  for (let i = 0; i < text.length; i += 1) sum = (sum + text.charCodeAt(i)) >>> 0;
  return EVENT_COLORS[sum % EVENT_COLORS.length]!;
}

export function eventLetter(name: string | null | undefined): string {
  const first = Array.from((name ?? '').trim())[0];
  return first === undefined ? '·' : first.toUpperCase();
}
