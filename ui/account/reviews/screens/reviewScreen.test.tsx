import { screen, waitFor } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderApp } from '../../../tooling/renderApp';
import { signedInScreenTests } from '../../../tooling/signedInTests';

const { server, api } = signedInScreenTests({ width: 1000 });

const review = (status: string, extra: object = {}) => ({
  id: 5,
  rating: 3.6,
  status,
  customer: { name: '  ' },
  event: { name: 'Jazz Evening', uuid: 'ev1' },
  comment: 'Lovely',
  improvement: null,
  created_at: '2026-12-01T10:00:00Z',
  rejection_reason: status === 'rejected' ? 'spam' : null,
  rejection_comment: null,
  organizer_response: null,
  organizer_responded_at: null,
  ...extra,
});

/** The service as a user of the given role sees it (the session's user has id 1). */
function service(role: string, shown: object) {
  server.use(
    http.get(api('/reviews/5'), () => HttpResponse.json({ success: true, data: shown })),
    http.get(api('/team/members'), () =>
      HttpResponse.json({ success: true, data: { members: [{ user_id: 1, name: 'Ana', email: 'ana@zentia.test', role }], can_manage: false } }),
    ),
  );
}

describe('the review screen and the user role', () => {
  // role, status -> moderation buttons, reply field
  it.each<[string, string, string[], boolean]>([
    ['owner', 'moderated', ['Publish', 'Reject'], false],
    ['member', 'moderated', ['Publish', 'Reject'], false],
    ['member', 'rejected', ['Publish anyway'], false],
    ['member', 'published', [], true],
    ['controller', 'moderated', [], false],
    ['controller', 'published', [], false],
  ])('%s on a %s review', async (role, status, buttons, replyField) => {
    service(role, review(status));
    await renderApp('/reviews/5');
    expect(await screen.findByText('3.6')).toBeInTheDocument();
    expect(screen.getByText('Guest')).toBeInTheDocument();
    await waitFor(() => expect(screen.getByTestId('review-head').dataset.rights).toBe('known'));
    const bar = screen.queryByTestId('review-moderation');
    const shown = bar ? [...bar.querySelectorAll('button')].map((b) => b.textContent) : [];
    expect(shown).toEqual(buttons);
    expect(screen.queryByPlaceholderText('Write a polite reply to the reviewer…') !== null).toBe(replyField);
  }, 20_000);

  it('an id that is not a number asks for nothing', async () => {
    let asked = false;
    server.use(http.get(api('/reviews/:id'), () => ((asked = true), HttpResponse.json({ success: true, data: review('moderated') }))));
    await renderApp('/reviews/abc');
    expect(await screen.findByText('Review not found or deleted.')).toBeInTheDocument();
    expect(asked).toBe(false);
  }, 20_000);
});
