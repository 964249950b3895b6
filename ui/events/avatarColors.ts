export interface AvatarColors {
  background: string;
  text: string;
}

export const AVATAR_COLORS: readonly AvatarColors[] = [
  { background: '#E6E4F5', text: '#534AB7' },
  { background: '#D2E3F4', text: '#185FA5' },
  { background: '#E1F5EE', text: '#0F6E56' },
  { background: '#FAEEDA', text: '#854F0B' },
  { background: '#FBEAF0', text: '#993556' },
];

/** The same name always gets the same pair: the sum of its UTF-16 code units picks it. */
export function avatarColorIndex(name: string | null | undefined): number {
  const text = name ?? '';
  let sum = 0;
  for (let i = 0; i < text.length; i += 1) sum = (sum + text.charCodeAt(i)) >>> 0;
  return sum % AVATAR_COLORS.length;
}

export function avatarColors(name: string | null | undefined): AvatarColors {
  return AVATAR_COLORS[avatarColorIndex(name)]!;
}

/** The first character of the trimmed name in upper case; "·" for a blank name. */
export function eventInitial(name: string | null | undefined): string {
  const first = Array.from((name ?? '').trim())[0];
  return first === undefined ? '·' : first.toUpperCase();
}
