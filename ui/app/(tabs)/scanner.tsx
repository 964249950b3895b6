import { createFileRoute, useNavigate } from '@tanstack/react-router';
import { useCallback } from 'react';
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
  component: ScannerTab,
});
