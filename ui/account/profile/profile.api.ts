import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import * as z from 'zod/mini';
import { ApiResponseError, apiClient, apiDelete, apiGet, apiPut, fieldErrorsIn } from '../../core/api';
import { isRecord } from '../../core/guards';
import type { ProfileBody } from './profileForm';

export const profileKey = ['organizer', 'profile'] as const;

const text = z.nullish(z.string());
export const organizerProfileSchema = z.looseObject({
  name: z.string(),
  description: text,
  contact_url: text,
  contact_instagram: text,
  contact_telegram: text,
  contact_telegram_chat: text,
  contact_youtube: text,
  contact_phone: text,
  logo: z.nullish(z.looseObject({ url_1x: text, url_2x: text })),
});
export type OrganizerProfile = z.infer<typeof organizerProfileSchema>;

export const organizerProfileApi = {
  show: async () => organizerProfileSchema.parse(await apiGet('/settings/profile')),
  update: async (body: ProfileBody) => organizerProfileSchema.parse(await apiPut('/settings/profile', body)),
  async uploadLogo(file: File): Promise<OrganizerProfile> {
    const form = new FormData();
    form.append('logo', file, file.name || `logo-${Date.now()}.jpg`);
    // The client's JSON default would turn the form into JSON; axios adds the boundary itself.
    // The answer is read here: a refusal comes as an envelope with success false.
    const body: unknown = (
      await apiClient.post<unknown>('/settings/profile/logo', form, { headers: { 'Content-Type': 'multipart/form-data' } })
    ).data;
    if (isRecord(body) && body.success === false) {
      const message = typeof body.message === 'string' && body.message ? body.message : 'Logo upload failed';
      throw new ApiResponseError(message, fieldErrorsIn(body.errors));
    }
    return organizerProfileSchema.parse(isRecord(body) && 'data' in body ? body.data : body);
  },
  deleteLogo: async () => organizerProfileSchema.parse(await apiDelete('/settings/profile/logo')),
};

export function useOrganizerProfile() {
  return useQuery({ queryKey: profileKey, queryFn: organizerProfileApi.show, staleTime: 60_000 });
}

function useProfileMutation<A>(fn: (arg: A) => Promise<OrganizerProfile>) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: fn,
    onSuccess: async (saved) => {
      queryClient.setQueryData(profileKey, saved);
      await queryClient.invalidateQueries({ queryKey: profileKey });
    },
  });
}

export const useUpdateOrganizerProfile = () => useProfileMutation(organizerProfileApi.update);
export const useUploadOrganizerLogo = () => useProfileMutation(organizerProfileApi.uploadLogo);
export const useDeleteOrganizerLogo = () => useProfileMutation(() => organizerProfileApi.deleteLogo());
