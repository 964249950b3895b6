import { describe, expect, it } from 'vitest';
import { valueAxisTicks } from './axisScale';

describe('valueAxisTicks', () => {
  it.each([
    ['a maximum between round steps', 1670, [0, 500, 1000, 1500, 2000]],
    ['a maximum on a step', 2000, [0, 500, 1000, 1500, 2000]],
    ['a quarter step of 2.5', 9.5, [0, 2.5, 5, 7.5, 10]],
    ['small amounts keep decimals exact', 0.3, [0, 0.1, 0.2, 0.3]],
    ['no sales still draws an axis', 0, [0, 0.25, 0.5, 0.75, 1]],
    ['a value that is not a number', Number.NaN, [0, 0.25, 0.5, 0.75, 1]],
  ])('%s', (_case, max, ticks) => {
    expect(valueAxisTicks(max)).toEqual(ticks);
  });

  it('never has more than four intervals and always reaches the maximum', () => {
    for (const max of [1, 3, 7, 13, 99, 101, 556.85, 12_345, 999_999]) {
      const ticks = valueAxisTicks(max);
      expect(ticks.length).toBeLessThanOrEqual(5);
      expect(ticks.at(-1)).toBeGreaterThanOrEqual(max);
    }
  });
});
