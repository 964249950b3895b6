import { createFileRoute, useNavigate } from '@tanstack/react-router';
import { useCallback } from 'react';
import { parseAnalyticsSearch, type AnalyticsSearch } from '../../sales/analytics/analyticsSearch';
import { AnalyticsScreen } from '../../sales/analytics/screens/AnalyticsScreen';

function AnalyticsTab() {
  const search = Route.useSearch();
  const navigate = useNavigate();
  // The choices live in the address: they survive the layout remounting the screen and a reload.
  const onChange = useCallback(
    (next: AnalyticsSearch) => void navigate({ to: '/analytics', search: next, replace: true }),
    [navigate],
  );
  return <AnalyticsScreen search={search} onSearchChange={onChange} />;
}

export const Route = createFileRoute('/(tabs)/analytics')({
  validateSearch: (search: Record<string, unknown>): AnalyticsSearch => parseAnalyticsSearch(search),
  component: AnalyticsTab,
});
