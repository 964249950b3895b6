import { describe, expect, it } from 'vitest';
import { deviceAccount } from './deviceAccount';

describe('the account stored manifests belong to', () => {
  it.each<[string, Parameters<typeof deviceAccount>, string | null]>([
    ['the organizer, shared by its team', [{ id: 7 }, { id: 3 }], 'organizer:3'],
    ['an organizer id given as text', [{ id: 7 }, { id: 'o-3' }], 'organizer:o-3'],
    ['the user when there is no organizer', [{ id: 7 }, null], 'user:7'],
    ['the user when the organizer has no id', [{ id: 7 }, {}], 'user:7'],
    ['nobody known', [null, null], null],
  ])('%s', (_case, args, expected) => {
    expect(deviceAccount(...args)).toBe(expected);
  });
});
