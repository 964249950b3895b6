import { describe, expect, it } from 'vitest';
import { logoInitials, profileFormChanged, profileFormFrom, profileProblems, profileSaveBody, type ProfileForm } from './profileForm';

const base = profileFormFrom({ name: 'Zentia Events', description: null, contact_phone: '381111' });
const form = (over: Partial<ProfileForm>): ProfileForm => ({ ...base, ...over });

describe('profileProblems', () => {
  it.each<[string, Partial<ProfileForm>, object]>([
    ['the loaded profile', {}, {}],
    ['a blank name', { name: '   ' }, { name: 'nameRequired' }],
    ['a name over 500', { name: 'a'.repeat(501) }, { name: 'nameMax' }],
    ['a description of exactly 500', { description: 'd'.repeat(500) }, {}],
    ['a description over 500, counted untrimmed', { description: ` ${'d'.repeat(500)}` }, { description: 'descriptionMax' }],
    ['a website without a scheme', { contact_url: 'zentia.example' }, { contact_url: 'websiteInvalid' }],
    ['a website over http', { contact_url: 'http://zentia.example' }, {}],
    ['a scheme in capitals', { contact_url: 'HTTPS://zentia.example' }, {}],
    ['a scheme with nothing after it', { contact_url: 'https:// ' }, { contact_url: 'websiteInvalid' }],
    ['instagram with @', { contact_instagram: '@zentia.events' }, {}],
    ['instagram with a double dot', { contact_instagram: 'zentia..events' }, { contact_instagram: 'instagramInvalid' }],
    ['instagram ending in a dot', { contact_instagram: 'zentia.' }, { contact_instagram: 'instagramInvalid' }],
    ['telegram of three characters', { contact_telegram: '@abc' }, { contact_telegram: 'telegramInvalid' }],
    ['telegram chat with a hyphen', { contact_telegram_chat: 'my-chat' }, { contact_telegram_chat: 'telegramChatInvalid' }],
    ['youtube without a scheme', { contact_youtube: 'youtube.example/c/x' }, { contact_youtube: 'youtubeInvalid' }],
    ['a phone with spaces, dashes and +', { contact_phone: '+381 11 123-45' }, {}],
    ['a phone of three digits', { contact_phone: '+1 23' }, { contact_phone: 'phoneInvalid' }],
  ])('%s', (_case, over, expected) => {
    expect(profileProblems(form(over))).toEqual(expected);
  });
});

describe('profileSaveBody', () => {
  it('trims, drops leading @, keeps phone digits and sends empty texts as null', () => {
    expect(
      profileSaveBody(
        form({ name: ' Zentia ', description: '  ', contact_instagram: '@@zen.tia', contact_telegram: '@zentia', contact_phone: '+381 11-12' }),
      ),
    ).toEqual({
      name: 'Zentia',
      description: null,
      contact_url: null,
      contact_instagram: 'zen.tia',
      contact_telegram: 'zentia',
      contact_telegram_chat: null,
      contact_youtube: null,
      contact_phone: '3811112',
    });
  });
});

describe('profileFormChanged', () => {
  it.each<[string, Partial<ProfileForm>, boolean]>([
    ['nothing typed', {}, false],
    ['a field typed back to its value', { name: 'Zentia Events' }, false],
    ['the name edited', { name: 'Zentia' }, true],
    ['a blank added to the description', { description: ' ' }, true],
  ])('%s', (_case, over, expected) => {
    expect(profileFormChanged(form(over), base)).toBe(expected);
  });
});

describe('logoInitials', () => {
  it.each<[string, string | null | undefined, string | null | undefined, string]>([
    ['the profile name, first two characters', 'zentia events', 'Ana', 'ZE'],
    ['not the initials of its words', 'Big Fest', null, 'BI'],
    ['the user name when the profile has none', '  ', 'ana', 'AN'],
    ['neither', null, undefined, 'ZE'],
  ])('%s', (_case, profileName, userName, expected) => {
    expect(logoInitials(profileName, userName)).toBe(expected);
  });
});
