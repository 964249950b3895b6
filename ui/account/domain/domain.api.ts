import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import * as z from 'zod/mini';
import { apiClient, apiDelete, apiGet, apiPost, apiPut } from '../../core/api';
import { isRecord } from '../../core/guards';

export const domainKeys = {
  subdomain: () => ['settings', 'zentia-subdomain'] as const,
  customDomain: () => ['settings', 'custom-domain'] as const,
};

export const subdomainSchema = z.looseObject({
  subdomain: z.nullish(z.string()),
  full_url: z.nullish(z.string()),
  can_change: z.boolean(),
  public_host: z.string(),
});
export type SubdomainRecord = z.infer<typeof subdomainSchema>;

export const customDomainSchema = z.looseObject({
  domain: z.string(),
  status: z.string(),
  verification_error: z.nullish(z.string()),
  dns: z.nullish(z.looseObject({ type: z.string(), name: z.string(), value: z.string() })),
});
export type CustomDomain = z.infer<typeof customDomainSchema>;
export interface CustomDomainAnswer {
  domain: CustomDomain | null;
  cnameTarget: string | null;
}

export const domainSettingsApi = {
  getZentiaSubdomain: async () => subdomainSchema.parse(await apiGet('/settings/zentia-subdomain')),
  updateZentiaSubdomain: async (subdomain: string) => subdomainSchema.parse(await apiPut('/settings/zentia-subdomain', { subdomain })),
  // The cname target travels in the envelope's meta, which the usual unwrapping drops.
  async getCustomDomain(): Promise<CustomDomainAnswer> {
    const body: unknown = (await apiClient.get<unknown>('/settings/custom-domain')).data;
    if (!isRecord(body) || body.success === false) {
      const message = isRecord(body) && typeof body.message === 'string' && body.message ? body.message : 'Failed to load custom domain';
      throw new Error(message);
    }
    const meta = isRecord(body.meta) ? body.meta : {};
    return {
      domain: body.data === null || body.data === undefined ? null : customDomainSchema.parse(body.data),
      cnameTarget: typeof meta.cname_target === 'string' ? meta.cname_target : null,
    };
  },
  connectCustomDomain: async (domain: string) => {
    await apiPost('/settings/custom-domain', { domain });
  },
  changeCustomDomain: async (domain: string) => {
    await apiPut('/settings/custom-domain', { domain });
  },
  verifyCustomDomain: async () =>
    z.looseObject({ dns_still_propagating: z.boolean() }).parse(await apiPost('/settings/custom-domain/verify', {})),
  disableCustomDomain: async () => {
    await apiDelete('/settings/custom-domain');
  },
};

export function useZentiaSubdomain() {
  return useQuery({ queryKey: domainKeys.subdomain(), queryFn: domainSettingsApi.getZentiaSubdomain, staleTime: 60_000 });
}

export function useUpdateZentiaSubdomain() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: domainSettingsApi.updateZentiaSubdomain,
    onSuccess: async (saved) => {
      queryClient.setQueryData(domainKeys.subdomain(), saved);
      await queryClient.invalidateQueries({ queryKey: domainKeys.subdomain() });
    },
  });
}

export function useCustomDomain() {
  return useQuery({ queryKey: domainKeys.customDomain(), queryFn: () => domainSettingsApi.getCustomDomain(), staleTime: 60_000 });
}

function useCustomDomainMutation<A, R>(fn: (arg: A) => Promise<R>) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: fn,
    onSuccess: () => queryClient.invalidateQueries({ queryKey: domainKeys.customDomain() }),
  });
}

export const useConnectCustomDomain = () => useCustomDomainMutation(domainSettingsApi.connectCustomDomain);
export const useChangeCustomDomain = () => useCustomDomainMutation(domainSettingsApi.changeCustomDomain);
export const useVerifyCustomDomain = () => useCustomDomainMutation(() => domainSettingsApi.verifyCustomDomain());
export const useDisableCustomDomain = () => useCustomDomainMutation(() => domainSettingsApi.disableCustomDomain());
