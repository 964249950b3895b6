/**
 * The take-over of the sign-in screen the build rendered into the page: the Host serves that
 * markup to a guest so the first paint does not wait for the start-up script. The script draws
 * the live tree into a hidden container beside it, and when the live sign-in screen is in place
 * (before the browser paints it) the two are swapped in one go, with what the user typed, the
 * focused field and its caret carried over. Until then nothing on the static screen can submit
 * (its form has no submit button, see tooling/prerender/signInDocument.ts).
 */
import { useEffect, useLayoutEffect } from 'react';

/** Set by the build on the page's root while it holds prerendered markup. */
export const PRERENDERED_ATTRIBUTE = 'data-prerendered';

interface FocusedField {
  name: string;
  start: number | null;
  end: number | null;
  direction: 'forward' | 'backward' | 'none' | null;
}

interface Scrolled {
  /** Child indexes from the root down to the scrolled element; both screens have the same frames. */
  path: number[];
  top: number;
  left: number;
}

/** What the user did on the static screen before the script ran. */
export interface StaticInput {
  values: ReadonlyArray<readonly [name: string, value: string]>;
  focus: FocusedField | null;
  scrolls: Scrolled[];
}

function scrolledIn(root: Element): Scrolled[] {
  const found: Scrolled[] = [];
  const walk = (el: Element, path: number[]) => {
    if (el.scrollTop !== 0 || el.scrollLeft !== 0) found.push({ path, top: el.scrollTop, left: el.scrollLeft });
    Array.from(el.children).forEach((child, i) => walk(child, [...path, i]));
  };
  walk(root, []);
  return found;
}

function elementAt(root: Element, path: number[]): Element | null {
  let el: Element | null = root;
  for (const i of path) el = el?.children[i] ?? null;
  return el;
}

const TEXT_LIKE = new Set(['text', 'email', 'password', 'search', 'tel', 'url']);

const textFields = (root: ParentNode) =>
  Array.from(root.querySelectorAll('input[name]')).filter(
    (el): el is HTMLInputElement => el instanceof HTMLInputElement && TEXT_LIKE.has(el.type),
  );

// Email fields have no selection API (reading it gives null, setting it throws).
function selectionOf(input: HTMLInputElement): Pick<FocusedField, 'start' | 'end' | 'direction'> {
  try {
    return { start: input.selectionStart, end: input.selectionEnd, direction: input.selectionDirection };
  } catch {
    return { start: null, end: null, direction: null };
  }
}

export function readStaticInput(root: HTMLElement): StaticInput {
  const fields = textFields(root);
  const active = root.ownerDocument.activeElement;
  const focused = fields.find((f) => f === active);
  return {
    values: fields.filter((f) => f.value !== '').map((f) => [f.name, f.value] as const),
    focus: focused ? { name: focused.name, ...selectionOf(focused) } : null,
    scrolls: scrolledIn(root),
  };
}

// The form library listens to React's change events, which follow the native input event; the
// value is set through the prototype's setter so React sees it as the user's.
function typeInto(input: HTMLInputElement, value: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
  if (setter) setter.call(input, value);
  else input.value = value;
  input.dispatchEvent(new Event('input', { bubbles: true }));
}

export function applyStaticInput(root: HTMLElement, input: StaticInput): void {
  // A short window may have scrolled the sign-in column; the live one stays where the user left it.
  for (const { path, top, left } of input.scrolls) {
    const el = elementAt(root, path);
    if (el) {
      el.scrollTop = top;
      el.scrollLeft = left;
    }
  }
  const fields = textFields(root);
  for (const [name, value] of input.values) {
    const field = fields.find((f) => f.name === name);
    if (field && field.value === '') typeInto(field, value);
  }
  const focus = input.focus;
  const target = focus ? fields.find((f) => f.name === focus.name) : undefined;
  if (!focus || !target) return;
  target.focus({ preventScroll: true });
  if (focus.start !== null && focus.end !== null) {
    try {
      target.setSelectionRange(focus.start, focus.end, focus.direction ?? undefined);
    } catch {
      // A field type without a caret position keeps the one setting the value left (the end).
    }
  }
}

/** Swaps the live container in for the static root, carrying over what the user did. */
export function takeOver(staticRoot: HTMLElement, live: HTMLElement): void {
  const input = readStaticInput(staticRoot);
  const id = staticRoot.id;
  staticRoot.remove();
  live.id = id;
  live.hidden = false;
  applyStaticInput(live, input);
}

let pending: { staticRoot: HTMLElement; live: HTMLElement; giveUp: ReturnType<typeof setTimeout> } | null = null;

/**
 * How long the static screen waits for the live sign-in screen. The live tree normally draws it
 * within a fraction of a second; one that draws something else instead (a route that failed to
 * load, an error) is shown as it is after this, rather than leaving an inert screen on view.
 */
export const TAKE_OVER_DEADLINE_MS = 5_000;

/**
 * The container the live tree renders into while the static screen stays on view, or null
 * when the page holds no prerendered markup. `root` is the page's root element.
 */
export function prepareTakeOver(root: HTMLElement): HTMLElement | null {
  if (!root.hasAttribute(PRERENDERED_ATTRIBUTE)) return null;
  const live = root.ownerDocument.createElement('div');
  live.hidden = true;
  root.after(live);
  pending = { staticRoot: root, live, giveUp: setTimeout(completeTakeOver, TAKE_OVER_DEADLINE_MS) };
  return live;
}

/** Completes a prepared take-over, once; later calls do nothing. */
export function completeTakeOver(): void {
  const swap = pending;
  pending = null;
  if (!swap) return;
  clearTimeout(swap.giveUp);
  takeOver(swap.staticRoot, swap.live);
}

/**
 * Drops the static screen when the live page will not draw the sign-in screen it shows (a
 * session after all, another language): the live tree then renders into the root itself.
 */
export function discardPrerendered(root: HTMLElement): void {
  root.removeAttribute(PRERENDERED_ATTRIBUTE);
  root.replaceChildren();
}

/** Called by the live sign-in screen: its layout effect runs after it is in the page, before it is painted. */
export function usePrerenderedTakeOver(): void {
  // The build renders the same screen on the server, where layout effects do not run and React warns of them.
  const useBeforePaint = typeof window === 'undefined' ? useEffect : useLayoutEffect;
  useBeforePaint(completeTakeOver, []);
}
