import { useNavigate } from '@tanstack/react-router';
import { useEffect, useState, type ReactNode } from 'react';
import { useForm, useWatch, type Path } from 'react-hook-form';
import { useTranslation } from 'react-i18next';
import { errorText, fieldErrorsOf, refusalText } from '../../core/api';
import { SectionState, SkeletonRow, Spinner, useConfirmDialog } from '../../core/components';
import { useBackOr } from '../../core/layout';
import { toast } from '../../core/toast';
import { eventGoneReason, type EventGoneReason } from '../edit/editErrors';
import { formFieldOf, updateBody, valuesFromEvent, type EventEditValues } from '../edit/eventEditRules';
import { useLeaveGuard } from '../edit/useLeaveGuard';
import { useArchiveEvent, useDuplicateEvent, useUpdateEvent } from '../events.mutations';
import type { Event, EventMetadata } from '../events.records';
import { useEventDetail, useEventMetadata } from '../events.queries';
import { EventEditForm } from './EventEditForm';

const FORM_ID = 'event-edit-form';

/** The event's basic settings in one form, saved as one partial update, and the hub to its sub-editors. */
export function EventEditScreen({ uuid, setActions }: { uuid: string; setActions: (node: ReactNode) => void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const detail = useEventDetail(uuid);
  const metadata = useEventMetadata();
  const event = detail.data;

  const retry = () => {
    void detail.refetch();
    void metadata.refetch();
  };
  const detailGone = !event && detail.isError && eventGoneReason(detail.error) === 'deleted';

  let body;
  if (detailGone) {
    body = (
      <SectionState
        icon="alert-triangle"
        title={t('eventEdit.gone.title')}
        description={t('eventEdit.gone.deleted')}
        actionLabel={t('eventEdit.gone.toList')}
        onActionPress={() => void navigate({ to: '/events' })}
      />
    );
  } else if ((!event && detail.isError) || metadata.isError) {
    body = (
      <SectionState
        icon="alert-triangle"
        title={t('common.error')}
        description={t('eventEdit.error.description')}
        actionLabel={t('common.retry')}
        onActionPress={retry}
      />
    );
  } else if (!event || !metadata.data) {
    body = (
      <div role="status" aria-label={t('common.loading')} aria-busy="true">
        {[56, 56, 120, 56, 56].map((height, i) => (
          <SkeletonRow key={i} height={height} />
        ))}
      </div>
    );
  } else {
    // A new instance per event: the form starts from the event it was opened for, and later
    // refreshes of that event leave what is being typed alone.
    return <LoadedEventEdit key={event.uuid} uuid={uuid} event={event} metadata={metadata.data} setActions={setActions} />;
  }
  return (
    <div className="mx-auto flex w-full max-w-[760px] flex-col gap-4 px-6 pb-10 pt-6">
      <p className="text-sm text-ink-secondary">{t('eventEdit.subtitle')}</p>
      {body}
    </div>
  );
}

interface LoadedProps {
  uuid: string;
  event: Event;
  metadata: EventMetadata;
  setActions: (node: ReactNode) => void;
}

function LoadedEventEdit({ uuid, event, metadata, setActions }: LoadedProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const back = useBackOr(`/events/${encodeURIComponent(uuid)}`);
  const update = useUpdateEvent(uuid);
  const archive = useArchiveEvent();
  const duplicate = useDuplicateEvent();
  const { confirm, dialog: confirmDialog } = useConfirmDialog();
  const [gone, setGone] = useState<EventGoneReason | null>(null);
  const [initial] = useState(() => valuesFromEvent(event));
  const form = useForm<EventEditValues>({
    mode: 'onTouched',
    defaultValues: initial,
  });
  const { reset, control, formState, setError, handleSubmit } = form;
  const values = useWatch({ control }) as EventEditValues;

  const goneNow: EventGoneReason | null = gone ?? (event.is_archived === true ? 'archived' : null);
  const dirty = formState.isDirty;
  const { dialog: leaveDialog, allowNextLeave } = useLeaveGuard(dirty && goneNow === null);

  const save = async (form: EventEditValues) => {
    const body = updateBody(form, event);
    if (Object.keys(body).length === 0) {
      toast.show({ type: 'info', text1: t('eventEdit.toast.nothingToSave') });
      return;
    }
    try {
      const saved = await update.mutateAsync(body);
      reset(valuesFromEvent({ ...event, ...saved }));
      toast.show({ type: 'success', text1: t('eventEdit.toast.savedTitle') });
      allowNextLeave();
      back();
    } catch (error) {
      const reason = eventGoneReason(error);
      if (reason) {
        setGone(reason);
        toast.show({
          type: 'error',
          text1: t('eventEdit.toast.savedFailedTitle'),
          text2: t(`eventEdit.gone.${reason}`),
        });
        return;
      }
      // The service's field messages go under their inputs; the typed values stay as they are.
      for (const [field, messages] of Object.entries(fieldErrorsOf(error) ?? {})) {
        const name = formFieldOf(field);
        const message = Array.isArray(messages) ? messages[0] : undefined;
        if (name && typeof message === 'string') setError(name as Path<EventEditValues>, { type: 'server', message }, { shouldFocus: false });
      }
      toast.show({
        type: 'error',
        text1: t('eventEdit.toast.savedFailedTitle'),
        text2: errorText(error, t('eventEdit.toast.savedFailedBody')),
      });
    }
  };

  const askDuplicate = () =>
    confirm({
      title: t('eventEdit.duplicate.confirmTitle'),
      message: t('eventEdit.duplicate.confirmBody'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('eventEdit.duplicate.confirmAction'),
          onPress: () =>
            void duplicate.mutateAsync(uuid).then(
              (copy) => {
                toast.show({
                  type: 'success',
                  text1: t('eventEdit.duplicate.successTitle'),
                });
                allowNextLeave();
                void navigate({
                  to: '/events/$uuid',
                  params: { uuid: copy.uuid },
                  replace: true,
                });
              },
              (error: unknown) =>
                toast.show({
                  type: 'error',
                  text1: t('eventEdit.duplicate.failedTitle'),
                  text2: refusalText(error, '') || undefined,
                }),
            ),
        },
      ],
    });

  const askArchive = () =>
    confirm({
      title: t('eventEdit.archive.confirmTitle'),
      message: t('eventEdit.archive.confirmBody'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('eventEdit.archive.confirmAction'),
          style: 'destructive',
          onPress: () =>
            void archive.mutateAsync(uuid).then(
              () => {
                toast.show({
                  type: 'success',
                  text1: t('eventEdit.archive.successTitle'),
                });
                allowNextLeave();
                void navigate({ to: '/events', replace: true });
              },
              (error: unknown) =>
                toast.show({
                  type: 'error',
                  text1: t('eventEdit.archive.failedTitle'),
                  text2: refusalText(error, '') || undefined,
                }),
            ),
        },
      ],
    });

  const canSave = dirty && !update.isPending && goneNow === null;
  useEffect(() => {
    setActions(
      <button
        type="submit"
        form={FORM_ID}
        disabled={!canSave}
        aria-busy={update.isPending || undefined}
        className={`flex h-10 min-w-[84px] items-center justify-center rounded-full px-5 text-sm font-semibold focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary ${
          canSave ? 'bg-primary text-white' : 'bg-surface-secondary text-ink-tertiary'
        }`}
      >
        {update.isPending ? <Spinner tone="light" /> : t('eventEdit.save')}
      </button>,
    );
  }, [canSave, update.isPending, setActions, t]);
  useEffect(() => () => setActions(null), [setActions]);

  return (
    <form id={FORM_ID} noValidate onSubmit={(e) => void handleSubmit(save)(e)} className="mx-auto flex w-full max-w-[760px] flex-col gap-4 px-6 pb-10 pt-6">
      <p className="text-sm text-ink-secondary">{t('eventEdit.subtitle')}</p>
      <EventEditForm
        uuid={uuid}
        event={event}
        metadata={metadata}
        control={control}
        values={values}
        setValue={form.setValue}
        gone={goneNow}
        onDuplicate={askDuplicate}
        onArchive={askArchive}
      />
      {confirmDialog}
      {leaveDialog}
    </form>
  );
}
