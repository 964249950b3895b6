import { apiGet, buildQuery, segment } from '../../core/api';
import { buyerCardSchema, buyerPageSchema, type BuyerCard } from './buyers.records';

export interface BuyerListParams {
  page?: number;
  per_page?: number;
  search?: string | null;
  event_uuid?: string | null;
}

export interface BuyerCardParams {
  orders_page: number;
  tickets_page: number;
  per_page: number;
}

export const buyersApi = {
  async list(params: BuyerListParams) {
    return buyerPageSchema.parse(await apiGet(`/visitors${buildQuery({ ...params })}`));
  },
  /** The key may hold "/" or spaces: it travels as one encoded path segment. */
  async detail(participantKey: string, params: BuyerCardParams): Promise<BuyerCard> {
    return buyerCardSchema.parse(await apiGet(`/visitors/${segment(participantKey)}${buildQuery({ ...params })}`));
  },
};
