export type PickerId = string | number;

export interface PickerOption {
  id: PickerId;
  label: string;
  hint?: string | null;
  group?: string | null;
  disabled?: boolean;
}

export type PickerListRow = { kind: 'caption'; group: string; key: string } | { kind: 'option'; option: PickerOption };

/** The options whose label or hint contains the trimmed, lower-cased query; all when it is blank. */
export function filterOptions(options: readonly PickerOption[], query: string): PickerOption[] {
  const q = query.trim().toLowerCase();
  if (q === '') return [...options];
  return options.filter((o) => o.label.toLowerCase().includes(q) || (o.hint ?? '').toLowerCase().includes(q));
}

/**
 * The rows of the list: a caption before an option whose group differs from the last caption;
 * an option without a group ends the current group, so a later option of it gets a new caption.
 */
export function groupRows(options: readonly PickerOption[]): PickerListRow[] {
  const rows: PickerListRow[] = [];
  let current: string | null = null;
  options.forEach((option, index) => {
    const group = option.group ? option.group : null;
    if (group !== null && group !== current) rows.push({ kind: 'caption', group, key: `caption-${index}` });
    current = group;
    rows.push({ kind: 'option', option });
  });
  return rows;
}

/**
 * The working selection after choosing `id`: a chosen id leaves, another joins at the end,
 * unless `maxSelected` ids are already chosen.
 */
export function toggleSelection(selection: readonly PickerId[], id: PickerId, maxSelected?: number | null): PickerId[] {
  if (selection.includes(id)) return selection.filter((s) => s !== id);
  if (typeof maxSelected === 'number' && selection.length >= maxSelected) return [...selection];
  return [...selection, id];
}
