/**
 * Each manifest ticket is stored sealed under a key only its own code gives: from the
 * normalised code and the manifest's random salt, HKDF-SHA-256 derives two independent
 * values, the ticket's lookup id (its storage key) and an AES-256-GCM key that seals the whole
 * ticket. Someone holding the stored manifest learns no attendee without holding their ticket,
 * and a scan still costs one lookup and one decryption.
 *
 * The arithmetic runs synchronously in this thread (audited small libraries), not in WebCrypto:
 * each WebCrypto call is a hop to the engine's crypto thread, and an IndexedDB transaction
 * commits as soon as it waits on anything but its own requests, so asynchronous crypto would
 * split a scan into two transactions. The values are the standard constructions, the same
 * bytes WebCrypto computes, so records sealed by either open with the other.
 *
 * It protects as well as the codes are hard to guess: anyone may derive the lookup id of a
 * guessed code (the salt is stored beside the tickets), so a code space small enough to walk
 * would open every ticket. A slow derivation would not help the door: 100,000 tickets are
 * sealed on every download, and a scan has to answer within milliseconds.
 */
import { gcm } from '@noble/ciphers/aes.js';
import { expand, extract } from '@noble/hashes/hkdf.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { manifestTicketSchema, type ManifestTicket } from './checkin.records';

export const SALT_BYTES = 16;
const IV_BYTES = 12;
const TAG_BYTES = 16;
const LOOKUP_BYTES = 16;
const KEY_BYTES = 32;
const LOOKUP_INFO = new TextEncoder().encode('zentia.checkin.ticket-lookup.v1');
const SEAL_INFO = new TextEncoder().encode('zentia.checkin.ticket-seal.v1');

/** A ticket as it lies in the database: nothing in it is readable without the code. */
export interface SealedTicket {
  /** Format of the box, so a later format can tell old records apart. */
  v: 1;
  iv: Uint8Array<ArrayBuffer>;
  /** Ciphertext followed by the 16-byte tag. */
  box: ArrayBuffer;
}

/** What the code gives: where its ticket lies, and the key that opens it. */
export interface CodeKeys {
  lookup: string;
  key: Uint8Array;
}

/**
 * How a scanned or typed code is compared: surrounding spaces and letter case do not matter,
 * as the service matches codes without regard to case.
 */
export function normaliseCode(code: string): string {
  return code.trim().toUpperCase();
}

/**
 * The platform's strong random source, or an error that says why a manifest cannot be kept
 * here: a sealed box needs a nonce nobody can predict or repeat.
 */
export function randomSource(): (bytes: Uint8Array<ArrayBuffer>) => Uint8Array<ArrayBuffer> {
  if (typeof crypto === 'undefined' || typeof crypto.getRandomValues !== 'function') {
    throw new Error('This page has no secure random source: offline tickets are not stored');
  }
  return (bytes) => crypto.getRandomValues(bytes);
}

export function newSalt(): Uint8Array<ArrayBuffer> {
  return randomSource()(new Uint8Array(SALT_BYTES));
}

function hex(bytes: Uint8Array): string {
  let text = '';
  for (const b of bytes) text += b.toString(16).padStart(2, '0');
  return text;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

/** Derives the code's lookup id and its key: one HKDF extraction, two expansions. */
export function deriveCodeKeys(salt: Uint8Array, code: string): CodeKeys {
  const prk = extract(sha256, encoder.encode(normaliseCode(code)), salt);
  return { lookup: hex(expand(sha256, prk, LOOKUP_INFO, LOOKUP_BYTES)), key: expand(sha256, prk, SEAL_INFO, KEY_BYTES) };
}

/** Binds a box to its event and place: moved under another key or event, it no longer opens. */
function boundTo(event: string, lookup: string): Uint8Array {
  return encoder.encode(`${event}\n${lookup}`);
}

/** A buffer of exactly these bytes, as the database keeps it. */
function ownBuffer(bytes: Uint8Array): ArrayBuffer {
  if (bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength && bytes.buffer instanceof ArrayBuffer) return bytes.buffer;
  return bytes.slice().buffer as ArrayBuffer;
}

export function sealTicket(event: string, keys: CodeKeys, ticket: ManifestTicket, random = randomSource()): SealedTicket {
  const iv = random(new Uint8Array(IV_BYTES));
  const box = gcm(keys.key, iv, boundTo(event, keys.lookup)).encrypt(encoder.encode(JSON.stringify(ticket)));
  return { v: 1, iv, box: ownBuffer(box) };
}

function isSealed(value: unknown): value is SealedTicket {
  if (typeof value !== 'object' || value === null) return false;
  const record = value as Partial<SealedTicket>;
  // Tested by kind, not by class: records cloned in another realm (a worker, a test's database) are not instances of this one's classes.
  return (
    record.v === 1 &&
    ArrayBuffer.isView(record.iv) &&
    record.iv.byteLength === IV_BYTES &&
    Object.prototype.toString.call(record.box) === '[object ArrayBuffer]' &&
    (record.box as ArrayBuffer).byteLength >= TAG_BYTES
  );
}

/**
 * Opens a stored record with the scanned code's keys. Null for anything that does not open
 * into a valid ticket of that code (tampered, damaged, of another format): the caller treats
 * it as not found here. Never throws.
 */
export function openTicket(event: string, keys: CodeKeys, code: string, stored: unknown): ManifestTicket | null {
  if (!isSealed(stored)) return null;
  try {
    const iv = new Uint8Array(stored.iv.buffer, stored.iv.byteOffset, stored.iv.byteLength);
    const plain = gcm(keys.key, iv, boundTo(event, keys.lookup)).decrypt(new Uint8Array(stored.box));
    const parsed = manifestTicketSchema.safeParse(JSON.parse(decoder.decode(plain)));
    if (!parsed.success || normaliseCode(parsed.data.code) !== normaliseCode(code)) return null;
    return parsed.data;
  } catch {
    return null;
  }
}

/** Derives and seals one ticket of a manifest being stored. */
export function sealForStorage(event: string, salt: Uint8Array, ticket: ManifestTicket, random = randomSource()): { lookup: string; sealed: SealedTicket } {
  const keys = deriveCodeKeys(salt, ticket.code);
  return { lookup: keys.lookup, sealed: sealTicket(event, keys, ticket, random) };
}
