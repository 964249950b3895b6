import type { ScheduleSlot, ScheduleSlotBody } from '../events.records';
import { instantOf, nextFullHourIn, wallTimeOf, type WallTime } from './zonedTime';

export const SLOT_NAME_MAX = 100;
const TWO_HOURS_MS = 7_200_000;

export interface SlotEditorValues {
  name: string;
  start: Date;
  end: Date;
  capacity: string;
  visible: boolean;
}

export function newSlotValues(now: Date, zone: string | undefined): SlotEditorValues {
  const start = nextFullHourIn(now, zone);
  return { name: '', start, end: new Date(start.getTime() + TWO_HOURS_MS), capacity: '', visible: true };
}

export function slotValues(slot: ScheduleSlot): SlotEditorValues {
  const start = new Date(slot.date_start);
  return {
    name: slot.name ?? '',
    start,
    end: slot.date_end ? new Date(slot.date_end) : start,
    capacity: typeof slot.capacity === 'number' ? String(slot.capacity) : '',
    visible: slot.visible ?? true,
  };
}

export type SlotPick = 'startDate' | 'startTime' | 'endDate' | 'endTime';

/**
 * A picked date or time applied on the event zone's calendar: a date keeps the time of day, a
 * time keeps the day. A start moved past the end pulls the end to two hours after it.
 */
export function applySlotPick(values: SlotEditorValues, which: SlotPick, picked: WallTime, zone: string | undefined): SlotEditorValues {
  const isStart = which === 'startDate' || which === 'startTime';
  const current = wallTimeOf(isStart ? values.start : values.end, zone);
  const next: WallTime =
    which === 'startDate' || which === 'endDate'
      ? { ...current, year: picked.year, month: picked.month, day: picked.day }
      : { ...current, hour: picked.hour, minute: picked.minute };
  const instant = instantOf(next, zone);
  if (!isStart) return { ...values, end: instant };
  const end = values.end.getTime() < instant.getTime() ? new Date(instant.getTime() + TWO_HOURS_MS) : values.end;
  return { ...values, start: instant, end };
}

export const endBeforeStart = (v: SlotEditorValues) => v.end.getTime() < v.start.getTime();

export function slotBody(v: SlotEditorValues): ScheduleSlotBody {
  const body: ScheduleSlotBody = { date_start: v.start.toISOString(), date_end: v.end.toISOString(), visible: v.visible };
  const name = v.name.trim();
  if (name !== '') body.name = name;
  const capacity = v.capacity.trim();
  if (capacity === '') body.capacity = null;
  else {
    const n = Number(capacity);
    if (Number.isFinite(n) && n >= 0) body.capacity = Math.round(n);
  }
  return body;
}

/** Earliest first; slots starting together keep the service's order. */
export function sortSlots(slots: readonly ScheduleSlot[]): ScheduleSlot[] {
  return slots
    .map((slot, index) => ({ slot, index, at: Date.parse(slot.date_start) }))
    .sort((a, b) => (Number.isNaN(a.at) ? 1 : 0) - (Number.isNaN(b.at) ? 1 : 0) || a.at - b.at || a.index - b.index)
    .map((x) => x.slot);
}
