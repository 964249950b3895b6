import { describe, expect, it } from 'vitest';
import { ticket } from './testFixtures';
import { deriveCodeKeys, newSalt, normaliseCode, openTicket, sealForStorage, sealTicket, type SealedTicket } from './ticketSeal';

const EVENT = 'ev-0001';
const SAMPLE = ticket(7, 'ZT-Abc123');
const fromHex = (text: string) => new Uint8Array(text.match(/../g)!.map((pair) => parseInt(pair, 16)));
const toHex = (bytes: ArrayBuffer | Uint8Array) => Buffer.from(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes)).toString('hex');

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

  it('every spelling of one code finds and opens its ticket', () => {
    const salt = newSalt();
    const { lookup, sealed } = sealForStorage(EVENT, salt, SAMPLE);
    for (const typed of ['ZT-ABC123', 'zt-abc123', ' Zt-Abc123  ']) {
      const keys = deriveCodeKeys(salt, typed);
      expect(keys.lookup).toBe(lookup);
      expect(openTicket(EVENT, keys, typed, sealed)).toEqual(SAMPLE);
    }
  });
});

describe('sealed tickets', () => {
  it('hold nothing readable, and another salt gives another place and key', () => {
    const salt = newSalt();
    const { lookup, sealed } = sealForStorage(EVENT, salt, SAMPLE);
    const bytes = Buffer.from(sealed.box).toString('latin1') + Buffer.from(sealed.iv).toString('latin1') + lookup;
    for (const clear of ['Ana', 'ana@example.test', 'ZT-ABC123', 'ZT-Abc123', 'sig-1', 'Standard']) expect(bytes).not.toContain(clear);
    expect(lookup).toMatch(/^[0-9a-f]{32}$/);

    const other = sealForStorage(EVENT, newSalt(), SAMPLE);
    expect(other.lookup).not.toBe(lookup);
    expect(openTicket(EVENT, deriveCodeKeys(newSalt(), SAMPLE.code), SAMPLE.code, sealed)).toBeNull();
  });

  it('two seals of one ticket differ (a fresh nonce each time)', () => {
    const keys = deriveCodeKeys(newSalt(), SAMPLE.code);
    const [a, b] = [sealTicket(EVENT, keys, SAMPLE), sealTicket(EVENT, keys, SAMPLE)];
    expect(Buffer.from(a.iv).equals(Buffer.from(b.iv))).toBe(false);
    expect(Buffer.from(a.box).equals(Buffer.from(b.box))).toBe(false);
  });

  it('a box is stored as a buffer of its own bytes only', () => {
    const { sealed } = sealForStorage(EVENT, newSalt(), SAMPLE);
    expect(Object.prototype.toString.call(sealed.box)).toBe('[object ArrayBuffer]');
    // Ciphertext of the ticket's JSON, then the 16-byte tag: nothing of a larger pool beside it.
    expect(sealed.box.byteLength).toBe(new TextEncoder().encode(JSON.stringify(SAMPLE)).byteLength + 16);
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
    ['an empty box', (s) => ({ ...s, box: new ArrayBuffer(0) })],
    ['a nonce of another length', (s) => ({ ...s, iv: new Uint8Array(16) })],
    ['another ticket\u2019s record moved under this code', (_s, other) => other],
    ['the record of this code, read for another event', (s) => s, 'ev-other'],
    ['a readable ticket as an earlier version stored it', () => SAMPLE],
    ['an unknown format', (s) => ({ ...s, v: 2 })],
    ['nothing', () => null],
    ['text', () => 'ZT-ABC123'],
  ])('%s reads as not opening', (_case, tamper, event = EVENT) => {
    const salt = newSalt();
    const mine = sealForStorage(EVENT, salt, SAMPLE);
    const other = sealForStorage(EVENT, salt, ticket(8, 'ZT-OTHER'));
    const keys = deriveCodeKeys(salt, SAMPLE.code);
    expect(openTicket(event, keys, SAMPLE.code, tamper(mine.sealed, other.sealed))).toBeNull();
  });

  it('a box that opens to a ticket of another code is refused', () => {
    const keys = deriveCodeKeys(newSalt(), SAMPLE.code);
    // Sealed under this code's key, but carrying another ticket: only a forger holding the code could make it.
    const forged = sealTicket(EVENT, keys, ticket(9, 'ZT-ELSEWHERE'));
    expect(openTicket(EVENT, keys, SAMPLE.code, forged)).toBeNull();
  });
});

// Manifests already on door laptops were sealed with the platform's WebCrypto: they must open
// unchanged, and a box sealed now must be what WebCrypto would open.
describe('the same values as the platform\u2019s WebCrypto', () => {
  const LOOKUP_INFO = new TextEncoder().encode('zentia.checkin.ticket-lookup.v1');
  const SEAL_INFO = new TextEncoder().encode('zentia.checkin.ticket-seal.v1');

  it('a ticket stored by the version that sealed with WebCrypto opens and is found where it lies', () => {
    // Recorded from that version: its salt, the ticket's storage key and its record.
    const salt = fromHex('031425364758697a8b9cadbecfe0f102');
    const stored: SealedTicket = {
      v: 1,
      iv: fromHex('516169dff493291c4e028c73'),
      box: fromHex(
        '02f5b60ff81d6f9be238f82d681178cf644f2b69e0ab5a512037d7a90995f4249ede139624987127fcd9713698b5e3552d0533f13e488e1f72fff8102c7ab61a54a3da36796b8b4711524008d31b942b96cbec58d4d3ab1f0bc4fdfdc503459fa4b641cd9c27913c4ac547f5fa4b20fe2a00a4a3af6548ecbbf721982da365ab3f08a6a0d48f83edd4fa949c7f6248fdee737e52aa4de39d0e30cbeeb30723e65fb4fac0ad0d7220ff51a80bcc64bdb5e859bb77537e2ebc6dab19bedc33ddb219f6663e854b2cadd417dcddd492d33f3a835314e213b4526d112d8246117f921a28e3a5269e6d09f7da5f2776f00a91797bd35a46fb3262d0261014d3d9bed299624c6e0e67a0f9ed2f9934196c128fb53abbd1af6b9330bda4de0dfd39121e1f694859ded592438f98037b7991ad9016675daa56758fc21a22',
      ).buffer,
    };
    const keys = deriveCodeKeys(salt, 'zt-abc123');
    expect(keys.lookup).toBe('ac1644b151207876bf811563f081a757');
    expect(openTicket(EVENT, keys, 'zt-abc123', stored)).toEqual(SAMPLE);
  });

  it.each([
    ['a plain code', 'ZT-ABC123'],
    ['letters beyond ASCII', 'Билет-Ђ7'],
    ['an empty code', ''],
    ['a long code', 'X'.repeat(300)],
  ])('%s: lookup id and key as HKDF in WebCrypto derives them, and its box opens there', async (_case, code) => {
    const salt = newSalt();
    const material = await crypto.subtle.importKey('raw', new TextEncoder().encode(normaliseCode(code)), 'HKDF', false, ['deriveBits']);
    const derive = (info: Uint8Array<ArrayBuffer>, bits: number) => crypto.subtle.deriveBits({ name: 'HKDF', hash: 'SHA-256', salt, info }, material, bits);
    const keys = deriveCodeKeys(salt, code);
    expect(keys.lookup).toBe(toHex(await derive(LOOKUP_INFO, 128)));
    expect(toHex(keys.key)).toBe(toHex(await derive(SEAL_INFO, 256)));

    const sealed = sealTicket(EVENT, keys, ticket(3, code));
    const aesKey = await crypto.subtle.importKey('raw', await derive(SEAL_INFO, 256), 'AES-GCM', false, ['decrypt']);
    const additionalData = new TextEncoder().encode(`${EVENT}\n${keys.lookup}`);
    // Node's Buffer: the test page's own buffers belong to another realm than Node's WebCrypto.
    const plain = await crypto.subtle.decrypt({ name: 'AES-GCM', iv: Buffer.from(sealed.iv), additionalData }, aesKey, Buffer.from(sealed.box));
    expect(JSON.parse(new TextDecoder().decode(plain))).toEqual(ticket(3, code));
  });
});
