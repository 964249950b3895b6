export { createQueryClient, queryClient } from './queryClient';
export { QueryProvider } from './QueryProvider';
