export { createQueryClient, queryClient } from './queryClient';
export { QueryProvider } from './QueryProvider';
export { authKeys, domainKeys, mobileKeys, orderDetailKey, settingsKeys } from './keys';
