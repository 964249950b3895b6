import { useId, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { ModalShell, Spinner } from '../../core/components';

export interface EditorSheetProps {
  title: string;
  saving: boolean;
  /** Absent for a read-only item: the sheet offers Cancel only. */
  onSave?: () => void;
  onCancel: () => void;
  children: ReactNode;
}

/** The add and edit sheet of the sub-editors: Cancel, the title and Save over the fields. */
export function EditorSheet({ title, saving, onSave, onCancel, children }: EditorSheetProps) {
  const { t } = useTranslation();
  const titleId = useId();
  return (
    <ModalShell onClose={() => !saving && onCancel()} placement="responsive" labelledBy={titleId} className="flex max-h-[92vh] max-w-[560px] flex-col">
      <form
        noValidate
        className="flex min-h-0 flex-1 flex-col"
        onSubmit={(e) => {
          e.preventDefault();
          if (!saving) onSave?.();
        }}
      >
        <div className="flex items-center gap-2 border-b border-line px-4 py-3">
          <button type="button" onClick={onCancel} disabled={saving} className="rounded px-2 py-1 text-sm font-medium text-ink-secondary disabled:opacity-50 focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
            {t('common.cancel')}
          </button>
          <h2 id={titleId} className="min-w-0 flex-1 truncate text-center text-base font-semibold text-ink">
            {title}
          </h2>
          {onSave ? (
            <button type="submit" disabled={saving} aria-busy={saving || undefined} className="flex min-w-[64px] justify-center rounded px-2 py-1 text-sm font-semibold text-primary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
              {saving ? <Spinner /> : t('common.save')}
            </button>
          ) : (
            <span className="min-w-[64px]" />
          )}
        </div>
        <div className="flex flex-col gap-4 overflow-y-auto p-5">{children}</div>
      </form>
    </ModalShell>
  );
}
