import { useMutation, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import type { QueryParams } from '../core/api';
import {
  customPaymentMethodsApi,
  paymentProfileMethodsApi,
  paymentProfilePagesApi,
  paymentProfilesApi,
  type ConnectionPayload,
  type LegalDocumentBody,
} from './payments.api';
import { customPaymentMethodKeys, paymentProfileKeys, paymentProfileMethodKeys, paymentProfilePageKeys, usableId } from './payments.keys';
import type { CustomPaymentMethod, CustomPaymentMethodWrite, LegalDocumentType, PaymentProfileWrite } from './payments.records';

const SECOND = 1000;

export const PROFILES_LIST_PARAMS = { per_page: 50 } as const;
export const CUSTOM_METHODS_LIST_PARAMS = { per_page: 50, sort: 'sort_order', order: 'asc' } as const;

export function usePaymentProfiles(params: QueryParams = {}) {
  return useQuery({ queryKey: paymentProfileKeys.list(params), queryFn: () => paymentProfilesApi.list(params), staleTime: 30 * SECOND });
}

export function usePaymentProfile(id: number) {
  return useQuery({
    queryKey: paymentProfileKeys.detail(id),
    queryFn: () => paymentProfilesApi.show(id),
    enabled: usableId(id) > 0,
    staleTime: 30 * SECOND,
  });
}

export function useCreatePaymentProfile() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (record: PaymentProfileWrite) => paymentProfilesApi.create(record),
    onSuccess: (profile) => {
      client.setQueryData(paymentProfileKeys.detail(profile.id), profile);
      return client.invalidateQueries({ queryKey: paymentProfileKeys.lists() });
    },
  });
}

export function useUpdatePaymentProfile(id: number) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (record: PaymentProfileWrite) => paymentProfilesApi.update(id, record),
    onSuccess: (profile) => {
      client.setQueryData(paymentProfileKeys.detail(id), profile);
      return client.invalidateQueries({ queryKey: paymentProfileKeys.lists() });
    },
  });
}

export function useDeletePaymentProfile() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (id: number) => paymentProfilesApi.delete(id),
    onSuccess: (_, id) => {
      client.removeQueries({ queryKey: paymentProfileKeys.detail(id), exact: true });
      return client.invalidateQueries({ queryKey: paymentProfileKeys.lists() });
    },
  });
}

/** A document or connection changed: the profile's status, counts and its lists follow. */
function invalidateProfileParts(client: QueryClient, profileId: number, own: readonly unknown[]) {
  return Promise.all([
    client.invalidateQueries({ queryKey: own }),
    client.invalidateQueries({ queryKey: paymentProfileKeys.detail(profileId) }),
    client.invalidateQueries({ queryKey: paymentProfileKeys.lists() }),
  ]);
}

export function usePaymentProfilePages(profileId: number) {
  return useQuery({
    queryKey: paymentProfilePageKeys.list(profileId),
    queryFn: () => paymentProfilePagesApi.list(profileId),
    enabled: usableId(profileId) > 0,
    staleTime: 30 * SECOND,
  });
}

export function usePaymentProfilePage(profileId: number, type: LegalDocumentType) {
  return useQuery({
    queryKey: paymentProfilePageKeys.detail(profileId, type),
    queryFn: () => paymentProfilePagesApi.show(profileId, type),
    enabled: usableId(profileId) > 0,
    staleTime: 30 * SECOND,
  });
}

export function useSavePaymentProfilePage(profileId: number, type: LegalDocumentType) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: LegalDocumentBody) => paymentProfilePagesApi.save(profileId, type, body),
    onSuccess: (saved) => {
      client.setQueryData(paymentProfilePageKeys.detail(profileId, type), saved);
      return invalidateProfileParts(client, profileId, paymentProfilePageKeys.list(profileId));
    },
  });
}

export function useDeletePaymentProfilePage(profileId: number) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (type: LegalDocumentType) => paymentProfilePagesApi.delete(profileId, type),
    onSuccess: (_, type) => {
      client.removeQueries({ queryKey: paymentProfilePageKeys.detail(profileId, type), exact: true });
      return invalidateProfileParts(client, profileId, paymentProfilePageKeys.list(profileId));
    },
  });
}

export function usePaymentProfileMethods(profileId: number) {
  return useQuery({
    queryKey: paymentProfileMethodKeys.list(profileId),
    queryFn: () => paymentProfileMethodsApi.list(profileId),
    enabled: usableId(profileId) > 0,
    staleTime: 15 * SECOND,
  });
}

interface MethodChange {
  methodId: number;
  payload: ConnectionPayload;
}

function useMethodMutation<A>(profileId: number, run: (argument: A) => Promise<void>) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: run,
    onSuccess: () => invalidateProfileParts(client, profileId, paymentProfileMethodKeys.list(profileId)),
  });
}

export function useConnectPaymentMethod(profileId: number) {
  return useMethodMutation(profileId, ({ methodId, payload }: MethodChange) => paymentProfileMethodsApi.connect(profileId, methodId, payload));
}

export function useUpdatePaymentMethodConnection(profileId: number) {
  return useMethodMutation(profileId, ({ methodId, payload }: MethodChange) => paymentProfileMethodsApi.update(profileId, methodId, payload));
}

export function useDisconnectPaymentMethod(profileId: number) {
  return useMethodMutation(profileId, (methodId: number) => paymentProfileMethodsApi.disconnect(profileId, methodId));
}

export function useCustomPaymentMethods(params: QueryParams = {}) {
  return useQuery({
    queryKey: customPaymentMethodKeys.list(params),
    queryFn: () => customPaymentMethodsApi.list(params),
    staleTime: 30 * SECOND,
  });
}

export function useCustomPaymentMethod(id: number) {
  return useQuery({
    queryKey: customPaymentMethodKeys.detail(id),
    queryFn: () => customPaymentMethodsApi.show(id),
    enabled: usableId(id) > 0,
    staleTime: 30 * SECOND,
  });
}

function useMethodWrite<A>(run: (argument: A) => Promise<CustomPaymentMethod>) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: run,
    onSuccess: (method) => {
      client.setQueryData(customPaymentMethodKeys.detail(method.id), method);
      return client.invalidateQueries({ queryKey: customPaymentMethodKeys.lists() });
    },
  });
}

export function useCreateCustomPaymentMethod() {
  return useMethodWrite((body: CustomPaymentMethodWrite) => customPaymentMethodsApi.create(body));
}

export function useUpdateCustomPaymentMethod(id: number) {
  return useMethodWrite((body: CustomPaymentMethodWrite) => customPaymentMethodsApi.update(id, body));
}

export function useToggleCustomPaymentMethodActive() {
  return useMethodWrite(({ id, isActive }: { id: number; isActive: boolean }) => customPaymentMethodsApi.update(id, { is_active: isActive }));
}

export function useDeleteCustomPaymentMethod() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (id: number) => customPaymentMethodsApi.delete(id),
    onSuccess: (_, id) => {
      client.removeQueries({ queryKey: customPaymentMethodKeys.detail(id), exact: true });
      return client.invalidateQueries({ queryKey: customPaymentMethodKeys.lists() });
    },
  });
}

/**
 * The list shows the new order at once; a refusal puts the service's order back. The list key
 * is the screen's one list of methods.
 */
export function useReorderCustomPaymentMethods() {
  const client = useQueryClient();
  const key = customPaymentMethodKeys.list(CUSTOM_METHODS_LIST_PARAMS);
  return useMutation({
    mutationFn: (ids: number[]) => customPaymentMethodsApi.updateSortOrder(ids),
    onMutate: async (ids) => {
      await client.cancelQueries({ queryKey: key });
      const before = client.getQueryData<Awaited<ReturnType<typeof customPaymentMethodsApi.list>>>(key);
      if (before) {
        const byId = new Map(before.data.map((m) => [m.id, m]));
        const data = ids.flatMap((id) => (byId.has(id) ? [byId.get(id)!] : []));
        client.setQueryData(key, { ...before, data });
      }
      return { before };
    },
    onError: (_, __, context) => {
      if (context?.before) client.setQueryData(key, context.before);
    },
    onSettled: () => client.invalidateQueries({ queryKey: customPaymentMethodKeys.lists() }),
  });
}
