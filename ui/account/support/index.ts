export { supportApi } from './support.api';
export { supportKeys } from './support.keys';
export { supportUnreadSchema, type SupportUnread } from './support.records';
export { useSupportUnreadCount } from './support.queries';
