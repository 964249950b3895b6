import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { refusalText } from '../../core/api';
import { EditorJsEditor, isEditorJsDataEmpty, type EditorJsData } from '../../core/blockEditor';
import { SectionState, Skeleton, Spinner } from '../../core/components';
import { FullPage, useBackOr } from '../../core/layout';
import { toast } from '../../core/toast';
import { eventsApi } from '../events.api';
import { useUpdateEvent } from '../events.mutations';
import { useEventDetail } from '../events.queries';
import { openingDocument } from './descriptionDocument';
import { DescriptionView } from './DescriptionView';

const uploadImage = eventsApi.uploadDescriptionImage;

/**
 * The event's description as a block document: edited block by block, pictures uploaded into
 * it, looked at as guests will see it, and saved whole.
 */
export function EventDescriptionScreen({ uuid }: { uuid: string }) {
  const { t } = useTranslation();
  const detailPath = `/events/${encodeURIComponent(uuid)}`;
  const back = useBackOr(detailPath);
  const event = useEventDetail(uuid);
  const update = useUpdateEvent(uuid);
  // Built once from the first loaded event; later refreshes do not replace what is being written.
  const [document, setDocument] = useState<EditorJsData | null>(null);
  const [changed, setChanged] = useState(false);
  const [mode, setMode] = useState<'edit' | 'preview'>('edit');
  if (document === null && event.data) setDocument(openingDocument(event.data.description));

  const canSave = document !== null && changed && event.data !== undefined && !update.isPending;
  const save = async () => {
    if (!document || !canSave) return;
    if (isEditorJsDataEmpty(document)) {
      toast.show({ type: 'error', text1: t('eventDescription.emptyError') });
      return;
    }
    try {
      await update.mutateAsync({ description: JSON.stringify(document) });
      toast.show({ type: 'success', text1: t('eventDescription.saved') });
      setChanged(false);
      back();
    } catch (error) {
      toast.show({ type: 'error', text1: t('eventDescription.saveFailed'), text2: refusalText(error, '') || null });
    }
  };

  const saveAction = (
    <button
      type="button"
      onClick={() => void save()}
      disabled={!canSave}
      className="flex h-10 items-center gap-2 rounded-xl px-3 text-sm font-semibold text-primary disabled:text-ink-tertiary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
    >
      {update.isPending && <Spinner size={16} />}
      {t('common.save')}
    </button>
  );

  let body;
  if (event.data) {
    body = (
      <div className="flex flex-col gap-4">
        <p className="text-sm text-ink-secondary">{t('eventDescription.subtitle')}</p>
        <div role="tablist" aria-label={t('eventDescription.title')} className="flex gap-1 self-start rounded-xl bg-surface-secondary p-1">
          {(['edit', 'preview'] as const).map((m) => (
            <button
              key={m}
              type="button"
              role="tab"
              aria-selected={mode === m}
              onClick={() => setMode(m)}
              className={`rounded-lg px-4 py-1.5 text-sm font-semibold focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary ${
                mode === m ? 'bg-surface text-ink shadow-sm' : 'text-ink-secondary'
              }`}
            >
              {t(`eventDescription.${m}`)}
            </button>
          ))}
        </div>
        {document === null ? (
          <Skeleton className="w-full" style={{ height: 220 }} />
        ) : mode === 'edit' ? (
          <EditorJsEditor
            value={document}
            placeholder={t('eventDescription.placeholder')}
            label={t('eventDescription.title')}
            uploadImage={uploadImage}
            onChange={(next) => {
              setDocument(next);
              setChanged(true);
            }}
          />
        ) : isEditorJsDataEmpty(document) ? (
          <p className="rounded-2xl bg-surface-secondary px-4 py-6 text-center text-sm text-ink-secondary">{t('eventDescription.previewEmpty')}</p>
        ) : (
          <div className="rounded-2xl bg-surface-secondary px-4 py-3 text-sm text-ink">
            <DescriptionView description={JSON.stringify(document)} />
          </div>
        )}
      </div>
    );
  } else if (event.isError || uuid === '') {
    body = (
      <SectionState
        icon="alert-triangle"
        title={t('common.error')}
        description={t('eventDescription.loadFailed')}
        actionLabel={t('common.retry')}
        onActionPress={() => void event.refetch()}
      />
    );
  } else {
    body = (
      <div className="flex justify-center py-10">
        <Spinner size={28} />
      </div>
    );
  }

  return (
    <FullPage title={t('eventDescription.title')} fallback={detailPath} actions={saveAction}>
      <div className="mx-auto w-full max-w-[760px] px-6 py-6">{body}</div>
    </FullPage>
  );
}
