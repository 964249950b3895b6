/** Initials of a buyer's avatar: two words give their first letters, one word its first two characters. */
export function buyerInitials(name: string | null | undefined, email: string | null | undefined): string {
  const base = (name ?? '').trim() || (email ?? '').trim() || '·';
  const words = base.split(/\s+/).filter((w) => w !== '');
  const letters = words.length >= 2 ? words.slice(0, 2).map((w) => Array.from(w)[0]).join('') : Array.from(base).slice(0, 2).join('');
  return letters.toUpperCase();
}

/** The name a buyer is shown by: the name, else the e-mail, else the fallback. */
export function buyerDisplayName(name: string | null | undefined, email: string | null | undefined, fallback: string): string {
  return (name ?? '').trim() || (email ?? '').trim() || fallback;
}

/** The avatar colours, picked by the name so one buyer keeps one colour everywhere. */
export const AVATAR_COLORS = ['#185FA5', '#A51858', '#18A55E', '#E0A100', '#6B3FA0'] as const;

export function avatarColor(displayName: string): string {
  let sum = 0;
  for (let i = 0; i < displayName.length; i += 1) sum += displayName.charCodeAt(i);
  return AVATAR_COLORS[sum % AVATAR_COLORS.length]!;
}
