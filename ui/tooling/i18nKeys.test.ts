import { describe, expect, it } from 'vitest';
import { checkTables, keysUsedIn } from './i18nKeys.mjs';

const en = { common: { save: 'Save', hello: 'Hi {{name}}' }, events: { count_one: '{{count}} event', count_other: '{{count}} events' } };
const ru = { common: { save: 'Сохранить', hello: 'Привет, {{name}}' }, events: { count_one: '{{count}} событие', count_few: '{{count}} события', count_many: '{{count}} событий', count_other: '{{count}} события' } };
const used = (...keys: string[]) => new Map(keys.map((k) => [k, 'screen.tsx']));

describe('translation table check', () => {
  it('accepts complete tables and plural bases used in code', () => {
    expect(checkTables({ en, ru, sr: { common: { save: 'Sačuvaj' } } }, used('common.save', 'events.count'))).toEqual([]);
  });

  it.each<[string, { en?: object; ru?: object; sr?: object }, string[], string]>([
    ['a used key missing from both', {}, ['common.nope'], 'screen.tsx: "common.nope" is missing from en'],
    ['an English key missing from Russian', { ru: { ...ru, common: { hello: 'Привет, {{name}}' } } }, [], 'ru lacks "common.save"'],
    ['Russian without its _many form', { ru: { ...ru, events: { count_one: 'a', count_few: 'b', count_other: 'd' } } }, [], 'ru lacks the plural form "events.count_many"'],
    ['Serbian with a plural but without _few', { sr: { events: { count_one: '{{count}} događaj', count_other: '{{count}} događaja' } } }, [], 'sr lacks the plural form "events.count_few"'],
    ['a placeholder renamed in Russian', { ru: { ...ru, common: { save: 'С', hello: 'Привет, {{user}}' } } }, [], 'ru "common.hello" has placeholders {user}, English {name}'],
    ['an empty Russian text', { ru: { ...ru, common: { save: ' ', hello: 'Привет, {{name}}' } } }, [], 'ru "common.save" is empty'],
    ['a Serbian key English lacks', { sr: { common: { extra: 'x' } } }, [], 'sr has "common.extra", which English lacks'],
  ])('reports %s', (_case, override, keys, problem) => {
    const problems = checkTables({ en, ru, sr: {}, ...override }, used(...keys));
    expect(problems).toContain(problem);
  });

  it('finds keys in t() calls and *Key properties, not in other calls', () => {
    const source = `t('common.save'); i18n.t("auth.login.title"); const item = { labelKey: 'tabs.more' };
      <Placeholder titleKey="more.profile" />; it('is a test name.with dots'); import('./module.js'); t(\`common.\${x}\`);`;
    expect([...keysUsedIn(source)].sort()).toEqual(['auth.login.title', 'common.*', 'common.save', 'more.profile', 'tabs.more']);
  });

  it('finds keys built from templates, one "*" per expression segment', () => {
    const source = "t(`events.filter.${id}`); t(`eventDetail.contacts.${row.kind}`); t(`${group}.title`); t(`plain.key`);";
    expect([...keysUsedIn(source)].sort()).toEqual(['eventDetail.contacts.*', 'events.filter.*', 'plain.key']);
  });

  it.each<[string, string, boolean]>([
    ['a template with a fitting key', 'common.*', true],
    ['a template fitting only a plural form', 'events.*', true],
    ['a template under a group without keys', 'missing.*', false],
    ['a template whose fixed tail matches nothing', 'common.*.title', false],
  ])('checks %s', (_case, key, ok) => {
    const problems = checkTables({ en, ru, sr: {} }, used(key));
    expect(problems.some((p) => p.includes(`"${key}" is missing`))).toBe(!ok);
  });
});
