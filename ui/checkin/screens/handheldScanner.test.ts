import { describe, expect, it } from 'vitest';
import { createBurstDetector, type KeyVerdict } from './handheldScanner';

/** Feeds keys at the given times and returns what the detector said about each. */
function feed(keys: Array<[string, number]>): KeyVerdict[] {
  const detector = createBurstDetector(50, 2);
  return keys.map(([key, at]) => detector.onKey(key, at));
}
const burst = (text: string, start = 1000, gap = 8): Array<[string, number]> => [...text].map((ch, i) => [ch, start + i * gap] as [string, number]);
const codes = (verdicts: KeyVerdict[]) => verdicts.flatMap((v) => (v.kind === 'code' ? [v.code] : []));

describe('handheld scanner bursts', () => {
  it.each<[string, Array<[string, number]>, string[], KeyVerdict['kind'] | null]>([
    ['a fast burst ended by Enter is a code', [...burst('ZT123'), ['Enter', 1040]], ['ZT123'], 'code'],
    ['a person typing slowly is no code, and Enter passes', [['Z', 1000], ['T', 1200], ['1', 1400], ['Enter', 1600]], [], 'pass'],
    ['Enter alone passes (closes a sheet)', [['Enter', 1000]], [], 'pass'],
    ['a single fast character is too short', [['Z', 1000], ['Enter', 1005]], [], 'pass'],
    ['a pause before Enter is no burst', [...burst('ZT123'), ['Enter', 1300]], [], 'pass'],
    ['a slow key restarts the burst with itself', [['x', 500], ...burst('ZT9'), ['Enter', 1030]], ['ZT9'], 'code'],
    ['Space alone passes (presses the focused button)', [[' ', 1000]], [], 'pass'],
    ['a space inside a burst belongs to the code', [...burst('AB CD'), ['Enter', 1045]], ['AB CD'], 'code'],
    ['another key in between breaks the burst', [...burst('ZT1'), ['Shift', 1025], ['2', 1030], ['Enter', 1035]], [], 'pass'],
    ['two bursts give two codes', [...burst('ZT1'), ['Enter', 1020], ...burst('ZT2', 3000), ['Enter', 3020]], ['ZT1', 'ZT2'], 'code'],
  ])('%s', (_case, keys, expected, lastKind) => {
    const verdicts = feed(keys);
    expect(codes(verdicts)).toEqual(expected);
    expect(verdicts.at(-1)?.kind).toBe(lastKind);
  });

  it('holds every character of a burst back from the page', () => {
    const verdicts = feed(burst('ZT123'));
    expect(verdicts.every((v) => v.kind === 'hold')).toBe(true);
  });
});
