import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import jsQR from 'jsqr';

/** The pixels of a binary PPM (P6) as RGBA, the form the QR decoder reads. */
function readPpm(file: string): { width: number; height: number; rgba: Uint8ClampedArray } {
  const bytes = fs.readFileSync(file);
  // Header: "P6", width, height, max value, each separated by whitespace; then one byte of it.
  const fields: string[] = [];
  let at = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(bytes[at]!))) at += 1;
    let field = '';
    while (!/\s/.test(String.fromCharCode(bytes[at]!))) field += String.fromCharCode(bytes[at++]!);
    fields.push(field);
  }
  at += 1;
  if (fields[0] !== 'P6' || fields[3] !== '255') throw new Error(`not an 8-bit PPM: ${fields.join(' ')}`);
  const width = Number(fields[1]);
  const height = Number(fields[2]);
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < width * height; i += 1) {
    rgba[i * 4] = bytes[at + i * 3]!;
    rgba[i * 4 + 1] = bytes[at + i * 3 + 1]!;
    rgba[i * 4 + 2] = bytes[at + i * 3 + 2]!;
    rgba[i * 4 + 3] = 255;
  }
  return { width, height, rgba };
}

/**
 * The text of the QR code on the first page of a PDF: the page is rendered to an image with
 * poppler's pdftoppm and read with jsQR, the decoder the app's scanner uses.
 */
export function readQrFromPdf(pdf: string): string | null {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zentia-pdf-'));
  try {
    execFileSync('pdftoppm', ['-r', '150', '-f', '1', '-l', '1', '-singlefile', pdf, path.join(dir, 'page')]);
    const { width, height, rgba } = readPpm(path.join(dir, 'page.ppm'));
    return jsQR(rgba, width, height)?.data ?? null;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
