import type { ReactElement } from 'react';
import { Icon, type IconName, type IconStyle } from '../../core/components';

// Feather outlines the scanner needs beyond the shared set.
const GLYPHS = {
  camera: (
    <>
      <path d="M23 19a2 2 0 0 1-2 2H3a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h4l2-3h6l2 3h4a2 2 0 0 1 2 2z" />
      <circle cx="12" cy="13" r="4" />
    </>
  ),
  'corner-up-right': (
    <>
      <polyline points="15 14 20 9 15 4" />
      <path d="M4 20v-7a4 4 0 0 1 4-4h12" />
    </>
  ),
  'rotate-ccw': (
    <>
      <polyline points="1 4 1 10 7 10" />
      <path d="M3.51 15a9 9 0 1 0 2.13-9.36L1 10" />
    </>
  ),
  'refresh-cw': (
    <>
      <polyline points="23 4 23 10 17 10" />
      <polyline points="1 20 1 14 7 14" />
      <path d="M3.51 9a9 9 0 0 1 14.85-3.36L23 10M1 14l4.64 4.36A9 9 0 0 0 20.49 15" />
    </>
  ),
} satisfies Record<string, ReactElement>;

export type ScannerIconName = keyof typeof GLYPHS | IconName;

export function ScannerIcon({ name, ...style }: IconStyle & { name: ScannerIconName }) {
  return <Icon<keyof typeof GLYPHS> name={name} extra={GLYPHS} {...style} />;
}
