import { format } from 'date-fns';
import { toDate } from '../../core/format';
import type { ScannerEvent, ScanResult, ScanResultCode } from '../checkin.records';

export type ScannerMode = 'camera' | 'manual' | 'history';

export interface EffectiveEvent {
  event: ScannerEvent | null;
  /** The only listed event, taken without being picked: it has no clear button. */
  isAuto: boolean;
}

/** The picked event; without one, the only event of the list; otherwise none ("All events"). */
export function effectiveEvent(picked: ScannerEvent | null, events: readonly ScannerEvent[]): EffectiveEvent {
  if (picked) return { event: picked, isAuto: false };
  if (events.length === 1) return { event: events[0]!, isAuto: true };
  return { event: null, isAuto: false };
}

export interface Reading {
  text: string;
  at: number;
}

export const DUPLICATE_WINDOW_MS = 1500;

/**
 * The camera sees one ticket many times a second: a reading counts only when nothing is
 * shown or running, and when it is not the code just accepted within the last 1.5 s.
 * Returns the reading to remember, or null when it is ignored.
 */
export function acceptReading(text: string, now: number, last: Reading | null, busy: boolean): Reading | null {
  if (busy) return null;
  if (text.trim() === '') return null;
  if (last && last.text === text && now - last.at < DUPLICATE_WINDOW_MS) return null;
  return { text, at: now };
}

/** How a result sheet was closed: its primary button for a success, or for any other result. */
export type SheetExit = 'continue' | 'scan-next';

/**
 * The mode after the sheet's primary button. "Continue" keeps the mode. "Scan next" goes back
 * to the camera, unless the camera is known to be unusable (none, refused, failed to start):
 * it cannot read the next ticket, so manual entry stays (or comes). An unknown camera (not yet
 * asked) counts as usable: the camera view asks for it.
 */
export function modeAfterResult(exit: SheetExit, mode: ScannerMode, cameraGranted: boolean | null): ScannerMode {
  if (exit === 'continue') return mode;
  return cameraGranted === false ? 'manual' : 'camera';
}

/** Without a usable camera the sheet says why the next ticket is typed by hand. */
export const explainsMissingCamera = (exit: SheetExit, mode: ScannerMode, cameraGranted: boolean | null): boolean =>
  cameraGranted === false && modeAfterResult(exit, mode, cameraGranted) === 'manual';

const CURRENCY_PREFIX: Record<string, string> = { EUR: '€', USD: '$', RUB: '₽', RSD: 'din ' };

/** "din 1500", "€12.50", "GBP 3": whole amounts without decimals, others with two. */
export function formatTicketPrice(price: number, currency: string | null | undefined): string {
  const amount = Number.isInteger(price) ? String(price) : price.toFixed(2);
  if (!currency) return amount;
  return `${CURRENCY_PREFIX[currency.toUpperCase()] ?? `${currency} `}${amount}`;
}

/** Local "HH:mm" of a timestamp; empty when there is none or it does not read as a date. */
export function clockTime(value: string | null | undefined): string {
  const date = toDate(value);
  return date ? format(date, 'HH:mm') : '';
}

export type ResultTone = 'success' | 'warning' | 'error';

export interface ResultPresentation {
  tone: ResultTone;
  icon: 'check' | 'alert-triangle' | 'corner-up-right' | 'x';
  titleKey: string;
  subtitleKey: string;
  /** "Ask the guest for the original ticket". */
  showNote: boolean;
}

const PRESENTATIONS: Record<string, ResultPresentation> = {
  success: { tone: 'success', icon: 'check', titleKey: 'scanner.result.successTitle', subtitleKey: 'scanner.result.successSubtitle', showNote: false },
  already_checked_in: { tone: 'warning', icon: 'alert-triangle', titleKey: 'scanner.result.alreadyTitle', subtitleKey: 'scanner.result.alreadySubtitle', showNote: false },
  wrong_event: { tone: 'warning', icon: 'corner-up-right', titleKey: 'scanner.result.wrongEventTitle', subtitleKey: 'scanner.result.wrongEventSubtitle', showNote: false },
  refunded: { tone: 'error', icon: 'x', titleKey: 'scanner.result.refundedTitle', subtitleKey: 'scanner.result.refundedSubtitle', showNote: true },
  not_found: { tone: 'error', icon: 'x', titleKey: 'scanner.result.notFoundTitle', subtitleKey: 'scanner.result.notFoundSubtitle', showNote: true },
};
// The guest may still pay at the desk: a warning rather than a void ticket, and no hint of a fake.
const UNPAID: ResultPresentation = {
  tone: 'warning',
  icon: 'alert-triangle',
  titleKey: 'scanner.result.unpaidTitle',
  subtitleKey: 'scanner.result.unpaidSubtitle',
  showNote: false,
};

/**
 * Order statuses that do not mean "waiting for payment": paid (2), cancelled (3) and refunded
 * (4 in the order screens, 7 in the offline check). Any other status of the ticket's order is
 * one the buyer has not paid yet.
 */
const NOT_UNPAID_STATUSES: ReadonlySet<number> = new Set([2, 3, 4, 7]);

/** A refusal whose details name the ticket's order as not yet paid. */
export function isUnpaidRefusal(result: Pick<ScanResult, 'result' | 'data'>): boolean {
  if (result.result !== 'not_found') return false;
  const order = result.data?.order;
  if (!order || typeof order.status_id !== 'number') return false;
  if ((order as { is_refunded?: unknown }).is_refunded === true) return false;
  return !NOT_UNPAID_STATUSES.has(order.status_id);
}

/** How the result sheet shows a result; a code this client does not know reads as not found. */
export function presentResult(result: Pick<ScanResult, 'result' | 'data'>): ResultPresentation {
  if (isUnpaidRefusal(result)) return UNPAID;
  return Object.prototype.hasOwnProperty.call(PRESENTATIONS, result.result) ? PRESENTATIONS[result.result]! : PRESENTATIONS.not_found!;
}

/** Feedback kind of a result: the same three tones as the sheet. */
export const feedbackKind = (result: Pick<ScanResult, 'result' | 'data'>): ResultTone => presentResult(result).tone;

export interface DetailRow {
  labelKey: string;
  value: string;
}

/** The sheet's detail rows, each only when its value exists. */
export function detailRows(result: ScanResult): DetailRow[] {
  const data = result.data;
  const rows: DetailRow[] = [];
  const buyer = data?.order?.buyer?.name?.trim();
  if (buyer) rows.push({ labelKey: 'scanner.result.fieldName', value: buyer });
  const category = data?.ticket?.category_name?.trim();
  if (category) {
    const price = data?.ticket?.price;
    const priced = price === null || price === undefined ? category : `${category} · ${formatTicketPrice(price, data?.ticket?.currency_code)}`;
    rows.push({ labelKey: 'scanner.result.fieldType', value: priced });
  }
  const code = data?.ticket?.code;
  if (code) rows.push({ labelKey: 'scanner.result.fieldNumber', value: code });
  const number = data?.order?.number;
  if (number !== null && number !== undefined && String(number) !== '') rows.push({ labelKey: 'scanner.result.fieldOrder', value: `#${number}` });
  const eventName = data?.event?.name?.trim();
  if (rows.length === 0 && result.result === 'wrong_event' && eventName) rows.push({ labelKey: 'scanner.result.fieldName', value: eventName });
  return rows;
}

/** Room the rest of the screen takes above and below the camera view. */
const VIEWFINDER_VERTICAL_MARGIN = 500;

/**
 * The square camera view: the window's width less 64 px, from 220 to 420 px. A desktop window
 * is usually short rather than narrow, so its height limits the square too, keeping the mode
 * switch in sight without scrolling.
 */
export const viewfinderEdge = (windowWidth: number, windowHeight = Infinity): number =>
  Math.min(420, Math.max(220, Math.min(windowWidth - 64, windowHeight - VIEWFINDER_VERTICAL_MARGIN)));

/** History rows: the tones of the sheet, and grey for a check-in that was undone afterwards. */
export type HistoryTone = ResultTone | 'neutral';

export const historyTone = (code: ScanResultCode): HistoryTone => (code === 'reverted' ? 'neutral' : feedbackKind({ result: code, data: null }));

const HISTORY_LABELS: Record<string, { labelKey: string }> = {
  success: { labelKey: 'scanner.history.result.success' },
  already_checked_in: { labelKey: 'scanner.history.result.already_checked_in' },
  wrong_event: { labelKey: 'scanner.history.result.wrong_event' },
  refunded: { labelKey: 'scanner.history.result.refunded' },
  not_found: { labelKey: 'scanner.history.result.not_found' },
  reverted: { labelKey: 'scanner.history.result.reverted' },
};
/** The translation key of a history row's result label, or null for a code without one. */
export const historyLabelKey = (code: ScanResultCode): string | null =>
  Object.prototype.hasOwnProperty.call(HISTORY_LABELS, code) ? HISTORY_LABELS[code]!.labelKey : null;
