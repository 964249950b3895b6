import { fireEvent, screen, within } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderApp } from '../../../tooling/renderApp';
import { signedInScreenTests } from '../../../tooling/signedInTests';

const { server, api } = signedInScreenTests({ width: 1000 });

const emptyPage = { tickets: [], meta: { current_page: 1, last_page: 1, total: 0 } };

describe('support screens', () => {
  it.each<[string, string, string, boolean]>([
    ['open', 'Open', 'No open tickets', true],
    ['closed', 'Closed', 'No closed tickets yet', false],
  ])('the empty %s list (pill %s) and its "New ticket" action', async (_status, pill, title, action) => {
    server.use(http.get(api('/support/tickets'), () => HttpResponse.json({ success: true, data: emptyPage })));
    await renderApp('/support');
    fireEvent.click(await screen.findByRole('button', { name: new RegExp(`^${pill}`) }));
    const state = (await screen.findByText(title)).parentElement!;
    expect(within(state).queryByRole('button', { name: 'New ticket' }) !== null).toBe(action);
  }, 20_000);

  it('writing into a closed ticket says it reopened, and a blank reply cannot be sent', async () => {
    const sent: unknown[] = [];
    server.use(
      http.get(api('/support/tickets/t1'), () =>
        HttpResponse.json({
          success: true,
          data: { ticket: { id: 42, subject: 'Payouts', status: 'closed', messages: [{ id: 1, sender: 'staff', body: 'Done.', created_at: '2026-12-01T10:00:00Z' }] } },
        }),
      ),
      http.post(api('/support/tickets/t1/messages'), async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({ success: true, data: { reopened: true } });
      }),
    );
    await renderApp('/support/t1');
    expect(await screen.findByRole('heading', { name: '#T-0042' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Close ticket' })).toBeNull();
    const field = screen.getByPlaceholderText('Type a message');
    const send = screen.getByRole('button', { name: 'Send' });
    fireEvent.change(field, { target: { value: '   ' } });
    expect(send).toBeDisabled();
    fireEvent.change(field, { target: { value: '  It is back.  ' } });
    fireEvent.click(send);
    expect(await screen.findByText('Ticket reopened')).toBeInTheDocument();
    expect(sent).toEqual([{ body: 'It is back.' }]);
  }, 20_000);
});
