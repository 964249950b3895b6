import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import * as z from 'zod/mini';
import { apiGet, buildQuery } from '../../core/api';
import { useAuthStore } from '../../core/auth';
import { authApi, type DeletionRequestBody } from '../../core/auth/authApi';
import { env } from '../../core/env';
import { authKeys, mobileKeys } from '../../core/query/keys';

/** Used when the service's configuration has not said how long a deletion waits. */
export const DEFAULT_GRACE_DAYS = 30;

const mobileConfigSchema = z.looseObject({ account_deletion_grace_days: z.optional(z.nullable(z.number())) });

export const mobileApi = {
  config: async () => mobileConfigSchema.parse(await apiGet(`/mobile/config${buildQuery({ platform: env.platform })}`)),
};

/** The fresh user record; every answer also refreshes the session's stored profile. */
export function useMe() {
  const signedIn = useAuthStore((s) => s.status === 'authenticated');
  const setProfile = useAuthStore((s) => s.setProfile);
  return useQuery({
    queryKey: authKeys.me(),
    queryFn: async () => {
      const me = await authApi.me();
      // The answer may arrive after signing out; it must not bring the old profile back.
      if (useAuthStore.getState().status === 'authenticated') await setProfile(me.user, me.organizer);
      return me;
    },
    staleTime: 30_000,
    enabled: signedIn,
  });
}

export function useIdentity() {
  const signedIn = useAuthStore((s) => s.status === 'authenticated');
  return useQuery({ queryKey: authKeys.identity(), queryFn: authApi.identity, staleTime: 30_000, enabled: signedIn });
}

export function useAccountDeletionGraceDays(): number {
  const config = useQuery({ queryKey: mobileKeys.config(), queryFn: mobileApi.config, staleTime: 300_000 });
  return config.data?.account_deletion_grace_days ?? DEFAULT_GRACE_DAYS;
}

export function useRequestAccountDeletion() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (body: DeletionRequestBody) => authApi.deleteAccountRequest(body),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: authKeys.me() }),
  });
}

export function useCancelAccountDeletion() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: () => authApi.deleteAccountCancel(),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: authKeys.me() }),
  });
}
