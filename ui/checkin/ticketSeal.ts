/**
 * Each manifest ticket is stored sealed under a key only its own code gives: from the
 * normalised code and the manifest's random salt, HKDF-SHA-256 derives two independent
 * values, the ticket's lookup id (its storage key) and an AES-GCM key that seals the whole
 * ticket. Someone holding the stored manifest learns no attendee without holding their ticket,
 * and a scan still costs one lookup and one decryption.
 *
 * It protects as well as the codes are hard to guess: anyone may derive the lookup id of a
 * guessed code (the salt is stored beside the tickets), so a code space small enough to walk
 * would open every ticket. A slow derivation would not help the door: 100,000 tickets are
 * sealed on every download, and a scan has to answer within milliseconds.
 */
import { manifestTicketSchema, type ManifestTicket } from './checkin.records';

export const SALT_BYTES = 16;
const IV_BYTES = 12;
const LOOKUP_BITS = 128;
const LOOKUP_INFO = new TextEncoder().encode('zentia.checkin.ticket-lookup.v1');
const SEAL_INFO = new TextEncoder().encode('zentia.checkin.ticket-seal.v1');

/** A ticket as it lies in the database: nothing in it is readable without the code. */
export interface SealedTicket {
  /** Format of the box, so a later format can tell old records apart. */
  v: 1;
  iv: Uint8Array<ArrayBuffer>;
  box: ArrayBuffer;
}

/** What the code gives: where its ticket lies, and the key that opens it. */
export interface CodeKeys {
  lookup: string;
  key: Promise<CryptoKey>;
}

/**
 * How a scanned or typed code is compared: surrounding spaces and letter case do not matter,
 * as the service matches codes without regard to case.
 */
export function normaliseCode(code: string): string {
  return code.trim().toUpperCase();
}

/** The platform's WebCrypto, or an error that says why a manifest cannot be kept here. */
export function subtleCrypto(): SubtleCrypto {
  const subtle = typeof crypto === 'undefined' ? undefined : crypto.subtle;
  if (!subtle) throw new Error('This page cannot encrypt (no WebCrypto): offline tickets are not stored');
  return subtle;
}

export function newSalt(): Uint8Array<ArrayBuffer> {
  return crypto.getRandomValues(new Uint8Array(SALT_BYTES));
}

function hex(bytes: ArrayBuffer): string {
  return Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, '0')).join('');
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

/**
 * Derives the code's lookup id and its key. The lookup id is ready first, so the caller can
 * read the record while the key is still being derived.
 */
export async function deriveCodeKeys(salt: Uint8Array<ArrayBuffer>, code: string, subtle: SubtleCrypto = subtleCrypto()): Promise<CodeKeys> {
  const material = await subtle.importKey('raw', encoder.encode(normaliseCode(code)), 'HKDF', false, ['deriveBits', 'deriveKey']);
  const key = subtle.deriveKey({ name: 'HKDF', hash: 'SHA-256', salt, info: SEAL_INFO }, material, { name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt']);
  // Awaited by whoever opens the record; a failure there reads as an unreadable record.
  key.catch(() => undefined);
  const lookup = hex(await subtle.deriveBits({ name: 'HKDF', hash: 'SHA-256', salt, info: LOOKUP_INFO }, material, LOOKUP_BITS));
  return { lookup, key };
}

/** Binds a box to its event and place: moved under another key or event, it no longer opens. */
function boundTo(event: string, lookup: string): Uint8Array<ArrayBuffer> {
  return encoder.encode(`${event}\n${lookup}`);
}

export async function sealTicket(event: string, keys: CodeKeys, ticket: ManifestTicket, subtle: SubtleCrypto = subtleCrypto()): Promise<SealedTicket> {
  const iv = crypto.getRandomValues(new Uint8Array(IV_BYTES));
  const box = await subtle.encrypt({ name: 'AES-GCM', iv, additionalData: boundTo(event, keys.lookup) }, await keys.key, encoder.encode(JSON.stringify(ticket)));
  return { v: 1, iv, box };
}

function isSealed(value: unknown): value is SealedTicket {
  if (typeof value !== 'object' || value === null) return false;
  const record = value as Partial<SealedTicket>;
  // Tested by kind, not by class: records cloned in another realm (a worker, a test's database) are not instances of this one's classes.
  return record.v === 1 && ArrayBuffer.isView(record.iv) && record.iv.byteLength === IV_BYTES && Object.prototype.toString.call(record.box) === '[object ArrayBuffer]';
}

/**
 * Opens a stored record with the scanned code's keys. Null for anything that does not open
 * into a valid ticket of that code (tampered, damaged, of another format): the caller treats
 * it as not found here. Never throws.
 */
export async function openTicket(event: string, keys: CodeKeys, code: string, stored: unknown, subtle: SubtleCrypto = subtleCrypto()): Promise<ManifestTicket | null> {
  if (!isSealed(stored)) return null;
  try {
    const plain = await subtle.decrypt({ name: 'AES-GCM', iv: stored.iv, additionalData: boundTo(event, keys.lookup) }, await keys.key, stored.box);
    const parsed = manifestTicketSchema.safeParse(JSON.parse(decoder.decode(plain)));
    if (!parsed.success || normaliseCode(parsed.data.code) !== normaliseCode(code)) return null;
    return parsed.data;
  } catch {
    return null;
  }
}

/** Derives and seals one ticket of a manifest being stored. */
export async function sealForStorage(event: string, salt: Uint8Array<ArrayBuffer>, ticket: ManifestTicket, subtle: SubtleCrypto = subtleCrypto()): Promise<{ lookup: string; sealed: SealedTicket }> {
  const keys = await deriveCodeKeys(salt, ticket.code, subtle);
  return { lookup: keys.lookup, sealed: await sealTicket(event, keys, ticket, subtle) };
}
