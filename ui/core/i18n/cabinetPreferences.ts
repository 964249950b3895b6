import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import * as z from 'zod/mini';
import { apiGet, apiPut } from '../api';
import { settingsKeys } from '../query/keys';

/** The organizer's cabinet settings on the service; other fields pass through untouched. */
export const cabinetPreferencesSchema = z.looseObject({
  locale: z.string(),
  timezone: z.optional(z.string()),
  currency_id: z.optional(z.nullable(z.number())),
  customer_locales: z.optional(z.array(z.string())),
});
export type CabinetPreferences = z.infer<typeof cabinetPreferencesSchema>;

/** The query key of the cabinet preferences, for modules that refresh or seed them. */
export const PREFS_KEY = settingsKeys.cabinetPreferences();

export const cabinetPreferencesApi = {
  async get(): Promise<CabinetPreferences> {
    return cabinetPreferencesSchema.parse(await apiGet('/settings/cabinet-preferences'));
  },
  async update(prefs: CabinetPreferences): Promise<CabinetPreferences> {
    return cabinetPreferencesSchema.parse(await apiPut('/settings/cabinet-preferences', prefs));
  },
};

export function useCabinetPreferences(enabled = true) {
  return useQuery({
    queryKey: PREFS_KEY,
    queryFn: cabinetPreferencesApi.get,
    staleTime: 60_000,
    enabled,
  });
}

export function useUpdateCabinetPreferences() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: cabinetPreferencesApi.update,
    onSuccess: async (saved) => {
      queryClient.setQueryData(PREFS_KEY, saved);
      await queryClient.invalidateQueries({ queryKey: PREFS_KEY });
    },
  });
}
