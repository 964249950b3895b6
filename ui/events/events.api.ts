import * as z from 'zod/mini';
import { apiDelete, apiGet, apiPatch, apiPost, apiPut, buildQuery, segment } from '../core/api';
import { postFile, UPLOAD_FAILED_MESSAGE, uploadDocumentImage, type UploadOptions } from '../core/upload';
import { isRecord } from '../core/guards';
import {
  cardMediaSchema,
  customFieldSchema,
  eventMetadataSchema,
  eventPageSchema,
  eventSchema,
  organizerEventTotalsSchema,
  participantPageSchema,
  scheduleSlotSchema,
  ticketCategorySchema,
  type CardMedia,
  type CustomFieldBody,
  type Event,
  type EventCreateBody,
  type EventMetadata,
  type EventPage,
  type EventUpdateBody,
  type OrganizerEventTotals,
  type ParticipantPage,
  type ParticipantsEntered,
  type ScheduleSlot,
  type ScheduleSlotBody,
  type TicketCategory,
  type TicketCategoryBody,
} from './events.records';

export interface EventListParams {
  status?: 'published' | 'drafts' | 'archive' | null;
  lifecycle?: 'active' | null;
  search?: string | null;
  page?: number | null;
  per_page?: number | null;
  sort?: 'start_date' | null;
}

export interface ParticipantListParams {
  page?: number | null;
  per_page?: number | null;
  search?: string | null;
  entered?: ParticipantsEntered | null;
}

export { UPLOAD_FAILED_MESSAGE };

const eventPath = (uuid: string) => `/events/${segment(uuid)}`;

export const eventsApi = {
  async list(params: EventListParams = {}): Promise<EventPage> {
    return eventPageSchema.parse(await apiGet(`/events${buildQuery({ ...params })}`));
  },
  async stats(): Promise<OrganizerEventTotals> {
    return organizerEventTotalsSchema.parse(await apiGet('/events/stats'));
  },
  async detail(uuid: string): Promise<Event> {
    return eventSchema.parse(await apiGet(eventPath(uuid)));
  },
  async metadata(): Promise<EventMetadata> {
    return eventMetadataSchema.parse(await apiGet('/events/metadata'));
  },
  async create(body: EventCreateBody): Promise<Event> {
    return eventSchema.parse(await apiPost('/events', body));
  },
  async update(uuid: string, body: EventUpdateBody): Promise<Event> {
    return eventSchema.parse(await apiPut(eventPath(uuid), body));
  },
  async archive(uuid: string): Promise<void> {
    await apiPost(`${eventPath(uuid)}/archive`, {});
  },
  async duplicate(uuid: string): Promise<Event> {
    return eventSchema.parse(await apiPost(`${eventPath(uuid)}/duplicate`, {}));
  },

  async schedule(uuid: string): Promise<ScheduleSlot[]> {
    return z.array(scheduleSlotSchema).parse(await apiGet(`${eventPath(uuid)}/schedule`));
  },
  async scheduleCreate(uuid: string, body: ScheduleSlotBody): Promise<void> {
    await apiPost(`${eventPath(uuid)}/schedule`, body);
  },
  async scheduleUpdate(uuid: string, slotId: string | number, body: ScheduleSlotBody): Promise<void> {
    await apiPut(`${eventPath(uuid)}/schedule/${segment(slotId)}`, body);
  },
  async scheduleDelete(uuid: string, slotId: string | number): Promise<void> {
    await apiDelete(`${eventPath(uuid)}/schedule/${segment(slotId)}`);
  },

  async ticketCategories(uuid: string): Promise<TicketCategory[]> {
    return z.array(ticketCategorySchema).parse(await apiGet(`${eventPath(uuid)}/ticket-categories`));
  },
  async ticketCategoryCreate(uuid: string, body: TicketCategoryBody): Promise<void> {
    await apiPost(`${eventPath(uuid)}/ticket-categories`, body);
  },
  async ticketCategoryUpdate(uuid: string, categoryId: string | number, body: TicketCategoryBody): Promise<void> {
    await apiPut(`${eventPath(uuid)}/ticket-categories/${segment(categoryId)}`, body);
  },
  async ticketCategoryDelete(uuid: string, categoryId: string | number): Promise<void> {
    await apiDelete(`${eventPath(uuid)}/ticket-categories/${segment(categoryId)}`);
  },

  async customFields(uuid: string) {
    return z.array(customFieldSchema).parse(await apiGet(`${eventPath(uuid)}/custom-fields`));
  },
  async customFieldCreate(uuid: string, body: CustomFieldBody): Promise<void> {
    await apiPost(`${eventPath(uuid)}/custom-fields`, body);
  },
  async customFieldUpdate(uuid: string, fieldId: string | number, body: CustomFieldBody): Promise<void> {
    await apiPatch(`${eventPath(uuid)}/custom-fields/${segment(fieldId)}`, body);
  },
  async customFieldDelete(uuid: string, fieldId: string | number): Promise<void> {
    await apiDelete(`${eventPath(uuid)}/custom-fields/${segment(fieldId)}`);
  },
  async customFieldReorder(uuid: string, ids: readonly (string | number)[]): Promise<void> {
    await apiPost(`${eventPath(uuid)}/custom-fields/reorder`, { order: ids });
  },

  async participants(uuid: string, params: ParticipantListParams = {}): Promise<ParticipantPage> {
    return participantPageSchema.parse(await apiGet(`${eventPath(uuid)}/participants${buildQuery({ ...params })}`));
  },
  participantsExportPath(uuid: string, params: Pick<ParticipantListParams, 'search' | 'entered'> = {}): string {
    return `${eventPath(uuid)}/participants/export${buildQuery({ search: params.search, entered: params.entered })}`;
  },

  /** The event's media; when their own path fails for any reason, the detail's copy of them. */
  async cardVideos(uuid: string): Promise<CardMedia[]> {
    try {
      return z.array(cardMediaSchema).parse(await apiGet(`${eventPath(uuid)}/card-videos`));
    } catch {
      const event = await eventsApi.detail(uuid);
      return event.card_videos ?? [];
    }
  },
  async cardVideoReorder(uuid: string, ids: readonly (string | number)[]): Promise<void> {
    await apiPut(`${eventPath(uuid)}/card-videos/reorder`, { ids });
  },
  async cardVideoDelete(uuid: string, mediaId: string | number): Promise<void> {
    await apiDelete(`${eventPath(uuid)}/card-videos/${segment(mediaId)}`);
  },
  async cardVideoUpload(uuid: string, file: File, options: UploadOptions = {}): Promise<unknown> {
    const body = await postFile(`${eventPath(uuid)}/card-videos`, 'media', file, options);
    return isRecord(body) && 'data' in body ? body.data : body;
  },
  /** The address of an image uploaded for a description; it is read from the top of the body. */
  async uploadDescriptionImage(file: File, options: UploadOptions = {}): Promise<string> {
    return uploadDocumentImage(file, options);
  },

  async searchPlaces(query: string, language: string): Promise<unknown> {
    return apiGet(`/events/search-places${buildQuery({ query, language })}`);
  },
  async placeDetails(placeId: string, language: string): Promise<unknown> {
    return apiGet(`/events/place-details${buildQuery({ place_id: placeId, language })}`);
  },
};
