/**
 * Query keys are lists: the service domain first, then what narrows it (a kind such as "list",
 * "infinite", "detail", "count" or "stats", then an id or the request's parameters).
 * Invalidating a key refreshes every entry whose key begins with it.
 *
 * Each domain owns its key factory (`<area>.keys.ts`); only keys that more than one domain
 * reads or invalidates live here.
 */

/** The usual kinds of one domain; a domain's own factory spreads this and adds its own keys. */
export function domainKeys<R extends string>(root: R) {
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

/** An order's detail: the orders screens read it, a check-in or its undo changes it. */
export const orderDetailKey = (signature: string) => ['orders', 'detail', signature] as const;
