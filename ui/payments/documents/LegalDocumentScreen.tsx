import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { createEditorJsData, EditorJsEditor, isEditorJsDataEmpty, normalizeEditorJsData, type EditorJsData } from '../../core/blockEditor';
import { Button, Input, SectionState, Skeleton, useConfirmDialog } from '../../core/components';
import { FullPage, useBackOr } from '../../core/layout';
import { toast } from '../../core/toast';
import { InfoBox } from '../components/InfoBox';
import { PaymentIcon } from '../components/PaymentIcon';
import { useDeletePaymentProfilePage, usePaymentProfilePage, useSavePaymentProfilePage } from '../payments.queries';
import { isLegalDocumentType, type LegalDocument, type LegalDocumentType } from '../payments.records';
import { useFailureToast } from '../screens.shared';
import { DOCUMENT_HELP_KEYS, DOCUMENT_LABEL_KEYS } from './documentRules';

export function LegalDocumentScreen({ profileId, type }: { profileId: number; type: string }) {
  const { t } = useTranslation();
  const fallback = profileId > 0 ? `/payments/profiles/${profileId}` : '/payments';
  const back = useBackOr(fallback);
  if (!(profileId > 0) || !isLegalDocumentType(type))
    return (
      <FullPage title={t('paymentProfiles.documents.title')} fallback={fallback}>
        <div className="mx-auto w-full max-w-2xl px-4 py-5">
          <SectionState icon="alert-triangle" title={t('paymentProfiles.notFound')} actionLabel={t('common.back')} onActionPress={back} />
        </div>
      </FullPage>
    );
  return <DocumentLoader profileId={profileId} type={type} fallback={fallback} />;
}

function DocumentLoader({ profileId, type, fallback }: { profileId: number; type: LegalDocumentType; fallback: string }) {
  const { t } = useTranslation();
  const query = usePaymentProfilePage(profileId, type);
  if (query.isError && query.data === undefined)
    return (
      <FullPage title={t(DOCUMENT_LABEL_KEYS[type])} fallback={fallback}>
        <div className="mx-auto w-full max-w-2xl px-4 py-5">
          <SectionState icon="alert-triangle" title={t('common.error')} actionLabel={t('common.retry')} onActionPress={() => void query.refetch()} />
        </div>
      </FullPage>
    );
  if (query.data === undefined)
    return (
      <FullPage title={t(DOCUMENT_LABEL_KEYS[type])} fallback={fallback}>
        <div className="mx-auto flex w-full max-w-2xl flex-col gap-3 px-4 py-5">
          <Skeleton className="w-full" style={{ height: 56 }} />
          <Skeleton className="w-full" style={{ height: 220 }} />
        </div>
      </FullPage>
    );
  // Mounted once with the first answer: later refetches do not overwrite what is being written.
  return <DocumentForm profileId={profileId} type={type} loaded={query.data} fallback={fallback} />;
}

function DocumentForm({ profileId, type, loaded, fallback }: { profileId: number; type: LegalDocumentType; loaded: LegalDocument | null; fallback: string }) {
  const { t } = useTranslation();
  const back = useBackOr(fallback);
  const failed = useFailureToast();
  const save = useSavePaymentProfilePage(profileId, type);
  const remove = useDeletePaymentProfilePage(profileId);
  const { confirm, dialog } = useConfirmDialog();
  const label = t(DOCUMENT_LABEL_KEYS[type]);
  const [title, setTitle] = useState(() => (loaded?.title ? loaded.title : label));
  const [content, setContent] = useState<EditorJsData>(() => {
    const normalized = normalizeEditorJsData(loaded?.content);
    return normalized && normalized.blocks.length > 0 ? normalized : createEditorJsData();
  });
  const [titleError, setTitleError] = useState<string | null>(null);

  const submit = () => {
    if (save.isPending) return;
    if (title.trim() === '') {
      setTitleError(t('paymentProfiles.methods.fieldRequired'));
      return;
    }
    setTitleError(null);
    if (isEditorJsDataEmpty(content)) {
      toast.show({ type: 'error', text1: t('paymentProfiles.documents.contentRequired') });
      return;
    }
    save.mutate(
      { title: title.trim(), content },
      {
        onSuccess: () => {
          toast.show({ type: 'success', text1: t('common.saved') });
          back();
        },
        onError: (error) => failed(error),
      },
    );
  };

  const askDelete = () =>
    confirm({
      title: t('paymentProfiles.documents.deleteConfirmTitle'),
      message: t('paymentProfiles.documents.deleteConfirm'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('common.delete'),
          style: 'destructive',
          onPress: () =>
            remove.mutate(type, {
              onSuccess: () => {
                toast.show({ type: 'success', text1: t('common.deleted') });
                back();
              },
              onError: (error) => failed(error),
            }),
        },
      ],
    });

  return (
    <FullPage
      title={label}
      fallback={fallback}
      actions={
        loaded?.has_content ? (
          <button
            type="button"
            aria-label={t('paymentProfiles.documents.deleteConfirmTitle')}
            onClick={askDelete}
            className="flex h-10 w-10 items-center justify-center rounded-full text-danger hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
          >
            <PaymentIcon name="trash" size={20} />
          </button>
        ) : null
      }
    >
      <form
        className="mx-auto flex w-full max-w-2xl flex-col gap-4 px-4 py-5 desktop:px-6"
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          submit();
        }}
      >
        <InfoBox text={t(DOCUMENT_HELP_KEYS[type])} />
        <Input label={`${t('paymentProfiles.documents.documentTitle')} *`} value={title} error={titleError} onChange={(e) => setTitle(e.target.value)} />
        <span className="text-sm text-ink-secondary">{`${t('paymentProfiles.documents.content')} *`}</span>
        <EditorJsEditor value={content} onChange={setContent} placeholder={t('paymentProfiles.documents.contentPlaceholder')} label={t('paymentProfiles.documents.content')} />
        <Button type="submit" variant="dark" label={t('common.save')} loading={save.isPending} />
      </form>
      {dialog}
    </FullPage>
  );
}
