import { format } from 'date-fns';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { ModalShell } from '../../core/components';
import { dateLocaleFor } from '../../core/format';
import { SpinnerColumn, type SpinnerOption } from './SpinnerColumn';

export type DateTimeSheetMode = 'date' | 'time';

const pad = (n: number) => String(n).padStart(2, '0');
const range = (from: number, to: number, label: (n: number) => string = String): SpinnerOption[] =>
  Array.from({ length: to - from + 1 }, (_, i) => ({ value: from + i, label: label(from + i) }));
const daysIn = (year: number, month: number) => new Date(year, month + 1, 0).getDate();

function withDay(date: Date, year: number, month: number, day: number): Date {
  const next = new Date(date);
  next.setFullYear(year, month, Math.min(day, daysIn(year, month)));
  return next;
}

function DateColumns({ value, onChange }: { value: Date; onChange: (date: Date) => void }) {
  const { t } = useTranslation();
  const year = value.getFullYear();
  const month = value.getMonth();
  const thisYear = new Date().getFullYear();
  const locale = dateLocaleFor();
  const months = range(0, 11, (m) => format(new Date(2000, m, 1), 'LLLL', { locale }));
  return (
    <>
      <SpinnerColumn
        label={t('eventCreate.picker.day')}
        options={range(1, daysIn(year, month))}
        value={value.getDate()}
        onChange={(day) => onChange(withDay(value, year, month, day))}
      />
      <SpinnerColumn
        label={t('eventCreate.picker.month')}
        options={months}
        value={month}
        onChange={(m) => onChange(withDay(value, year, m, value.getDate()))}
      />
      <SpinnerColumn
        label={t('eventCreate.picker.year')}
        options={range(Math.min(year, thisYear - 1), Math.max(year, thisYear + 5))}
        value={year}
        onChange={(y) => onChange(withDay(value, y, month, value.getDate()))}
      />
    </>
  );
}

function TimeColumns({ value, onChange }: { value: Date; onChange: (date: Date) => void }) {
  const { t } = useTranslation();
  const set = (hours: number, minutes: number) => {
    const next = new Date(value);
    next.setHours(hours, minutes, 0, 0);
    onChange(next);
  };
  return (
    <>
      <SpinnerColumn label={t('eventCreate.picker.hours')} options={range(0, 23, pad)} value={value.getHours()} onChange={(h) => set(h, value.getMinutes())} />
      <SpinnerColumn label={t('eventCreate.picker.minutes')} options={range(0, 59, pad)} value={value.getMinutes()} onChange={(m) => set(value.getHours(), m)} />
    </>
  );
}

export interface DateTimeSheetProps {
  mode: DateTimeSheetMode;
  title: string;
  initial: Date;
  onDone: (value: Date) => void;
  onCancel: () => void;
}

/** A modal sheet with a spinner picker; Done hands the value over, Cancel and the backdrop drop it. */
export function DateTimeSheet({ mode, title, initial, onDone, onCancel }: DateTimeSheetProps) {
  const { t } = useTranslation();
  const [value, setValue] = useState(initial);
  return (
    <ModalShell onClose={onCancel} placement="responsive" label={title} className="max-w-[440px] pb-6">
      <div className="flex items-center justify-between border-b border-line px-4 py-3">
        <button type="button" onClick={onCancel} className="rounded px-2 py-1 text-base text-ink-secondary hover:text-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
          {t('common.cancel')}
        </button>
        <span className="text-base font-semibold text-ink">{title}</span>
        <button type="button" onClick={() => onDone(value)} className="rounded px-2 py-1 text-base font-semibold text-primary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
          {t('common.done')}
        </button>
      </div>
      <div className="flex gap-2 px-4 pt-4">
        {mode === 'date' ? <DateColumns value={value} onChange={setValue} /> : <TimeColumns value={value} onChange={setValue} />}
      </div>
    </ModalShell>
  );
}
