import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { EditorJsEditor, useImagePicker } from '../../core/blockEditor';
import { UploadProgress, uploadDocumentImage } from '../../core/upload';
import { Button, Input, Toggle } from '../../core/components';
import { toast } from '../../core/toast';
import type { CustomPaymentMethod, CustomPaymentMethodWrite } from '../payments.records';
import { customMethodFormState, customMethodProblem, customMethodWriteBody, type CustomMethodFormState } from './customMethodRules';

export interface CustomMethodFormProps {
  method?: CustomPaymentMethod | null;
  isPending: boolean;
  submitLabel: string;
  onSubmit: (body: CustomPaymentMethodWrite) => Promise<unknown>;
}

/** Filled once from the method: a save updates the cache but leaves what is being edited alone. */
export function CustomMethodForm({ method, isPending, submitLabel, onSubmit }: CustomMethodFormProps) {
  const { t } = useTranslation();
  const [state, setState] = useState<CustomMethodFormState>(() => customMethodFormState(method));
  const [titleError, setTitleError] = useState<string | null>(null);
  const set = <K extends keyof CustomMethodFormState>(key: K, value: CustomMethodFormState[K]) => setState((s) => ({ ...s, [key]: value }));
  // The picture is stored by the service at once; the method refers to it only once saved.
  const picker = useImagePicker(uploadDocumentImage, (url) => set('imageUrl', url));

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (isPending) return;
    const problem = customMethodProblem(state);
    setTitleError(problem?.field === 'title' ? t(problem.key) : null);
    if (problem?.field === 'instructions') toast.show({ type: 'error', text1: t(problem.key) });
    if (problem) return;
    onSubmit(customMethodWriteBody(state)).catch(() => undefined);
  };

  return (
    <form className="flex flex-col gap-4" onSubmit={submit} noValidate>
      <Input
        label={`${t('customPaymentMethods.form.title')} *`}
        placeholder={t('customPaymentMethods.form.titlePlaceholder')}
        value={state.title}
        error={titleError}
        onChange={(e) => set('title', e.target.value)}
      />
      <span className="text-sm text-ink-secondary">{`${t('customPaymentMethods.form.instructions')} *`}</span>
      <EditorJsEditor
        value={state.instructions}
        onChange={(document) => set('instructions', document)}
        placeholder={t('customPaymentMethods.form.instructionsPlaceholder')}
        label={t('customPaymentMethods.form.instructions')}
      />
      <div className="flex flex-col gap-2">
        <span className="text-sm text-ink-secondary">{t('customPaymentMethods.form.image')}</span>
        {state.imageUrl && (
          <div className="h-[200px] w-full overflow-hidden rounded-2xl bg-surface-secondary">
            <img src={state.imageUrl} alt="" className="h-full w-full object-contain" />
          </div>
        )}
        {picker.input}
        {picker.upload.uploading ? (
          <UploadProgress label={t('blockEditor.image.uploading')} progress={picker.upload.progress} onCancel={picker.upload.cancel} />
        ) : (
          <button
            type="button"
            onClick={picker.pick}
            className="flex h-12 w-full items-center justify-center gap-2 rounded-2xl border border-dashed border-line text-sm font-semibold text-ink hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
          >
            {t('blockEditor.image.upload')}
          </button>
        )}
        {state.imageUrl && (
          <Button variant="danger-outline" icon="trash" iconColor="#C4372B" label={t('customPaymentMethods.form.removeImage')} onPress={() => set('imageUrl', null)} />
        )}
        <p className="text-xs text-ink-secondary">{t('blockEditor.image.hint')}</p>
      </div>
      <div className="flex items-center justify-between rounded-2xl bg-surface-secondary px-4 py-3">
        <span className="text-base text-ink">{t('customPaymentMethods.form.isActive')}</span>
        <Toggle value={state.isActive} onValueChange={(v) => set('isActive', v)} accessibilityLabel={t('customPaymentMethods.form.isActive')} />
      </div>
      <Button type="submit" variant="dark" label={submitLabel} loading={isPending} />
    </form>
  );
}
