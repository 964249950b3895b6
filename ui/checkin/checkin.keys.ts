/** Cache keys of the check-in domain; invalidating a key reaches every key that begins with it. */
export const scannerKeys = {
  all: ['scanner'] as const,
  events: () => ['scanner', 'events'] as const,
  allHistory: () => ['scanner', 'history'] as const,
  history: (eventUuid: string | null) => ['scanner', 'history', eventUuid ?? 'all'] as const,
  /** Every calendar's counters of one event. */
  eventStats: (eventUuid: string) => ['scanner', 'stats', eventUuid] as const,
  stats: (eventUuid: string | null, calendarId?: number | null) =>
    ['scanner', 'stats', eventUuid ?? 'none', calendarId || 0] as const,
  offlineManifest: (eventUuid: string | null) => ['scanner', 'offline', 'manifest', eventUuid ?? 'none'] as const,
  /** Under the manifest's key: whatever refreshes the manifest view refreshes it too. */
  droppedManifest: (eventUuid: string | null) => ['scanner', 'offline', 'manifest', eventUuid ?? 'none', 'dropped'] as const,
  offlinePending: (eventUuid: string | null) => ['scanner', 'offline', 'pending', eventUuid ?? 'none'] as const,
  offlineConflicts: (eventUuid: string | null) => ['scanner', 'offline', 'conflicts', eventUuid ?? 'none'] as const,
  /** The events whose manifests this device holds. */
  storedEvents: () => ['scanner', 'offline', 'events'] as const,
};
