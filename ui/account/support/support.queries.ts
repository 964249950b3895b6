import { useQuery } from '@tanstack/react-query';
import { supportApi } from './support.api';
import { supportKeys } from './support.keys';

export function useSupportUnreadCount() {
  return useQuery({ queryKey: supportKeys.unreadCount(), queryFn: () => supportApi.unreadCount(), staleTime: 60_000 });
}
