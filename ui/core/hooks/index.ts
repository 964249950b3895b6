export { SEARCH_DEBOUNCE_MS, useDebouncedSearch } from './useDebouncedSearch';
export { useNetwork, type NetworkState } from './useNetwork';
export { useStoragePersistence } from './useStoragePersistence';
export type { StoragePersistence } from '../storage/persistence';
