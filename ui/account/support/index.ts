export { supportApi } from './support.api';
export { supportKeys } from './support.keys';
export { supportUnreadSchema, type SupportTicket, type SupportUnread } from './support.records';
export {
  useCloseSupportTicket,
  useCreateSupportTicket,
  useInfiniteSupportTickets,
  useSendSupportMessage,
  useSupportTicket,
  useSupportUnreadCount,
} from './support.queries';
