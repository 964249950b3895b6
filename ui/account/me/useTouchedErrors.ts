import { useCallback, useMemo, useState } from 'react';

export type FieldMessages<K extends string> = Partial<Record<K, string>>;

/**
 * Field messages as the forms show them: a field's message appears once the field has lost the
 * focus (and then follows every change), and every message appears after a submit.
 */
export function useTouchedErrors<K extends string>(messages: FieldMessages<K>) {
  const [touched, setTouched] = useState<ReadonlySet<K> | 'all'>(() => new Set<K>());
  const touch = useCallback((key: K) => setTouched((prev) => (prev === 'all' || prev.has(key) ? prev : new Set(prev).add(key))), []);
  const touchAll = useCallback(() => setTouched('all'), []);
  const reset = useCallback(() => setTouched(new Set<K>()), []);
  const shown = useMemo(() => {
    const out: FieldMessages<K> = {};
    for (const key of Object.keys(messages) as K[]) if (touched === 'all' || touched.has(key)) out[key] = messages[key];
    return out;
  }, [messages, touched]);
  const valid = Object.values(messages).every((m) => !m);
  return { shown, touch, touchAll, reset, valid };
}
