import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { SectionState, SkeletonRow } from '../../core/components';
import { EventIcon, type EventIconName } from './EventIcon';

export interface SubEditorFrameProps {
  heading: string;
  subtitle: string;
  addLabel: string;
  onAdd: () => void;
  /** Null while nothing is loaded. */
  count: number | null;
  failed: boolean;
  errorBody: string;
  onRetry: () => void;
  empty: { icon: EventIconName; title: string; body: string; action: string };
  children: ReactNode;
}

/** The common list frame of the schedule, ticket and question screens: heading, add button and states. */
export function SubEditorFrame({ heading, subtitle, addLabel, onAdd, count, failed, errorBody, onRetry, empty, children }: SubEditorFrameProps) {
  const { t } = useTranslation();
  let body: ReactNode;
  if (count === null && failed) {
    body = <SectionState icon="alert-triangle" title={t('common.error')} description={errorBody} actionLabel={t('common.retry')} onActionPress={onRetry} />;
  } else if (count === null) {
    body = (
      <div role="status" aria-label={t('common.loading')} aria-busy="true">
        <SkeletonRow height={80} />
        <SkeletonRow height={80} />
      </div>
    );
  } else if (count === 0) {
    body = (
      <div className="flex flex-col items-center gap-2 rounded-3xl border border-dashed border-line px-6 py-10 text-center">
        <span className="flex h-14 w-14 items-center justify-center rounded-full bg-surface-secondary text-ink-secondary">
          <EventIcon name={empty.icon} size={24} />
        </span>
        <p className="text-base font-semibold text-ink">{empty.title}</p>
        <p className="text-sm text-ink-secondary">{empty.body}</p>
        <button type="button" onClick={onAdd} className="mt-2 flex h-11 items-center gap-2 rounded-full bg-primary px-5 text-sm font-semibold text-white focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary">
          <EventIcon name="plus" size={18} />
          {empty.action}
        </button>
      </div>
    );
  } else {
    body = <ul className="flex flex-col gap-3">{children}</ul>;
  }
  return (
    <div className="mx-auto flex w-full max-w-[760px] flex-col gap-4 px-6 pb-10 pt-6">
      <div className="flex items-start gap-3">
        <div className="min-w-0 flex-1">
          <h2 className="text-xl font-semibold text-ink">{heading}</h2>
          <p className="mt-1 text-sm text-ink-secondary">{subtitle}</p>
        </div>
        <button type="button" aria-label={addLabel} onClick={onAdd} className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-primary text-white focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary">
          <EventIcon name="plus" size={20} />
        </button>
      </div>
      {body}
    </div>
  );
}
