import { describe, expect, it } from 'vitest';
import { notificationTarget } from './deepLinkTarget';

describe('notificationTarget', () => {
  it.each<[string, unknown, ReturnType<typeof notificationTarget>]>([
    ['an app link becomes a route', { deep_link: 'zentiamobile://events/42' }, { kind: 'navigate', to: '/events/42' }],
    ['an app link keeps its query', { deep_link: 'zentiamobile://orders/7?tab=tickets' }, { kind: 'navigate', to: '/orders/7?tab=tickets' }],
    ['an app link without a path is opened', { deep_link: 'zentiamobile://' }, { kind: 'open', url: 'zentiamobile://' }],
    ['a web link is opened', { deep_link: 'https://zentia.test/e/1' }, { kind: 'open', url: 'https://zentia.test/e/1' }],
    ['an unparsable text is ignored', { deep_link: 'not a url' }, null],
    ['a relative path is ignored', { deep_link: '/events/42' }, null],
    ['no deep link', { title: 'x' }, null],
    ['an empty link', { deep_link: '  ' }, null],
    ['a link that is not a text', { deep_link: 5 }, null],
    ['no data', null, null],
  ])('%s', (_case, data, expected) => {
    expect(notificationTarget(data)).toEqual(expected);
  });
});
