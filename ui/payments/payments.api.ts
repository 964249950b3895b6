import { apiDelete, apiGet, apiPost, apiPut, buildQuery, isTransportError, parseAnswer, type QueryParams } from '../core/api';
import {
  customPaymentMethodListSchema,
  customPaymentMethodSchema,
  legalDocumentListSchema,
  legalDocumentSchema,
  paymentProfileListSchema,
  paymentProfileSchema,
  profileMethodListSchema,
  type CustomPaymentMethodWrite,
  type LegalDocument,
  type LegalDocumentType,
  type PaymentProfileWrite,
} from './payments.records';

const profilePath = (id: number) => `/payment-profiles/${id}`;

export const paymentProfilesApi = {
  async list(params: QueryParams = {}) {
    return parseAnswer(paymentProfileListSchema, await apiGet(`/payment-profiles${buildQuery(params)}`), 'payment profiles');
  },
  async show(id: number) {
    return parseAnswer(paymentProfileSchema, await apiGet(profilePath(id)), 'payment profile');
  },
  async create(record: PaymentProfileWrite) {
    return parseAnswer(paymentProfileSchema, await apiPost('/payment-profiles', record), 'payment profile');
  },
  async update(id: number, record: PaymentProfileWrite) {
    return parseAnswer(paymentProfileSchema, await apiPut(profilePath(id), record), 'payment profile');
  },
  async delete(id: number): Promise<void> {
    await apiDelete(profilePath(id));
  },
};

export interface LegalDocumentBody {
  title: string;
  content: unknown;
}

export const paymentProfilePagesApi = {
  async list(id: number) {
    return parseAnswer(legalDocumentListSchema, await apiGet(`${profilePath(id)}/pages`), 'legal documents');
  },
  /** null for a document never written: the service answers 404, which is no failure here. */
  async show(id: number, type: LegalDocumentType): Promise<LegalDocument | null> {
    try {
      return parseAnswer(legalDocumentSchema, await apiGet(`${profilePath(id)}/pages/${type}`), 'legal document');
    } catch (error) {
      if (isTransportError(error) && error.response?.status === 404) return null;
      throw error;
    }
  },
  async save(id: number, type: LegalDocumentType, body: LegalDocumentBody) {
    return parseAnswer(legalDocumentSchema, await apiPut(`${profilePath(id)}/pages/${type}`, body), 'legal document');
  },
  async create(id: number, type: LegalDocumentType, body: LegalDocumentBody) {
    return parseAnswer(legalDocumentSchema, await apiPost(`${profilePath(id)}/pages/${type}`, body), 'legal document');
  },
  async delete(id: number, type: LegalDocumentType): Promise<void> {
    await apiDelete(`${profilePath(id)}/pages/${type}`);
  },
};

export interface ConnectionPayload {
  is_active: boolean;
  connection_data?: Record<string, string>;
}

export const paymentProfileMethodsApi = {
  async list(id: number) {
    return parseAnswer(profileMethodListSchema, await apiGet(`${profilePath(id)}/methods`), 'payment methods');
  },
  async connect(id: number, methodId: number, body: ConnectionPayload): Promise<void> {
    await apiPost(`${profilePath(id)}/methods/${methodId}`, body);
  },
  async update(id: number, methodId: number, body: ConnectionPayload): Promise<void> {
    await apiPut(`${profilePath(id)}/methods/${methodId}`, body);
  },
  async disconnect(id: number, methodId: number): Promise<void> {
    await apiDelete(`${profilePath(id)}/methods/${methodId}`);
  },
};

const methodPath = (id: number) => `/custom-payment-methods/${id}`;

export const customPaymentMethodsApi = {
  async list(params: QueryParams = {}) {
    return parseAnswer(customPaymentMethodListSchema, await apiGet(`/custom-payment-methods${buildQuery(params)}`), 'custom payment methods');
  },
  async show(id: number) {
    return parseAnswer(customPaymentMethodSchema, await apiGet(methodPath(id)), 'custom payment method');
  },
  async create(body: CustomPaymentMethodWrite) {
    return parseAnswer(customPaymentMethodSchema, await apiPost('/custom-payment-methods', body), 'custom payment method');
  },
  async update(id: number, body: CustomPaymentMethodWrite | { is_active: boolean }) {
    return parseAnswer(customPaymentMethodSchema, await apiPut(methodPath(id), body), 'custom payment method');
  },
  async delete(id: number): Promise<void> {
    await apiDelete(methodPath(id));
  },
  /** The organizer's methods in their new order; the service refuses an order that is not exactly theirs. */
  async updateSortOrder(ids: readonly number[]): Promise<void> {
    await apiPost('/custom-payment-methods/update-sort-order', { methods: ids });
  },
};
