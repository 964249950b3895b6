import { describe, expect, it } from 'vitest';
import { notificationTarget } from './deepLinkTarget';

describe('notificationTarget', () => {
  it.each<[string, unknown, ReturnType<typeof notificationTarget>]>([
    ['an app link becomes a route', { deep_link: 'zentiamobile://events/42' }, { kind: 'navigate', to: '/events/42' }],
    ['an app link keeps its query', { deep_link: 'zentiamobile://orders/7?tab=tickets' }, { kind: 'navigate', to: '/orders/7?tab=tickets' }],
    ['an app link without a path is opened', { deep_link: 'zentiamobile://' }, { kind: 'open', url: 'zentiamobile://' }],
    ['a web link is opened', { deep_link: 'https://zentia.test/e/1' }, { kind: 'open', url: 'https://zentia.test/e/1' }],
    ['an unparsable text goes to the opener', { deep_link: 'not a url' }, { kind: 'open', url: 'not a url' }],
    ['no deep link', { title: 'x' }, null],
    ['an empty link', { deep_link: '  ' }, null],
    ['a link that is not a text', { deep_link: 5 }, null],
    ['no data', null, null],
  ])('%s', (_case, data, expected) => {
    expect(notificationTarget(data)).toEqual(expected);
  });
});
