// Shared fixtures of the check-in tests (not a test file itself).
import { IDBFactory } from 'fake-indexeddb';
import { i18n } from '../core/i18n';
import type { CheckinManifest, ManifestTicket } from './checkin.records';
import en from '../locales/en.json';

export const EVENT = 'ev-0001';

type Order = NonNullable<ManifestTicket['order']>;

export function order(over: Partial<Order> = {}): Order {
  return {
    signature: 'sig-1',
    number: 1001,
    status_id: 2,
    is_refunded: false,
    buyer: { name: 'Ana Petrović', email: 'ana@example.test' },
    ...over,
  };
}

export function ticket(id: number, code: string, over: Partial<ManifestTicket> = {}): ManifestTicket {
  return {
    id,
    code,
    category_name: 'Standard',
    price: 1500,
    currency_code: 'RSD',
    order: order(),
    calendar: { id: 7, date_start: '2025-03-01T18:00:00Z' },
    checkin: null,
    ...over,
  };
}

export function manifestOf(tickets: ManifestTicket[], eventUuid = EVENT): CheckinManifest {
  return {
    event: { uuid: eventUuid, name: 'Spring Gala' },
    tickets,
    stats: { entered_count: 3, tickets_total: tickets.length, percent: 12.5 },
    synced_at: '2025-03-01T17:00:00Z',
  };
}

/** A fresh, empty IndexedDB of its own, as a new browser profile would have. */
export const freshIndexedDB = () => new IDBFactory();

/** Makes the check-in texts readable in tests before they are merged into the shared tables. */
export function loadCheckinTexts(): void {
  // Deep merge without overwriting: once the shared tables hold these keys, theirs win.
  i18n.addResourceBundle('en', 'translation', en, true, false);
}
