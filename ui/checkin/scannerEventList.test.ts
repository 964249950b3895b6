import { describe, expect, it } from 'vitest';
import type { ScannerEvent } from './checkin.records';
import type { ManifestSummary } from './offlineStore.types';
import { chooseScannerEvents } from './scannerEventList';

const listed: ScannerEvent = { uuid: 'ev-1', name: 'Listed', next_calendar: { date_start: '2030-01-01T18:00:00Z' } };
const summary = (uuid: string, name: string, next: string | null = null): ManifestSummary => ({
  event_uuid: uuid,
  name,
  next_date_start: next,
  ticket_count: 1,
  synced_at: 'x',
  stats: { entered_count: 0, tickets_total: 1, percent: 0 },
});

describe('scanner event list', () => {
  it.each<[string, ScannerEvent[] | undefined, boolean, ManifestSummary[], string[]]>([
    ['the service answered: its list alone', [listed], false, [summary('ev-9', 'Stored')], ['ev-1']],
    ['the service answered an empty list: empty', [], false, [summary('ev-9', 'Stored')], []],
    ['the service failed at start: the stored events', undefined, true, [summary('ev-9', 'Stored')], ['ev-9']],
    ['the service failed after answering once: that list and the stored events not in it', [listed], true, [summary('ev-1', 'Listed'), summary('ev-9', 'Stored')], ['ev-1', 'ev-9']],
    ['the service failed and nothing is stored: empty', undefined, true, [], []],
  ])('%s', (_case, service, failed, stored, uuids) => {
    expect(chooseScannerEvents(service, failed, stored).map((e) => e.uuid)).toEqual(uuids);
  });

  it('a stored event keeps its name and the date it had at download', () => {
    expect(chooseScannerEvents(undefined, true, [summary('ev-9', 'Stored', '2030-05-01T19:00:00Z'), summary('ev-8', 'No date')])).toEqual([
      { uuid: 'ev-9', name: 'Stored', next_calendar: { date_start: '2030-05-01T19:00:00Z' } },
      { uuid: 'ev-8', name: 'No date', next_calendar: null },
    ]);
  });
});
