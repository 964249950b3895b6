import { useQueryClient } from '@tanstack/react-query';
import { useNavigate } from '@tanstack/react-router';
import { useTranslation } from 'react-i18next';
import { ApiResponseError } from '../core/api';
import { currentLanguage } from '../core/i18n';
import { toast } from '../core/toast';
import { eventsApi } from './events.api';
import { eventKeys } from './events.keys';
import { useCreateEvent } from './events.mutations';
import type { EventMetadata } from './events.records';
import { createBody, firstSlot, type EventCreateValues } from './eventCreateRules';

const refusal = (error: unknown) => (error instanceof ApiResponseError && error.message ? error.message : null);

/**
 * Creates the event, then its first date when one was picked. A failed date does not undo the
 * event: the organizer is told and still moves on to the created screen.
 */
export function useSubmitNewEvent(metadata: EventMetadata | undefined) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const create = useCreateEvent();

  const submit = async (values: EventCreateValues) => {
    let event;
    try {
      event = await create.mutateAsync(createBody(values, metadata, currentLanguage()));
    } catch (error) {
      toast.show({
        type: 'error',
        text1: t('eventCreate.toast.createFailedTitle'),
        text2: refusal(error) ?? t('eventCreate.toast.createFailedBody'),
      });
      return;
    }
    const slot = firstSlot(values);
    if (slot && event.uuid) {
      try {
        await eventsApi.scheduleCreate(event.uuid, slot);
        // The event was cached as created, without its date; its dates now come from the slot.
        await Promise.all([
          queryClient.invalidateQueries({ queryKey: eventKeys.detail(event.uuid) }),
          queryClient.invalidateQueries({ queryKey: eventKeys.infiniteAll() }),
        ]);
      } catch (error) {
        toast.show({
          type: 'info',
          text1: t('eventCreate.toast.scheduleFailedTitle'),
          text2: refusal(error) ?? t('eventCreate.toast.scheduleFailedBody'),
        });
      }
    }
    toast.show({ type: 'success', text1: t('eventCreate.toast.createdTitle') });
    await navigate({
      to: '/events/created/$uuid',
      params: { uuid: event.uuid },
      search: { eventUrl: event.event_url ?? '', eventName: event.name ?? '', published: values.publish ? '1' : '0' },
      replace: true,
    });
  };

  return { submit, isPending: create.isPending };
}
