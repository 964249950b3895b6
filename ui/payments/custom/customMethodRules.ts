import { createEditorJsData, isEditorJsDataEmpty, normalizeEditorJsData, type EditorJsData } from '../../core/blockEditor';
import type { CustomPaymentMethod, CustomPaymentMethodWrite } from '../payments.records';

export interface CustomMethodFormState {
  title: string;
  instructions: EditorJsData;
  imageUrl: string | null;
  isActive: boolean;
}

export function customMethodFormState(method?: CustomPaymentMethod | null): CustomMethodFormState {
  if (!method) return { title: '', instructions: createEditorJsData(), imageUrl: null, isActive: true };
  const normalized = normalizeEditorJsData(method.instructions_text);
  return {
    title: method.title ?? '',
    instructions: normalized && normalized.blocks.length > 0 ? normalized : createEditorJsData(),
    imageUrl: method.image_url ?? null,
    isActive: method.is_active,
  };
}

export type CustomMethodProblem = { field: 'title'; key: string } | { field: 'instructions'; key: string };

/** The first problem that stops a submit: the title, then the instructions. */
export function customMethodProblem(state: CustomMethodFormState): CustomMethodProblem | undefined {
  if (state.title.trim() === '') return { field: 'title', key: 'paymentProfiles.methods.fieldRequired' };
  if (isEditorJsDataEmpty(state.instructions)) return { field: 'instructions', key: 'customPaymentMethods.form.instructionsRequired' };
  return undefined;
}

export function customMethodWriteBody(state: CustomMethodFormState): CustomPaymentMethodWrite {
  return { title: state.title.trim(), instructions_text: state.instructions, image_url: state.imageUrl, is_active: state.isActive };
}

/** The ids in their order after moving one place up (-1) or down (+1); unchanged at either end. */
export function reorderedIds(ids: readonly number[], id: number, step: -1 | 1): number[] {
  const index = ids.indexOf(id);
  const target = index + step;
  if (index < 0 || target < 0 || target >= ids.length) return [...ids];
  const next = [...ids];
  next.splice(index, 1);
  next.splice(target, 0, id);
  return next;
}
