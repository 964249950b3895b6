/**
 * Query keys are lists: the service domain first, then what narrows it (a kind such as "list",
 * "infinite", "detail", "count" or "stats", then an id or the request's parameters).
 * Invalidating a key refreshes every entry whose key begins with it.
 */

export const QUERY_ROOTS = [
  'auth',
  'mobile',
  'settings',
  'events',
  'orders',
  'scanner',
  'analytics',
  'notifications',
  'reviews',
  'support',
  'team',
  'payment-profiles',
  'custom-payment-methods',
  'organizer',
] as const;
export type QueryRoot = (typeof QUERY_ROOTS)[number];

/** The usual kinds of one domain; a domain's own factory spreads this and adds its own keys. */
export function domainKeys<R extends QueryRoot>(root: R) {
  const all = [root] as const;
  return {
    all,
    lists: () => [root, 'list'] as const,
    list: <F>(filter: F) => [root, 'list', filter] as const,
    infinite: <F>(filter: F) => [root, 'infinite', filter] as const,
    detail: (id: string | number) => [root, 'detail', id] as const,
    count: <F>(filter: F) => [root, 'count', filter] as const,
    stats: <F>(filter: F) => [root, 'stats', filter] as const,
  };
}

export const authKeys = {
  all: ['auth'] as const,
  me: () => ['auth', 'me'] as const,
  identity: () => ['auth', 'identity'] as const,
};

export const mobileKeys = {
  all: ['mobile'] as const,
  config: () => ['mobile', 'config'] as const,
};

export const settingsKeys = {
  all: ['settings'] as const,
  cabinetPreferences: () => ['settings', 'cabinet-preferences'] as const,
  lookups: () => ['settings', 'lookup'] as const,
  languages: () => ['settings', 'lookup', 'languages'] as const,
  currencies: () => ['settings', 'lookup', 'currencies'] as const,
  timezones: () => ['settings', 'lookup', 'timezones'] as const,
  countries: () => ['settings', 'lookup', 'countries'] as const,
};
