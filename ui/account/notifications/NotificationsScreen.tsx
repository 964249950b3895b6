import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../../core/auth';
import { SectionState, SkeletonRow, Spinner, Toggle } from '../../core/components';
import { FullPage } from '../../core/layout';
import { toast } from '../../core/toast';
import { notificationKeys, notificationsApi, useNotificationSubscriptions, type SubscriptionMatrix } from './notifications.api';
import { CHANNELS, SubscriptionSaver } from './subscriptionSaver';
import { TelegramSection } from './TelegramSection';

const messageOf = (error: unknown): string | undefined =>
  error instanceof Error && error.message ? error.message : undefined;

function useSaver(): { saver: SubscriptionSaver; saving: boolean } {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const [saving, setSaving] = useState(false);
  const [saver] = useState(
    () =>
      new SubscriptionSaver({
        read: () => queryClient.getQueryData<SubscriptionMatrix>(notificationKeys.subscriptions()),
        write: (matrix) => queryClient.setQueryData(notificationKeys.subscriptions(), matrix),
        send: notificationsApi.updateSubscriptions,
        failed: (error) => {
          void queryClient.invalidateQueries({ queryKey: notificationKeys.subscriptions() });
          toast.show({
            type: 'error',
            text1: t('notifications.toast.saveFailedTitle'),
            text2: messageOf(error) ?? t('notifications.toast.saveFailedBody'),
          });
        },
        onSavingChange: setSaving,
      }),
  );
  // A change still waiting for its timer is sent when the screen goes away.
  useEffect(() => () => saver.flush(), [saver]);
  return { saver, saving };
}

/** Which channels carry each kind of notification, and the Telegram chats of the bot. */
export function NotificationsScreen() {
  const { t } = useTranslation();
  const matrix = useNotificationSubscriptions();
  const email = useAuthStore((s) => s.user?.email);
  const { saver, saving } = useSaver();
  const data = matrix.data;

  return (
    <FullPage
      title={t('notifications.title')}
      fallback="/more"
      actions={
        saving && (
          <span className="flex items-center gap-2 text-sm text-ink-secondary" role="status">
            <Spinner size={16} />
            {t('notifications.saving')}
          </span>
        )
      }
    >
      <div className="mx-auto flex w-full max-w-[760px] flex-col gap-5 px-6 py-6">
        <p className="text-sm text-ink-secondary">{t('notifications.subtitle')}</p>
        {!data && matrix.isError ? (
          <SectionState
            icon="alert-triangle"
            title={t('common.error')}
            description={t('notifications.error.description')}
            actionLabel={t('common.retry')}
            onActionPress={() => void matrix.refetch()}
          />
        ) : !data ? (
          <div>
            {[36, 64, 64, 64].map((h, i) => (
              <SkeletonRow key={i} height={h} />
            ))}
          </div>
        ) : (
          <>
            <div className="sticky top-0 z-10 flex justify-end gap-2 bg-surface px-4 py-2" aria-hidden="true">
              {CHANNELS.map((c) => (
                <span key={c.key} className="flex w-12 flex-col items-center text-center">
                  <span className="text-sm font-bold text-ink">{t(`notifications.channelLetter.${c.key}`)}</span>
                  <span className="text-[11px] text-ink-secondary">{t(`notifications.channelLabel.${c.key}`)}</span>
                </span>
              ))}
            </div>
            {data.groups.map((group) => (
              <section key={group.group} className="flex flex-col gap-2">
                <h2 className="px-1 text-xs font-semibold uppercase tracking-wide text-ink-secondary">{group.group_label}</h2>
                <div className="overflow-hidden rounded-2xl border border-line bg-surface divide-y divide-line">
                  {group.items.map((item) => (
                    <div key={item.event_type} className="flex items-center gap-3 px-4 py-3">
                      <div className="min-w-0 flex-1">
                        <p className="text-base text-ink">{item.label}</p>
                        {item.description && <p className="text-sm text-ink-secondary">{item.description}</p>}
                      </div>
                      <div className="flex gap-2">
                        {CHANNELS.map((c) => (
                          <span key={c.key} className="flex w-12 justify-center">
                            <Toggle
                              value={item[c.flag]}
                              onValueChange={(v) => saver.change(item.event_type, c.flag, v)}
                              accessibilityLabel={`${item.label}: ${t(`notifications.channelLabel.${c.key}`)}`}
                            />
                          </span>
                        ))}
                      </div>
                    </div>
                  ))}
                </div>
              </section>
            ))}
            <TelegramSection />
            <p className="text-xs text-ink-secondary">
              {t('notifications.footer.push')}
              {email ? ` ${t('notifications.footer.email', { email })}` : ''}
            </p>
          </>
        )}
      </div>
    </FullPage>
  );
}
