import type { ResultTone } from './scannerRules';

const PATTERNS: Record<ResultTone | 'selection', number | number[]> = {
  selection: 10,
  success: 40,
  warning: [30, 60, 30],
  error: [60, 40, 60],
};

/** Vibration where the device has it; desktops without it, or a refusal, change nothing. */
export function hapticFeedback(kind: ResultTone | 'selection'): void {
  try {
    if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' && navigator.userActivation?.hasBeenActive) {
      navigator.vibrate(PATTERNS[kind]);
    }
  } catch {
    // Feedback is a courtesy; the result sheet already says everything.
  }
}
