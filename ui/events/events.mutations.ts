import { useMutation, useQueryClient, type QueryClient, type QueryKey } from '@tanstack/react-query';
import type { UploadOptions } from '../core/upload';
import { eventsApi } from './events.api';
import { eventKeys, eventListKeys } from './events.keys';
import type { CustomFieldBody, Event, EventCreateBody, EventUpdateBody, ScheduleSlotBody, TicketCategoryBody } from './events.records';

function invalidateAll(queryClient: QueryClient, keys: readonly QueryKey[]) {
  return Promise.all(keys.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
}

/** Top-level members of the answer replace the cached ones; nested records are replaced whole. */
export function mergeEvent(cached: Event | undefined, fresh: Event): Event {
  return cached ? { ...cached, ...fresh } : fresh;
}

export function useCreateEvent() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (body: EventCreateBody) => eventsApi.create(body),
    onSuccess: async (event) => {
      if (event.uuid) queryClient.setQueryData(eventKeys.detail(event.uuid), event);
      await invalidateAll(queryClient, eventListKeys());
    },
  });
}

export function useUpdateEvent(uuid: string) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (body: EventUpdateBody) => {
      if (!uuid) return Promise.reject(new Error('useUpdateEvent: uuid is required'));
      return eventsApi.update(uuid, body);
    },
    onSuccess: async (event) => {
      queryClient.setQueryData<Event>(eventKeys.detail(uuid), (cached) => mergeEvent(cached, event));
      await invalidateAll(queryClient, [eventKeys.detail(uuid), ...eventListKeys()]);
    },
  });
}

export function useArchiveEvent() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (uuid: string) => eventsApi.archive(uuid),
    onSuccess: (_result, uuid) => invalidateAll(queryClient, [eventKeys.detail(uuid), ...eventListKeys()]),
  });
}

export function useDuplicateEvent() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (uuid: string) => eventsApi.duplicate(uuid),
    onSuccess: () => invalidateAll(queryClient, eventListKeys()),
  });
}

const UUID_REQUIRED = 'uuid required';
function requireUuid(uuid: string): void {
  if (!uuid) throw new Error(UUID_REQUIRED);
}

/** The sub-resource's own key, the event it changes and the list that shows it. */
function subResourceKeys(own: QueryKey, uuid: string): QueryKey[] {
  return [own, eventKeys.detail(uuid), eventKeys.infiniteAll()];
}

export function useScheduleMutations(uuid: string) {
  const queryClient = useQueryClient();
  const onSuccess = () => invalidateAll(queryClient, subResourceKeys(eventKeys.schedule(uuid), uuid));
  return {
    create: useMutation({
      mutationFn: async (body: ScheduleSlotBody) => {
        requireUuid(uuid);
        await eventsApi.scheduleCreate(uuid, body);
      },
      onSuccess,
    }),
    update: useMutation({
      mutationFn: async ({ calendarId, payload }: { calendarId: string | number; payload: ScheduleSlotBody }) => {
        requireUuid(uuid);
        await eventsApi.scheduleUpdate(uuid, calendarId, payload);
      },
      onSuccess,
    }),
    remove: useMutation({
      mutationFn: async (slotId: string | number) => {
        requireUuid(uuid);
        await eventsApi.scheduleDelete(uuid, slotId);
      },
      onSuccess,
    }),
  };
}

export function useTicketCategoryMutations(uuid: string) {
  const queryClient = useQueryClient();
  const onSuccess = () => invalidateAll(queryClient, subResourceKeys(eventKeys.ticketCategories(uuid), uuid));
  return {
    create: useMutation({
      mutationFn: async (body: TicketCategoryBody) => {
        requireUuid(uuid);
        await eventsApi.ticketCategoryCreate(uuid, body);
      },
      onSuccess,
    }),
    update: useMutation({
      mutationFn: async ({ categoryId, payload }: { categoryId: string | number; payload: TicketCategoryBody }) => {
        requireUuid(uuid);
        await eventsApi.ticketCategoryUpdate(uuid, categoryId, payload);
      },
      onSuccess,
    }),
    remove: useMutation({
      mutationFn: async (categoryId: string | number) => {
        requireUuid(uuid);
        await eventsApi.ticketCategoryDelete(uuid, categoryId);
      },
      onSuccess,
    }),
  };
}

export function useCustomFieldMutations(uuid: string) {
  const queryClient = useQueryClient();
  const onSuccess = () => queryClient.invalidateQueries({ queryKey: eventKeys.customFields(uuid) });
  return {
    create: useMutation({
      mutationFn: async (body: CustomFieldBody) => {
        requireUuid(uuid);
        await eventsApi.customFieldCreate(uuid, body);
      },
      onSuccess,
    }),
    update: useMutation({
      mutationFn: async ({ fieldId, payload }: { fieldId: string | number; payload: CustomFieldBody }) => {
        requireUuid(uuid);
        await eventsApi.customFieldUpdate(uuid, fieldId, payload);
      },
      onSuccess,
    }),
    remove: useMutation({
      mutationFn: async (fieldId: string | number) => {
        requireUuid(uuid);
        await eventsApi.customFieldDelete(uuid, fieldId);
      },
      onSuccess,
    }),
    reorder: useMutation({
      mutationFn: async (ids: readonly (string | number)[]) => {
        requireUuid(uuid);
        await eventsApi.customFieldReorder(uuid, ids);
      },
      onSuccess,
    }),
  };
}

export function useCardVideoMutations(uuid: string) {
  const queryClient = useQueryClient();
  const onSuccess = () => invalidateAll(queryClient, subResourceKeys(eventKeys.cardVideos(uuid), uuid));
  return {
    upload: useMutation({
      // A bare file, or the file with the progress callback and abort signal of its upload.
      mutationFn: async (input: File | { file: File; options: UploadOptions }) => {
        requireUuid(uuid);
        return input instanceof File ? eventsApi.cardVideoUpload(uuid, input) : eventsApi.cardVideoUpload(uuid, input.file, input.options);
      },
      onSuccess,
    }),
    reorder: useMutation({
      mutationFn: async (ids: readonly (string | number)[]) => {
        requireUuid(uuid);
        await eventsApi.cardVideoReorder(uuid, ids);
      },
      onSuccess,
    }),
    remove: useMutation({
      mutationFn: async (mediaId: string | number) => {
        requireUuid(uuid);
        await eventsApi.cardVideoDelete(uuid, mediaId);
      },
      onSuccess,
    }),
  };
}
