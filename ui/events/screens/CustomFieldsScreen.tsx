import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Input, useConfirmDialog } from '../../core/components';
import { toast } from '../../core/toast';
import { EditorSheet } from '../components/EditorSheet';
import { EventIcon } from '../components/EventIcon';
import { ToggleRow } from '../components/NavRow';
import { SegmentedSelect } from '../components/SegmentedSelect';
import { SubEditorFrame } from '../components/SubEditorFrame';
import {
  CUSTOM_FIELD_TYPES,
  fieldBody,
  fieldSaveError,
  fieldValues,
  isChoiceType,
  LABEL_MAX,
  MAX_REQUIRED,
  movedOrder,
  newFieldValues,
  type CustomFieldEditorValues,
} from '../edit/customFieldRules';
import { serviceFieldErrors } from '../edit/serviceFieldErrors';
import { useFailureLine } from '../edit/useFailureLine';
import { useCustomFieldMutations } from '../events.mutations';
import { useEventCustomFields } from '../events.queries';
import type { CustomField } from '../events.records';

/** The questions a buyer answers at checkout, in the order they are asked. */
export function CustomFieldsScreen({ uuid }: { uuid: string }) {
  const { t } = useTranslation();
  const fields = useEventCustomFields(uuid);
  const mutations = useCustomFieldMutations(uuid);
  const failureLine = useFailureLine();
  const { confirm, dialog } = useConfirmDialog();
  const [editing, setEditing] = useState<CustomField | 'add' | null>(null);
  const list = fields.data ?? null;
  const moving = mutations.reorder.isPending;

  const move = (index: number, step: -1 | 1) => {
    if (!list) return;
    const order = movedOrder(list, index, step);
    // A refused order leaves the list as the service keeps it; refreshing shows that order.
    if (order) mutations.reorder.mutate(order, { onError: () => void fields.refetch() });
  };

  const askDelete = (f: CustomField) =>
    confirm({
      title: t('customFields.deleteConfirmTitle'),
      message: t('customFields.deleteConfirmBody'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('common.delete'),
          style: 'destructive',
          onPress: () =>
            void mutations.remove.mutateAsync(f.id).then(
              () => toast.show({ type: 'success', text1: t('customFields.toast.deleted') }),
              (error: unknown) => toast.show({ type: 'error', text1: t('customFields.toast.deleteFailed'), text2: failureLine(error) }),
            ),
        },
      ],
    });

  return (
    <>
      <SubEditorFrame
        heading={t('customFields.heading')}
        subtitle={t('customFields.subtitle')}
        addLabel={t('common.add')}
        onAdd={() => setEditing('add')}
        count={list ? list.length : null}
        failed={fields.isError}
        errorBody={t('customFields.errorBody')}
        onRetry={() => void fields.refetch()}
        empty={{ icon: 'help-circle', title: t('customFields.empty.title'), body: t('customFields.empty.body'), action: t('customFields.empty.action') }}
      >
        {list?.map((f, index) => (
          <li key={f.id} aria-label={f.label} className="flex items-center gap-3 rounded-2xl border border-line bg-surface p-3">
            <div className="flex shrink-0 flex-col">
              {([-1, 1] as const).map((step) => {
                const disabled = moving || (step === -1 ? index === 0 : index === list.length - 1);
                return (
                  <button
                    key={step}
                    type="button"
                    aria-label={t(step === -1 ? 'customFields.row.moveUp' : 'customFields.row.moveDown', { label: f.label })}
                    disabled={disabled}
                    onClick={() => move(index, step)}
                    className="flex h-8 w-8 items-center justify-center rounded-lg text-ink-secondary disabled:opacity-30 focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
                  >
                    <EventIcon name={step === -1 ? 'arrow-up' : 'arrow-down'} size={16} />
                  </button>
                );
              })}
            </div>
            <button type="button" onClick={() => setEditing(f)} className="flex min-w-0 flex-1 flex-col gap-1 text-left focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
              <span className="truncate font-medium text-ink">{f.label}</span>
              <span className="flex flex-wrap gap-1.5 text-xs">
                <span className="rounded-full bg-surface-secondary px-2 py-0.5 text-ink-secondary">{t(`customFields.type.${f.type}`)}</span>
                {f.required && <span className="rounded-full bg-[#FAEEDA] px-2 py-0.5 text-[#854F0B]">{t('customFields.row.required')}</span>}
                {!f.is_active && <span className="rounded-full bg-[#F1EFE8] px-2 py-0.5 text-[#5F5E5A]">{t('customFields.row.inactive')}</span>}
              </span>
            </button>
            <button type="button" aria-label={`${t('common.delete')}: ${f.label}`} onClick={() => askDelete(f)} className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full text-ink-secondary hover:text-danger focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
              <EventIcon name="trash" size={18} />
            </button>
          </li>
        ))}
      </SubEditorFrame>
      {editing !== null && (
        <FieldEditor key={editing === 'add' ? 'add' : String(editing.id)} uuid={uuid} field={editing === 'add' ? null : editing} all={list ?? []} onClose={() => setEditing(null)} />
      )}
      {dialog}
    </>
  );
}

function FieldEditor({ uuid, field, all, onClose }: { uuid: string; field: CustomField | null; all: readonly CustomField[]; onClose: () => void }) {
  const { t } = useTranslation();
  const mutations = useCustomFieldMutations(uuid);
  const failureLine = useFailureLine();
  const [values, setValues] = useState<CustomFieldEditorValues>(() => (field ? fieldValues(field) : newFieldValues()));
  const [errors, setErrors] = useState<Record<string, string>>({});
  const saving = mutations.create.isPending || mutations.update.isPending;

  const save = async () => {
    const problem = fieldSaveError(values, all, field);
    if (problem) {
      toast.show({ type: 'error', text1: t(problem, { max: MAX_REQUIRED }) });
      return;
    }
    const body = fieldBody(values);
    try {
      if (field) await mutations.update.mutateAsync({ fieldId: field.id, payload: body });
      else await mutations.create.mutateAsync(body);
      toast.show({ type: 'success', text1: t(field ? 'customFields.toast.updated' : 'customFields.toast.created') });
      onClose();
    } catch (error) {
      setErrors(serviceFieldErrors(error));
      toast.show({ type: 'error', text1: t('customFields.toast.failed'), text2: failureLine(error) });
    }
  };

  return (
    <EditorSheet title={t(field ? 'customFields.editor.titleEdit' : 'customFields.editor.titleAdd')} saving={saving} onSave={() => void save()} onCancel={onClose}>
      <Input
        label={t('customFields.editor.labelLabel')}
        placeholder={t('customFields.editor.labelPlaceholder')}
        maxLength={LABEL_MAX}
        value={values.label}
        error={errors.label}
        onChange={(e) => setValues({ ...values, label: e.target.value })}
      />
      <SegmentedSelect
        label={t('customFields.editor.typeLabel')}
        options={CUSTOM_FIELD_TYPES.map((type) => ({ value: type, label: t(`customFields.type.${type}Short`) }))}
        value={values.type}
        onChange={(type) => setValues({ ...values, type })}
      />
      {errors.type && <p className="text-sm text-danger">{errors.type}</p>}
      {isChoiceType(values.type) && (
        <Input
          multiline
          numberOfLines={4}
          label={t('customFields.editor.optionsLabel')}
          placeholder={t('customFields.editor.optionsPlaceholder')}
          value={values.optionsText}
          error={errors.options}
          onChange={(e) => setValues({ ...values, optionsText: e.target.value })}
        />
      )}
      <ToggleRow label={t('customFields.editor.requiredLabel')} description={t('customFields.editor.requiredDescription')} value={values.required} onChange={(required) => setValues({ ...values, required })} />
      {errors.required && <p className="text-sm text-danger">{errors.required}</p>}
      <ToggleRow label={t('customFields.editor.activeLabel')} description={t('customFields.editor.activeDescription')} value={values.active} onChange={(active) => setValues({ ...values, active })} />
    </EditorSheet>
  );
}
