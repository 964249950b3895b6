export { SEARCH_DEBOUNCE_MS, useDebouncedSearch } from './useDebouncedSearch';
export { useNetwork, type NetworkState } from './useNetwork';
