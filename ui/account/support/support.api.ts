import { apiGet } from '../../core/api';
import { supportUnreadSchema, type SupportUnread } from './support.records';

export const supportApi = {
  async unreadCount(): Promise<SupportUnread> {
    return supportUnreadSchema.parse(await apiGet('/support/unread-count'));
  },
};
