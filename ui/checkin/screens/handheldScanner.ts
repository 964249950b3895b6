import { useEffect, useRef } from 'react';

/** Handheld scanners type a whole code within a few milliseconds a key; people need far longer. */
export const BURST_GAP_MS = 50;
export const BURST_MIN_LENGTH = 2;

export type KeyVerdict =
  /** Not part of a burst: the key does what it normally does. */
  | { kind: 'pass' }
  /** Part of a possible burst: the key must not reach the page. */
  | { kind: 'hold' }
  /** The Enter that ends a burst: the code it carried. */
  | { kind: 'code'; code: string };

/**
 * Tells a handheld scanner's burst (characters typed faster than a person types, ended by
 * Enter) from typing. Every character is held back while it may start or continue a burst,
 * so a scanned code never lands in a focused button or field.
 */
export function createBurstDetector(gapMs = BURST_GAP_MS, minLength = BURST_MIN_LENGTH) {
  let buffer = '';
  let lastAt = -Infinity;
  return {
    onKey(key: string, at: number): KeyVerdict {
      const fast = at - lastAt <= gapMs;
      if (key === 'Enter') {
        const code = buffer;
        buffer = '';
        lastAt = -Infinity;
        return fast && code.trim().length >= minLength ? { kind: 'code', code } : { kind: 'pass' };
      }
      // A space only continues a burst: alone it presses the focused button.
      const printable = key.length === 1 && (key !== ' ' || (fast && buffer !== ''));
      if (!printable) {
        buffer = '';
        lastAt = -Infinity;
        return { kind: 'pass' };
      }
      buffer = fast ? buffer + key : key;
      lastAt = at;
      return { kind: 'hold' };
    },
  };
}

function isEditable(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  if (target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return true;
  return target instanceof HTMLInputElement && !['button', 'checkbox', 'radio', 'submit', 'reset'].includes(target.type);
}

/**
 * Listens for handheld-scanner bursts on the whole window while `enabled`. A burst's keys are
 * kept from the page; its code goes to `onCode` unless `swallow` is set (a sheet is open over
 * the scanner). Typing into an editable field is left alone.
 */
export function useHandheldScanner({ enabled, swallow, onCode }: { enabled: boolean; swallow: boolean; onCode: (code: string) => void }) {
  const latest = useRef({ swallow, onCode });
  useEffect(() => {
    latest.current = { swallow, onCode };
  });

  useEffect(() => {
    if (!enabled) return undefined;
    const detector = createBurstDetector();
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
      if (isEditable(event.target)) return;
      const verdict = detector.onKey(event.key, event.timeStamp);
      if (verdict.kind === 'pass') return;
      event.preventDefault();
      event.stopPropagation();
      if (verdict.kind === 'code' && !latest.current.swallow) latest.current.onCode(verdict.code);
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [enabled]);
}
