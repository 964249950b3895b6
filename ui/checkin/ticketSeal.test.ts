import { describe, expect, it } from 'vitest';
import { ticket } from './testFixtures';
import { deriveCodeKeys, newSalt, normaliseCode, openTicket, sealForStorage, sealTicket, type SealedTicket } from './ticketSeal';

const EVENT = 'ev-0001';
const SAMPLE = ticket(7, 'ZT-Abc123');

describe('normalised codes', () => {
  it.each([
    ['upper case as it is', 'ZT-ABC123', 'ZT-ABC123'],
    ['lower case from a handheld scanner', 'zt-abc123', 'ZT-ABC123'],
    ['mixed case', 'Zt-aBc123', 'ZT-ABC123'],
    ['surrounding spaces and a line end', '  ZT-ABC123 \n', 'ZT-ABC123'],
    // The service compares inner characters as they are; so does the door.
    ['inner spaces are kept', 'ZT ABC123', 'ZT ABC123'],
  ])('%s', (_case, code, normalised) => {
    expect(normaliseCode(code)).toBe(normalised);
  });

  it('every spelling of one code finds and opens its ticket', async () => {
    const salt = newSalt();
    const { lookup, sealed } = await sealForStorage(EVENT, salt, SAMPLE);
    for (const typed of ['ZT-ABC123', 'zt-abc123', ' Zt-Abc123  ']) {
      const keys = await deriveCodeKeys(salt, typed);
      expect(keys.lookup).toBe(lookup);
      expect(await openTicket(EVENT, keys, typed, sealed)).toEqual(SAMPLE);
    }
  });
});

describe('sealed tickets', () => {
  it('hold nothing readable, and another salt gives another place and key', async () => {
    const salt = newSalt();
    const { lookup, sealed } = await sealForStorage(EVENT, salt, SAMPLE);
    const bytes = Buffer.from(sealed.box).toString('latin1') + Buffer.from(sealed.iv).toString('latin1') + lookup;
    for (const clear of ['Ana', 'ana@example.test', 'ZT-ABC123', 'ZT-Abc123', 'sig-1', 'Standard']) expect(bytes).not.toContain(clear);
    expect(lookup).toMatch(/^[0-9a-f]{32}$/);

    const other = await sealForStorage(EVENT, newSalt(), SAMPLE);
    expect(other.lookup).not.toBe(lookup);
    expect(await openTicket(EVENT, await deriveCodeKeys(newSalt(), SAMPLE.code), SAMPLE.code, sealed)).toBeNull();
  });

  it('two seals of one ticket differ (a fresh nonce each time)', async () => {
    const salt = newSalt();
    const keys = await deriveCodeKeys(salt, SAMPLE.code);
    const [a, b] = await Promise.all([sealTicket(EVENT, keys, SAMPLE), sealTicket(EVENT, keys, SAMPLE)]);
    expect(Buffer.from(a.iv).equals(Buffer.from(b.iv))).toBe(false);
    expect(Buffer.from(a.box).equals(Buffer.from(b.box))).toBe(false);
  });

  const flip = (buffer: ArrayBuffer, at: number): ArrayBuffer => {
    const copy = new Uint8Array(buffer.slice(0));
    copy[at] = copy[at]! ^ 0x01;
    return copy.buffer;
  };

  // Each row changes a stored record one way; none may open, none may throw.
  it.each<[string, (s: SealedTicket, other: SealedTicket) => unknown, string?, string?]>([
    ['a flipped byte of the ciphertext', (s) => ({ ...s, box: flip(s.box, 3) })],
    ['a flipped byte of the tag', (s) => ({ ...s, box: flip(s.box, s.box.byteLength - 1) })],
    ['a changed nonce', (s) => ({ ...s, iv: new Uint8Array(flip(s.iv.buffer.slice(0), 0)) })],
    ['a truncated box', (s) => ({ ...s, box: s.box.slice(0, 10) })],
    ['another ticket\u2019s record moved under this code', (_s, other) => other],
    ['the record of this code, read for another event', (s) => s, 'ev-other'],
    ['a readable ticket as an earlier version stored it', () => SAMPLE],
    ['an unknown format', (s) => ({ ...s, v: 2 })],
    ['nothing', () => null],
    ['text', () => 'ZT-ABC123'],
  ])('%s reads as not opening', async (_case, tamper, event = EVENT) => {
    const salt = newSalt();
    const mine = await sealForStorage(EVENT, salt, SAMPLE);
    const other = await sealForStorage(EVENT, salt, ticket(8, 'ZT-OTHER'));
    const keys = await deriveCodeKeys(salt, SAMPLE.code);
    await expect(openTicket(event, keys, SAMPLE.code, tamper(mine.sealed, other.sealed))).resolves.toBeNull();
  });

  it('a box that opens to a ticket of another code is refused', async () => {
    const salt = newSalt();
    const keys = await deriveCodeKeys(salt, SAMPLE.code);
    // Sealed under this code's key, but carrying another ticket: only a forger holding the code could make it.
    const forged = await sealTicket(EVENT, keys, ticket(9, 'ZT-ELSEWHERE'));
    expect(await openTicket(EVENT, keys, SAMPLE.code, forged)).toBeNull();
  });
});
