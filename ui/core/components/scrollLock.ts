/**
 * Keeps the page behind a modal still. Each open modal holds a lock on the document and on the
 * scroll containers around the control that opened it; an element scrolls again once the last
 * lock on it is released, so a sheet opened from another sheet leaves both pages still until
 * both are closed.
 */
interface Held {
  count: number;
  overflowY: string;
}

const held = new Map<HTMLElement, Held>();

function scrollsItself(el: HTMLElement): boolean {
  const { overflowY } = window.getComputedStyle(el);
  return overflowY === 'auto' || overflowY === 'scroll' || overflowY === 'overlay';
}

/** The elements a modal opened from `opener` must keep still: the document and the opener's scroll containers. */
export function scrollTargets(opener: Element | null): HTMLElement[] {
  const targets: HTMLElement[] = [document.documentElement, document.body];
  for (let el = opener?.parentElement ?? null; el && el !== document.body; el = el.parentElement) {
    if (scrollsItself(el)) targets.push(el);
  }
  return targets;
}

/** Locks the scroll of `targets`; the returned function releases exactly this lock. */
export function lockScroll(targets: readonly HTMLElement[]): () => void {
  for (const el of targets) {
    const entry = held.get(el);
    if (entry) entry.count += 1;
    else {
      held.set(el, { count: 1, overflowY: el.style.overflowY });
      el.style.overflowY = 'hidden';
    }
  }
  let released = false;
  return () => {
    if (released) return;
    released = true;
    for (const el of targets) {
      const entry = held.get(el);
      if (!entry) continue;
      entry.count -= 1;
      if (entry.count > 0) continue;
      held.delete(el);
      el.style.overflowY = entry.overflowY;
    }
  };
}
