import { useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { onAppActive } from '../appActivity';
import { useAuthStore } from '../auth/authStore';
import { PREFS_KEY, useCabinetPreferences } from './cabinetPreferences';
import { applyServerLocale } from './index';

/**
 * Keeps the UI in the cabinet's language while signed in: applies the preferences' locale when
 * it or the session changes, and asks for the preferences again whenever the app comes back.
 * Has no visible output.
 */
function LocaleSync() {
  const authenticated = useAuthStore((s) => s.status === 'authenticated');
  const locale = useCabinetPreferences(authenticated).data?.locale;
  const queryClient = useQueryClient();

  useEffect(() => {
    if (authenticated && locale) void applyServerLocale(locale);
  }, [authenticated, locale]);

  useEffect(() => {
    if (!authenticated) return undefined;
    return onAppActive(() => void queryClient.invalidateQueries({ queryKey: PREFS_KEY }));
  }, [authenticated, queryClient]);

  return null;
}

export { LocaleSync };
export default LocaleSync;
