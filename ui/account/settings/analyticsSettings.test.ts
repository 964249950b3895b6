import { describe, expect, it } from 'vitest';
import { analyticsFormFrom, analyticsSaveBody, trackerProblem, type TrackerField } from './analyticsSettings';

describe('trackerProblem', () => {
  it.each<[string, TrackerField, string, ReturnType<typeof trackerProblem>]>([
    ['blanks only are valid', 'google_analytics_id', '   ', null],
    ['the Google example passes', 'google_analytics_id', 'G-AB12CD34EF', null],
    ['a lower-case Google prefix is refused', 'google_analytics_id', 'g-AB12CD34EF', { kind: 'pattern' }],
    ['Google letters after the prefix must be capitals', 'google_analytics_id', 'G-ab12', { kind: 'pattern' }],
    ['Google at 21 characters is too long', 'google_analytics_id', `G-${'A'.repeat(19)}`, { kind: 'tooLong', max: 20 }],
    ['surrounding blanks are trimmed first', 'yandex_metrika_id', ' 12345678 ', null],
    ['Metrica takes digits only', 'yandex_metrika_id', '1234a', { kind: 'pattern' }],
    ['Meta Pixel at its 32-digit maximum', 'meta_pixel_id', '1'.repeat(32), null],
    ['Meta Pixel one digit past it', 'meta_pixel_id', '1'.repeat(33), { kind: 'tooLong', max: 32 }],
    ['TikTok takes letters and digits', 'tiktok_pixel_id', 'Cabc123', null],
    ['TikTok refuses a hyphen', 'tiktok_pixel_id', 'C-abc', { kind: 'pattern' }],
    ['LinkedIn takes digits only', 'linkedin_insight_tag_id', '1234567', null],
    ['Snapchat takes a UUID', 'snapchat_pixel_id', '12345678-1234-1234-1234-123456789012', null],
    ['Snapchat refuses an underscore', 'snapchat_pixel_id', 'abc_def', { kind: 'pattern' }],
    ['Twitter takes letters and digits', 'twitter_pixel_id', 'oabcde', null],
    ['Twitter refuses a blank inside', 'twitter_pixel_id', 'o abc', { kind: 'pattern' }],
  ])('%s', (_case, field, value, expected) => {
    expect(trackerProblem(field, value)).toEqual(expected);
  });
});

describe('the form and the saved body', () => {
  it('turns nulls into empty texts and trimmed blanks back into null', () => {
    const form = analyticsFormFrom({ google_analytics_id: 'G-1', meta_pixel_id: null });
    expect(form.google_analytics_id).toBe('G-1');
    expect(form.meta_pixel_id).toBe('');
    const body = analyticsSaveBody({ ...form, yandex_metrika_id: '  42 ', twitter_pixel_id: '   ' });
    expect(body).toEqual({
      google_analytics_id: 'G-1',
      yandex_metrika_id: '42',
      meta_pixel_id: null,
      tiktok_pixel_id: null,
      linkedin_insight_tag_id: null,
      snapchat_pixel_id: null,
      twitter_pixel_id: null,
    });
  });
});
