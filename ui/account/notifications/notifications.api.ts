import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import * as z from 'zod/mini';
import { apiDelete, apiGet, apiPost, apiPut } from '../../core/api';

export const notificationKeys = {
  all: ['notifications'] as const,
  subscriptions: () => ['notifications', 'subscriptions'] as const,
  telegramStatus: () => ['notifications', 'telegram', 'status'] as const,
};

const itemSchema = z.looseObject({
  event_type: z.string(),
  label: z.string(),
  description: z.optional(z.nullable(z.string())),
  push_enabled: z.boolean(),
  email_enabled: z.boolean(),
  telegram_enabled: z.boolean(),
  in_app_enabled: z.boolean(),
});
export const matrixSchema = z.looseObject({
  groups: z.array(z.looseObject({ group: z.string(), group_label: z.string(), items: z.array(itemSchema) })),
});
export type SubscriptionItem = z.infer<typeof itemSchema>;
export type SubscriptionMatrix = z.infer<typeof matrixSchema>;

const channelSchema = z.looseObject({
  id: z.number(),
  destination: z.nullish(z.string()),
  chat_title: z.nullish(z.string()),
  linked_by_telegram_username: z.nullish(z.string()),
});
export const telegramStatusSchema = z.looseObject({
  bot: z.looseObject({ configured: z.boolean(), username: z.nullish(z.string()) }),
  can_manage_group: z.boolean(),
  private: z.nullable(channelSchema),
  group: z.nullable(channelSchema),
});
export type TelegramChannel = z.infer<typeof channelSchema>;
export type TelegramStatus = z.infer<typeof telegramStatusSchema>;
export type TelegramMode = 'private' | 'group';

export const notificationsApi = {
  getSubscriptions: async () => matrixSchema.parse(await apiGet('/settings/notification-subscriptions')),
  updateSubscriptions: async (matrix: SubscriptionMatrix) =>
    matrixSchema.parse(await apiPut('/settings/notification-subscriptions', { subscriptions: flattenMatrix(matrix) })),
  getTelegramStatus: async () => telegramStatusSchema.parse(await apiGet('/settings/notifications/telegram/status')),
  createTelegramLinkToken: async (mode: TelegramMode) =>
    z.looseObject({ deep_link: z.string() }).parse(await apiPost('/settings/notifications/telegram/link-token', { mode })),
  disconnectTelegram: async (id: number) => {
    await apiDelete(`/settings/notifications/telegram/channels/${id}`);
  },
};

/** One entry per item of every group, in order, as the service takes the whole matrix. */
export function flattenMatrix(matrix: SubscriptionMatrix) {
  return matrix.groups.flatMap((g) =>
    g.items.map((i) => ({
      event_type: i.event_type,
      in_app_enabled: i.in_app_enabled,
      email_enabled: i.email_enabled,
      telegram_enabled: i.telegram_enabled,
      push_enabled: i.push_enabled,
    })),
  );
}

export function useNotificationSubscriptions() {
  return useQuery({ queryKey: notificationKeys.subscriptions(), queryFn: notificationsApi.getSubscriptions, staleTime: 60_000 });
}

export function useTelegramStatus() {
  return useQuery({ queryKey: notificationKeys.telegramStatus(), queryFn: notificationsApi.getTelegramStatus, staleTime: 30_000 });
}

export function useCreateTelegramLinkToken() {
  return useMutation({ mutationFn: notificationsApi.createTelegramLinkToken });
}

export function useDisconnectTelegram() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: notificationsApi.disconnectTelegram,
    onSuccess: () => queryClient.invalidateQueries({ queryKey: notificationKeys.telegramStatus() }),
  });
}
