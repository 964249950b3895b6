import { createFileRoute, useNavigate } from '@tanstack/react-router';
import { useCallback } from 'react';
import { scannerQueries } from '../../checkin/checkin.queries';
import { ScannerScreen } from '../../checkin/screens/ScannerScreen';

export interface ScannerSearch {
  eventUuid?: string;
}

function ScannerTab() {
  const { eventUuid } = Route.useSearch();
  const navigate = useNavigate();
  const clearEventParam = useCallback(() => void navigate({ to: '/scanner', search: {}, replace: true }), [navigate]);
  return <ScannerScreen eventUuid={eventUuid} onEventParamConsumed={clearEventParam} />;
}

export const Route = createFileRoute('/(tabs)/scanner')({
  validateSearch: (search: Record<string, unknown>): ScannerSearch =>
    typeof search.eventUuid === 'string' && search.eventUuid !== '' ? { eventUuid: search.eventUuid } : {},
  // The event choice is read while the screen's code loads; the screen does not wait for it.
  loader: ({ context: { queryClient } }) => void queryClient.prefetchQuery(scannerQueries.events()),
  component: ScannerTab,
});
