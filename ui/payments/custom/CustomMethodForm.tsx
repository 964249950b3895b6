import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { EditorJsEditor } from '../../core/blockEditor';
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
      {state.imageUrl && (
        <div className="flex flex-col gap-2">
          <span className="text-sm text-ink-secondary">{t('customPaymentMethods.form.image')}</span>
          <div className="h-[200px] w-full overflow-hidden rounded-2xl bg-surface-secondary">
            <img src={state.imageUrl} alt="" className="h-full w-full object-contain" />
          </div>
          <Button variant="danger-outline" icon="trash" iconColor="#C4372B" label={t('customPaymentMethods.form.removeImage')} onPress={() => set('imageUrl', null)} />
        </div>
      )}
      <div className="flex items-center justify-between rounded-2xl bg-surface-secondary px-4 py-3">
        <span className="text-base text-ink">{t('customPaymentMethods.form.isActive')}</span>
        <Toggle value={state.isActive} onValueChange={(v) => set('isActive', v)} accessibilityLabel={t('customPaymentMethods.form.isActive')} />
      </div>
      <Button type="submit" variant="dark" label={submitLabel} loading={isPending} />
    </form>
  );
}
