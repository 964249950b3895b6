/**
 * What a picked file holds, read from its first bytes as the service reads it, so a text file
 * renamed ".jpg" is refused at once with a clear message instead of after its upload.
 */
export type SniffedKind = 'image' | 'video';

const ascii = (bytes: Uint8Array, at: number, text: string) =>
  bytes.length >= at + text.length && [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));
const starts = (bytes: Uint8Array, at: number, values: number[]) => bytes.length >= at + values.length && values.every((v, i) => bytes[at + i] === v);

const FILM_BRANDS = ['isom', 'iso2', 'iso4', 'iso5', 'iso6', 'mp41', 'mp42', 'avc1', 'M4V ', 'mmp4', 'dash', 'qt  '];

/** The kind of the leading bytes: pictures the browser shows, films it plays; null for anything else. */
export function sniffBytes(bytes: Uint8Array): SniffedKind | null {
  if (starts(bytes, 0, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) return 'image';
  if (starts(bytes, 0, [0xff, 0xd8, 0xff])) return 'image';
  if (ascii(bytes, 0, 'RIFF') && ascii(bytes, 8, 'WEBP')) return 'image';
  if (ascii(bytes, 0, 'GIF87a') || ascii(bytes, 0, 'GIF89a')) return 'image';
  if (starts(bytes, 0, [0x1a, 0x45, 0xdf, 0xa3])) return 'video';
  if (ascii(bytes, 4, 'ftyp')) return FILM_BRANDS.some((brand) => ascii(bytes, 8, brand)) ? 'video' : null;
  if (['moov', 'mdat', 'wide', 'free'].some((box) => ascii(bytes, 4, box))) return 'video';
  return null;
}

/** How many leading bytes the sniffing needs. */
export const SNIFF_BYTES = 64;

export async function sniffFile(file: Blob): Promise<SniffedKind | null> {
  const head = await file.slice(0, SNIFF_BYTES).arrayBuffer();
  return sniffBytes(new Uint8Array(head));
}
