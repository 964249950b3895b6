import type { QueryParams } from '../core/api';
import type { LegalDocumentType } from './payments.records';

/** An id that is missing or not above 0 turns its query off and keys as 0. */
export const usableId = (id: number | null | undefined): number => (typeof id === 'number' && Number.isFinite(id) && id > 0 ? id : 0);

export const paymentProfileKeys = {
  all: ['payment-profiles'] as const,
  lists: () => ['payment-profiles', 'list'] as const,
  list: (params: QueryParams) => ['payment-profiles', 'list', params] as const,
  details: () => ['payment-profiles', 'detail'] as const,
  detail: (id: number) => ['payment-profiles', 'detail', usableId(id)] as const,
};

export const paymentProfilePageKeys = {
  all: ['payment-profile-pages'] as const,
  list: (profileId: number) => ['payment-profile-pages', usableId(profileId)] as const,
  detail: (profileId: number, type: LegalDocumentType) => ['payment-profile-pages', usableId(profileId), type] as const,
};

export const paymentProfileMethodKeys = {
  all: ['payment-profile-methods'] as const,
  list: (profileId: number) => ['payment-profile-methods', usableId(profileId)] as const,
};

export const customPaymentMethodKeys = {
  all: ['custom-payment-methods'] as const,
  lists: () => ['custom-payment-methods', 'list'] as const,
  list: (params: QueryParams) => ['custom-payment-methods', 'list', params] as const,
  details: () => ['custom-payment-methods', 'detail'] as const,
  detail: (id: number) => ['custom-payment-methods', 'detail', usableId(id)] as const,
};
