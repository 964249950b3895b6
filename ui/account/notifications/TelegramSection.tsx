import { useTranslation } from 'react-i18next';
import { Icon, SkeletonRow, Spinner, useConfirmDialog } from '../../core/components';
import { openInSystemBrowser } from '../../core/desktop';
import { toast } from '../../core/toast';
import { AccountIcon } from '../me';
import {
  useCreateTelegramLinkToken,
  useDisconnectTelegram,
  useTelegramStatus,
  type TelegramChannel,
  type TelegramMode,
} from './notifications.api';

const messageOf = (error: unknown): string | undefined =>
  error instanceof Error && error.message ? error.message : undefined;

function LinkedRow({ mode, channel }: { mode: TelegramMode; channel: TelegramChannel }) {
  const { t } = useTranslation();
  const disconnect = useDisconnectTelegram();
  const { confirm, dialog } = useConfirmDialog();
  const busy = disconnect.isPending && disconnect.variables === channel.id;
  const detail =
    mode === 'group'
      ? (channel.chat_title ?? channel.destination)
      : channel.linked_by_telegram_username
        ? `@${channel.linked_by_telegram_username}`
        : channel.destination;
  const run = () =>
    disconnect.mutate(channel.id, {
      onSuccess: () =>
        toast.show({
          type: 'success',
          text1: t('notifications.toast.telegramDisconnectedTitle'),
          text2: t('notifications.toast.telegramDisconnectedBody'),
        }),
      onError: (error) =>
        toast.show({
          type: 'error',
          text1: t('notifications.toast.telegramDisconnectFailedTitle'),
          text2: messageOf(error) ?? t('notifications.toast.telegramDisconnectFailedBody'),
        }),
    });
  return (
    <div className="flex items-center gap-3 px-4 py-3.5">
      <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-primary text-white">
        <AccountIcon name={mode === 'group' ? 'users' : 'send'} size={18} />
      </span>
      <span className="min-w-0 flex-1">
        <span className="block text-base font-medium text-ink">
          {t(mode === 'group' ? 'notifications.telegram.linkedGroupTitle' : 'notifications.telegram.linkedPrivateTitle')}
        </span>
        {detail && <span className="block truncate text-sm text-ink-secondary">{detail}</span>}
      </span>
      <button
        type="button"
        disabled={busy}
        onClick={() =>
          confirm({
            title: t('notifications.telegramDisconnectConfirmTitle'),
            message: t('notifications.telegramDisconnectConfirmBody'),
            buttons: [
              { text: t('common.cancel'), style: 'cancel' },
              { text: t('notifications.telegramDisconnectAction'), style: 'destructive', onPress: run },
            ],
          })
        }
        className="rounded-lg px-2 py-1 text-sm font-semibold text-danger hover:bg-danger-tint disabled:opacity-60"
      >
        {busy ? t('notifications.telegram.disconnecting') : t('notifications.telegram.disconnect')}
      </button>
      {dialog}
    </div>
  );
}

function ConnectRow({ mode, configured, botName }: { mode: TelegramMode; configured: boolean; botName: string }) {
  const { t } = useTranslation();
  const link = useCreateTelegramLinkToken();
  const busy = link.isPending && link.variables === mode;
  const connect = () =>
    link.mutate(mode, {
      onSuccess: async ({ deep_link }) => {
        try {
          await openInSystemBrowser(deep_link);
        } catch (error) {
          toast.show({
            type: 'error',
            text1: t('notifications.toast.telegramOpenFailedTitle'),
            text2: messageOf(error) ?? t('notifications.toast.telegramOpenFailedBody'),
          });
        }
      },
      onError: (error) =>
        toast.show({
          type: 'error',
          text1: t('notifications.toast.telegramTokenFailedTitle'),
          text2: messageOf(error) ?? t('notifications.toast.telegramTokenFailedBody'),
        }),
    });
  const description = !configured
    ? t('notifications.telegram.notConfigured')
    : mode === 'group'
      ? t('notifications.telegram.connectGroupDescription')
      : `${botName ? `@${botName}` : ''}${t('notifications.telegram.connectPrivateDescription')}`;
  return (
    <button
      type="button"
      disabled={!configured || busy}
      onClick={connect}
      className="flex w-full items-center gap-3 px-4 py-3.5 text-left hover:bg-surface-secondary disabled:cursor-default disabled:opacity-50 disabled:hover:bg-transparent"
    >
      <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-surface-secondary text-ink-secondary">
        <AccountIcon name={mode === 'group' ? 'users' : 'send'} size={18} />
      </span>
      <span className="min-w-0 flex-1">
        <span className="block text-base font-medium text-ink">
          {t(mode === 'group' ? 'notifications.telegram.connectGroupTitle' : 'notifications.telegram.connectPrivateTitle')}
        </span>
        <span className="block text-sm text-ink-secondary">{description}</span>
      </span>
      {busy ? <Spinner size={18} /> : <Icon name="chevron-right" size={18} className="shrink-0 text-ink-tertiary" />}
    </button>
  );
}

/** Linking the organizer's own chat and the team's group chat to the service's bot. */
export function TelegramSection() {
  const { t } = useTranslation();
  const status = useTelegramStatus();
  const data = status.data;
  // Until the status is known the rows are offered; the service refuses when the bot is away.
  const configured = data ? data.bot.configured : true;
  const botName = data?.bot.username ?? '';
  const row = (mode: TelegramMode) => {
    const channel = data?.[mode];
    return channel ? <LinkedRow key={mode} mode={mode} channel={channel} /> : <ConnectRow key={mode} mode={mode} configured={configured} botName={botName} />;
  };
  return (
    <section className="flex flex-col gap-2">
      <h2 className="px-1 text-xs font-semibold uppercase tracking-wide text-ink-secondary">{t('notifications.telegramSection')}</h2>
      {status.isPending && !data ? (
        <SkeletonRow height={64} />
      ) : (
        <div className="overflow-hidden rounded-2xl border border-line bg-surface divide-y divide-line">
          {row('private')}
          {data?.can_manage_group && row('group')}
        </div>
      )}
    </section>
  );
}
