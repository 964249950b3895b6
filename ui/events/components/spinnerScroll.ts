/**
 * The entry a spinner column shows in its middle band at `scrollTop`: the nearest whole step,
 * kept inside the list. -1 for an empty list.
 */
export function indexAtScroll(scrollTop: number, itemHeight: number, count: number): number {
  if (count <= 0) return -1;
  const index = Math.round(Math.max(0, scrollTop) / itemHeight);
  return Math.min(count - 1, index);
}
