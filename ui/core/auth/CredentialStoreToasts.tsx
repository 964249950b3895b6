import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { onCredentialNotice, type CredentialNotice } from '../storage';
import { toast } from '../toast';

const messages: Record<CredentialNotice, { titleKey: string; bodyKey: string }> = {
  unavailable: { titleKey: 'credentialStore.notKeptTitle', bodyKey: 'credentialStore.unavailableBody' },
  refused: { titleKey: 'credentialStore.notKeptTitle', bodyKey: 'credentialStore.refusedBody' },
  unreadable: { titleKey: 'credentialStore.unreadableTitle', bodyKey: 'credentialStore.unreadableBody' },
};

/**
 * Says what the desktop app's credential store did to the session: not kept past this run, or
 * not readable (the user signs in again). Each notice is given once per run by the storage.
 */
export function CredentialStoreToasts() {
  const { t } = useTranslation();
  useEffect(
    () =>
      onCredentialNotice((notice) => {
        const { titleKey, bodyKey } = messages[notice];
        toast.show({ type: notice === 'unreadable' ? 'info' : 'error', text1: t(titleKey), text2: t(bodyKey) });
      }),
    [t],
  );
  return null;
}

export default CredentialStoreToasts;
