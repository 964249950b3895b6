import type { ReactElement } from 'react';
import { Icon, type IconStyle } from '../../core/components/Icon';
import type { EventIconName } from '../components/EventIcon';
import { EventIcon } from '../components/EventIcon';

// Feather glyphs the covers screen needs beside the events' own.
const GLYPHS = {
  upload: (
    <>
      <path d="M21 15v4a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-4" />
      <polyline points="17 8 12 3 7 8" />
      <line x1="12" y1="3" x2="12" y2="15" />
    </>
  ),
  play: <polygon points="5 3 19 12 5 21 5 3" />,
} satisfies Record<string, ReactElement>;

type MediaGlyph = keyof typeof GLYPHS;
const isMediaGlyph = (name: string): name is MediaGlyph => name in GLYPHS;

export function MediaIcon({ name, ...style }: IconStyle & { name: MediaGlyph | EventIconName }) {
  if (isMediaGlyph(name)) return <Icon<MediaGlyph> name={name} extra={GLYPHS} {...style} />;
  return <EventIcon name={name} {...style} />;
}
