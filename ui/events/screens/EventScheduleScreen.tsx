import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Input, useConfirmDialog } from '../../core/components';
import { formatDateInTimezone } from '../../core/format';
import { currentLanguage } from '../../core/i18n';
import { toast } from '../../core/toast';
import { DateTimeSheet } from '../components/DateTimeSheet';
import { EditorSheet } from '../components/EditorSheet';
import { EventIcon } from '../components/EventIcon';
import { ToggleRow } from '../components/NavRow';
import { SubEditorFrame } from '../components/SubEditorFrame';
import { applySlotPick, endBeforeStart, newSlotValues, SLOT_NAME_MAX, slotBody, slotValues, sortSlots, type SlotEditorValues, type SlotPick } from '../edit/scheduleRules';
import { serviceFieldErrors } from '../edit/serviceFieldErrors';
import { useFailureLine } from '../edit/useFailureLine';
import { eventZone, wallAsLocalDate, wallOfLocalDate, wallTimeOf } from '../edit/zonedTime';
import { useScheduleMutations } from '../events.mutations';
import { useEventDetail, useEventSchedule } from '../events.queries';
import type { ScheduleSlot } from '../events.records';

const dateText = (d: Date, tz: string | null | undefined) => formatDateInTimezone(d, tz, currentLanguage(), { dateStyle: 'medium' });
const timeText = (d: Date, tz: string | null | undefined) => formatDateInTimezone(d, tz, currentLanguage(), { timeStyle: 'short' });

/** The event's slots: when it runs, listed earliest first, each added, edited and deleted in a sheet. */
export function EventScheduleScreen({ uuid }: { uuid: string }) {
  const { t } = useTranslation();
  const event = useEventDetail(uuid);
  const schedule = useEventSchedule(uuid);
  const mutations = useScheduleMutations(uuid);
  const failureLine = useFailureLine();
  const { confirm, dialog } = useConfirmDialog();
  const [editing, setEditing] = useState<ScheduleSlot | 'add' | null>(null);
  const timezone = event.data?.timezone;
  const slots = schedule.data ? sortSlots(schedule.data) : null;

  const askDelete = (slot: ScheduleSlot) =>
    confirm({
      title: t('schedule.deleteConfirmTitle'),
      message: t('schedule.deleteConfirmBody'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('common.delete'),
          style: 'destructive',
          onPress: () =>
            void mutations.remove.mutateAsync(slot.id).then(
              () => toast.show({ type: 'success', text1: t('schedule.toast.deleted') }),
              (error: unknown) => toast.show({ type: 'error', text1: t('schedule.toast.deleteFailed'), text2: failureLine(error) }),
            ),
        },
      ],
    });

  return (
    <>
      <SubEditorFrame
        heading={t('schedule.heading')}
        subtitle={t('schedule.subtitle')}
        addLabel={t('common.add')}
        onAdd={() => setEditing('add')}
        count={slots ? slots.length : null}
        failed={schedule.isError}
        errorBody={t('schedule.errorBody')}
        onRetry={() => void schedule.refetch()}
        empty={{ icon: 'calendar', title: t('schedule.empty.title'), body: t('schedule.empty.body'), action: t('schedule.empty.action') }}
      >
        {slots?.map((slot) => {
          const start = new Date(slot.date_start);
          const end = slot.date_end ? new Date(slot.date_end) : start;
          const when = `${formatDateInTimezone(start, timezone, currentLanguage(), { dateStyle: 'medium', timeStyle: 'short' })} – ${timeText(end, timezone)}`;
          return (
            <li key={slot.id} className="flex items-center gap-3 rounded-2xl border border-line bg-surface p-4">
              <button type="button" onClick={() => setEditing(slot)} className="flex min-w-0 flex-1 items-start gap-3 text-left focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
                <EventIcon name="calendar" size={20} className="mt-0.5 shrink-0 text-ink-secondary" />
                <span className="flex min-w-0 flex-col gap-1">
                  {slot.name && <span className="truncate font-medium text-ink">{slot.name}</span>}
                  <span className="text-sm text-ink">{when}</span>
                  <span className="flex flex-wrap gap-2 text-xs text-ink-secondary">
                    {typeof slot.capacity === 'number' && (
                      <span className="flex items-center gap-1"><EventIcon name="users" size={14} />{t('schedule.row.capacity', { count: slot.capacity })}</span>
                    )}
                    {slot.visible === false && (
                      <span className="flex items-center gap-1"><EventIcon name="eye-off" size={14} />{t('schedule.row.hidden')}</span>
                    )}
                    {slot.has_paid_orders && (
                      <span className="flex items-center gap-1"><EventIcon name="lock" size={14} />{t('schedule.row.hasOrders')}</span>
                    )}
                  </span>
                </span>
              </button>
              <button type="button" aria-label={`${t('common.delete')}: ${slot.name ?? when}`} onClick={() => askDelete(slot)} className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full text-ink-secondary hover:text-danger focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
                <EventIcon name="trash" size={18} />
              </button>
            </li>
          );
        })}
      </SubEditorFrame>
      {editing !== null && (
        <SlotEditor key={editing === 'add' ? 'add' : String(editing.id)} uuid={uuid} slot={editing === 'add' ? null : editing} timezone={timezone} onClose={() => setEditing(null)} />
      )}
      {dialog}
    </>
  );
}

function SlotEditor({ uuid, slot, timezone, onClose }: { uuid: string; slot: ScheduleSlot | null; timezone: string | null | undefined; onClose: () => void }) {
  const { t } = useTranslation();
  const zone = eventZone(timezone);
  const mutations = useScheduleMutations(uuid);
  const failureLine = useFailureLine();
  const [values, setValues] = useState<SlotEditorValues>(() => (slot ? slotValues(slot) : newSlotValues(new Date(), zone)));
  const [picking, setPicking] = useState<SlotPick | null>(null);
  const [errors, setErrors] = useState<Record<string, string>>({});
  const readOnly = Boolean(slot?.has_paid_orders);
  const saving = mutations.create.isPending || mutations.update.isPending;

  const save = async () => {
    if (endBeforeStart(values)) {
      toast.show({ type: 'error', text1: t('schedule.error.endBeforeStart') });
      return;
    }
    const body = slotBody(values);
    try {
      if (slot) await mutations.update.mutateAsync({ calendarId: slot.id, payload: body });
      else await mutations.create.mutateAsync(body);
      toast.show({ type: 'success', text1: t(slot ? 'schedule.toast.updated' : 'schedule.toast.created') });
      onClose();
    } catch (error) {
      setErrors(serviceFieldErrors(error));
      toast.show({ type: 'error', text1: t('schedule.toast.failed'), text2: failureLine(error) });
    }
  };

  const row = (label: string, which: 'start' | 'end') => {
    const value = values[which];
    const button = (kind: 'Date' | 'Time', icon: 'calendar' | 'clock', text: string) => (
      <button
        type="button"
        disabled={readOnly}
        aria-label={`${label}: ${text}`}
        onClick={() => setPicking(`${which}${kind}` as SlotPick)}
        className="flex h-12 flex-1 items-center gap-2 rounded-2xl bg-surface-secondary px-4 text-left text-ink disabled:opacity-60 focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
      >
        <EventIcon name={icon} size={18} className="text-ink-secondary" />
        {text}
      </button>
    );
    const error = errors[which === 'start' ? 'date_start' : 'date_end'];
    return (
      <div className="flex flex-col gap-1.5">
        <span className="text-sm text-ink-secondary">{label}</span>
        <div className="flex gap-2">
          {button('Date', 'calendar', dateText(value, timezone))}
          {button('Time', 'clock', timeText(value, timezone))}
        </div>
        {error && <p className="text-sm text-danger">{error}</p>}
      </div>
    );
  };

  const pickedOf = (which: SlotPick) => (which.startsWith('start') ? values.start : values.end);

  return (
    <EditorSheet title={t(slot ? 'schedule.editor.titleEdit' : 'schedule.editor.titleAdd')} saving={saving} onSave={readOnly ? undefined : () => void save()} onCancel={onClose}>
      {readOnly && (
        <div className="flex items-start gap-3 rounded-2xl bg-[#FAEEDA] p-4 text-sm text-[#854F0B]">
          <EventIcon name="lock" size={18} className="shrink-0" />
          {t('schedule.editor.readOnlyHint')}
        </div>
      )}
      <Input
        label={t('schedule.editor.nameLabel')}
        placeholder={t('schedule.editor.namePlaceholder')}
        maxLength={SLOT_NAME_MAX}
        disabled={readOnly}
        value={values.name}
        error={errors.name}
        onChange={(e) => setValues({ ...values, name: e.target.value })}
      />
      {row(t('schedule.editor.startLabel'), 'start')}
      {row(t('schedule.editor.endLabel'), 'end')}
      <p className="text-xs text-ink-secondary">{t('schedule.editor.zoneHint', { zone: zone ?? Intl.DateTimeFormat().resolvedOptions().timeZone })}</p>
      <Input
        label={t('schedule.editor.capacityLabel')}
        placeholder={t('schedule.editor.capacityPlaceholder')}
        inputMode="numeric"
        disabled={readOnly}
        value={values.capacity}
        error={errors.capacity}
        onChange={(e) => setValues({ ...values, capacity: e.target.value.replace(/\D/g, '') })}
      />
      <ToggleRow label={t('schedule.editor.visibleLabel')} description={t('schedule.editor.visibleDescription')} value={values.visible} disabled={readOnly} onChange={(visible) => setValues({ ...values, visible })} />
      {picking && (
        <DateTimeSheet
          mode={picking.endsWith('Date') ? 'date' : 'time'}
          title={t(picking.startsWith('start') ? 'schedule.editor.startLabel' : 'schedule.editor.endLabel')}
          initial={wallAsLocalDate(wallTimeOf(pickedOf(picking), zone))}
          onDone={(picked) => {
            setValues(applySlotPick(values, picking, wallOfLocalDate(picked), zone));
            setPicking(null);
          }}
          onCancel={() => setPicking(null)}
        />
      )}
    </EditorSheet>
  );
}
