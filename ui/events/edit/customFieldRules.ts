import type { CustomField, CustomFieldBody } from '../events.records';

export const CUSTOM_FIELD_TYPES = ['short_text', 'long_text', 'single_choice', 'multiple_choice'] as const;
export type CustomFieldType = (typeof CUSTOM_FIELD_TYPES)[number];
export const LABEL_MAX = 100;
export const MAX_REQUIRED = 2;

export interface CustomFieldEditorValues {
  label: string;
  type: CustomFieldType;
  required: boolean;
  optionsText: string;
  active: boolean;
}

export const isChoiceType = (type: CustomFieldType) => type === 'single_choice' || type === 'multiple_choice';

export function newFieldValues(): CustomFieldEditorValues {
  return { label: '', type: 'short_text', required: false, optionsText: '', active: true };
}

export function fieldValues(f: CustomField): CustomFieldEditorValues {
  return { label: f.label, type: f.type, required: f.required, optionsText: (f.options ?? []).join('\n'), active: f.is_active };
}

/** One option per line or between semicolons, trimmed, empty pieces dropped. */
export const optionsList = (text: string) =>
  text
    .split(/[\n;]/)
    .map((s) => s.trim())
    .filter((s) => s !== '');

/**
 * The translation key of why the question cannot be saved, or null. `editing` is the question as
 * stored, null for a new one; a question already required may stay required at the limit.
 */
export function fieldSaveError(v: CustomFieldEditorValues, all: readonly CustomField[], editing: CustomField | null): string | null {
  if (v.label.trim() === '') return 'customFields.error.labelRequired';
  if (isChoiceType(v.type) && optionsList(v.optionsText).length < 2) return 'customFields.error.optionsRequired';
  const requiredCount = all.filter((f) => f.required).length;
  if (v.required && requiredCount >= MAX_REQUIRED && !(editing && editing.required)) return 'customFields.error.requiredLimit';
  return null;
}

export function fieldBody(v: CustomFieldEditorValues): CustomFieldBody {
  const body: CustomFieldBody = {
    label: v.label.trim(),
    type: v.type,
    required: v.required,
    options: isChoiceType(v.type) ? optionsList(v.optionsText) : null,
    is_active: v.active,
  };
  return body;
}

/** The ids in their new order after moving one question a step; null when the move leaves the list. */
export function movedOrder<T extends { id: string | number }>(list: readonly T[], index: number, step: -1 | 1): (string | number)[] | null {
  const target = index + step;
  if (index < 0 || index >= list.length || target < 0 || target >= list.length) return null;
  const ids = list.map((f) => f.id);
  [ids[index], ids[target]] = [ids[target]!, ids[index]!];
  return ids;
}
