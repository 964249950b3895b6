import { isAwaitingModeration } from './reviewFilters';

/** The reviews picked for a bulk action, as ids. A set keeps the order of picking. */
export type Selection = ReadonlySet<number>;

interface Selectable {
  id: number;
  status: string;
}

/** Which reviews can be picked: only those a bulk publish and a bulk reject may both take. */
export function isSelectable(review: Selectable): boolean {
  return isAwaitingModeration(review.status);
}

export function toggleSelected(selection: Selection, review: Selectable): Selection {
  const next = new Set(selection);
  if (next.has(review.id)) next.delete(review.id);
  else if (isSelectable(review)) next.add(review.id);
  return next;
}

/** All pickable loaded reviews; when every one of them is picked already, none. */
export function toggleAll(selection: Selection, loaded: readonly Selectable[]): Selection {
  const pickable = loaded.filter(isSelectable).map((r) => r.id);
  const allPicked = pickable.length > 0 && pickable.every((id) => selection.has(id));
  return allPicked ? new Set() : new Set(pickable);
}

/** The picked ids still shown and still pickable: a review moderated elsewhere drops out. */
export function selectedIds(selection: Selection, loaded: readonly Selectable[]): number[] {
  return loaded.filter((r) => selection.has(r.id) && isSelectable(r)).map((r) => r.id);
}
