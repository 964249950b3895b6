import type { OrganizerProfile } from './profile.api';

export const PROFILE_FIELDS = [
  'name',
  'description',
  'contact_url',
  'contact_instagram',
  'contact_telegram',
  'contact_telegram_chat',
  'contact_youtube',
  'contact_phone',
] as const;
export type ProfileField = (typeof PROFILE_FIELDS)[number];
export type ProfileForm = Record<ProfileField, string>;
export type ProfileBody = { name: string } & Record<Exclude<ProfileField, 'name'>, string | null>;

export const NAME_MAX = 500;
export const DESCRIPTION_MAX = 500;
export const URL_MAX = 2048;

export function profileFormFrom(profile: OrganizerProfile | undefined): ProfileForm {
  const form = {} as ProfileForm;
  for (const field of PROFILE_FIELDS) form[field] = profile?.[field] ?? '';
  return form;
}

export function profileFormChanged(form: ProfileForm, saved: ProfileForm): boolean {
  return PROFILE_FIELDS.some((f) => form[f] !== saved[f]);
}

const stripAt = (v: string) => v.replace(/^@+/, '');
const isWebAddress = (v: string) => v.length <= URL_MAX && /^https?:\/\/\S/i.test(v);

export type ProfileProblem =
  | 'nameRequired'
  | 'nameMax'
  | 'descriptionMax'
  | 'websiteInvalid'
  | 'instagramInvalid'
  | 'telegramInvalid'
  | 'telegramChatInvalid'
  | 'youtubeInvalid'
  | 'phoneInvalid';

/** Each field's problem, as the last part of its message key. */
export function profileProblems(form: ProfileForm): Partial<Record<ProfileField, ProfileProblem>> {
  const out: Partial<Record<ProfileField, ProfileProblem>> = {};
  const name = form.name.trim();
  if (!name) out.name = 'nameRequired';
  else if (name.length > NAME_MAX) out.name = 'nameMax';
  if (form.description.length > DESCRIPTION_MAX) out.description = 'descriptionMax';
  const url = form.contact_url.trim();
  if (url && !isWebAddress(url)) out.contact_url = 'websiteInvalid';
  const instagram = stripAt(form.contact_instagram.trim());
  if (instagram && !/^(?!.*\.\.)(?!.*\.$)[^\W][\w.]{0,29}$/.test(instagram)) out.contact_instagram = 'instagramInvalid';
  const telegram = stripAt(form.contact_telegram.trim());
  if (telegram && !/^\w{4,}$/.test(telegram)) out.contact_telegram = 'telegramInvalid';
  const chat = stripAt(form.contact_telegram_chat.trim());
  if (chat && !/^\w{4,}$/.test(chat)) out.contact_telegram_chat = 'telegramChatInvalid';
  const youtube = form.contact_youtube.trim();
  if (youtube && !isWebAddress(youtube)) out.contact_youtube = 'youtubeInvalid';
  if (form.contact_phone.trim()) {
    const digits = form.contact_phone.replace(/\D/g, '');
    if (digits.length < 4 || digits.length > 30) out.contact_phone = 'phoneInvalid';
  }
  return out;
}

export function profileSaveBody(form: ProfileForm): ProfileBody {
  const orNull = (v: string) => (v === '' ? null : v);
  return {
    name: form.name.trim(),
    description: orNull(form.description.trim()),
    contact_url: orNull(form.contact_url.trim()),
    contact_instagram: orNull(stripAt(form.contact_instagram.trim())),
    contact_telegram: orNull(stripAt(form.contact_telegram.trim())),
    contact_telegram_chat: orNull(stripAt(form.contact_telegram_chat.trim())),
    contact_youtube: orNull(form.contact_youtube.trim()),
    contact_phone: orNull(form.contact_phone.replace(/\D/g, '')),
  };
}

/** The avatar's letters without a logo: the profile's name, else the user's, else "ZE". */
export function logoInitials(profileName: string | null | undefined, userName: string | null | undefined): string {
  const source = profileName?.trim() || userName?.trim() || '';
  return source ? Array.from(source).slice(0, 2).join('').toUpperCase() : 'ZE';
}
