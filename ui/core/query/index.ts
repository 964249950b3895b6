export { createQueryClient, queryClient } from './queryClient';
export { QueryProvider } from './QueryProvider';
export { authKeys, domainKeys, mobileKeys, QUERY_ROOTS, settingsKeys, type QueryRoot } from './keys';
