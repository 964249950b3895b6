import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../core/auth';
import { env } from '../../core/env';
import { i18n } from '../../core/i18n';
import { queryClient } from '../../core/query/queryClient';
import { toast } from '../../core/toast';
import { renderApp, setWindowWidth } from '../../tooling/renderApp';

const server = setupServer();
beforeAll(() => server.listen({ onUnhandledRequest: 'bypass' }));
afterEach(() => {
  server.resetHandlers();
  queryClient.clear();
});
afterAll(() => server.close());
beforeEach(async () => {
  useAuthStore.setState({ status: 'unknown', user: null, organizer: null });
  window.localStorage.setItem('zentia.secure.zentia.auth.access_token', 'tok');
  window.localStorage.setItem('zentia.app.zentia.auth.user', JSON.stringify({ id: 1, email: 'ana@zentia.test' }));
  setWindowWidth(1280);
  await i18n.changeLanguage('sr');
});
afterEach(async () => i18n.changeLanguage('en'));

const api = (path: string) => `${env.apiBaseUrl}${path}`;

function service(schedule: () => Response) {
  const bodies: { create?: unknown; slot?: unknown } = {};
  server.use(
    http.get(api('/events/metadata'), () =>
      HttpResponse.json({ success: true, data: { currencies: [{ id: 1, code: 'EUR' }, { id: 3, code: 'RSD' }], languages: [{ id: 7, code: 'SR', name: 'Srpski' }] } }),
    ),
    http.get(api('/settings/cabinet-preferences'), () => HttpResponse.json({ success: true, data: { locale: 'sr', currency_id: 3 } })),
    http.post(api('/events'), async ({ request }) => {
      bodies.create = await request.json();
      return HttpResponse.json({ success: true, data: { uuid: 'new 1', name: 'Koncert', event_url: 'zentia.test/e/koncert' } }, { status: 201 });
    }),
    http.post(api('/events/new%201/schedule'), async ({ request }) => {
      bodies.slot = await request.json();
      return schedule();
    }),
  );
  return bodies;
}

describe('event creation', () => {
  it('checks the fields, sends the body, and moves on to the created screen even when the date is refused', async () => {
    const show = vi.spyOn(toast, 'show');
    const bodies = service(() => HttpResponse.json({ success: false, message: 'Datum je u prošlosti' }));
    const { router } = await renderApp('/events/create');
    const submit = await screen.findByRole('button', { name: 'Napravi događaj' });
    await waitFor(() => expect(screen.getByRole('button', { name: /Valuta/ })).toHaveTextContent('RSD'));

    fireEvent.click(submit);
    expect(await screen.findByText('Unesite naziv događaja')).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText('Cena ulaznice'), { target: { value: '12.345' } });
    fireEvent.blur(screen.getByLabelText('Cena ulaznice'));
    expect(await screen.findByText('Cena — broj sa najviše dve decimale')).toBeInTheDocument();
    expect(bodies.create).toBeUndefined();

    fireEvent.change(screen.getByLabelText('Naziv događaja'), { target: { value: '  Koncert ' } });
    fireEvent.change(screen.getByLabelText('Cena ulaznice'), { target: { value: '12,5' } });
    fireEvent.click(screen.getByRole('button', { name: 'Vreme završetka' }));
    fireEvent.click(within(await screen.findByRole('listbox', { name: 'Sati' })).getByRole('option', { name: '18' }));
    fireEvent.click(within(screen.getByRole('listbox', { name: 'Minuti' })).getByRole('option', { name: '00' }));
    fireEvent.click(screen.getByRole('button', { name: 'Gotovo' }));
    fireEvent.click(submit);

    await waitFor(() => expect(router.state.location.pathname).toMatch(/^\/events\/created\/new(%20| )1$/));
    expect(bodies.create).toEqual({ name: 'Koncert', currency_id: 3, ticket_price: 12.5, ticket_type: 'paid', publish: true, event_languages: [7] });
    const today = new Date();
    expect(bodies.slot).toEqual({
      date_start: new Date(today.getFullYear(), today.getMonth(), today.getDate(), 0, 0).toISOString(),
      date_end: new Date(today.getFullYear(), today.getMonth(), today.getDate(), 18, 0).toISOString(),
      visible: true,
    });
    expect(show).toHaveBeenCalledWith({ type: 'info', text1: 'Događaj je napravljen, ali datum nije sačuvan', text2: 'Datum je u prošlosti' });
    expect(show).toHaveBeenLastCalledWith({ type: 'success', text1: 'Događaj je napravljen' });
    expect(await screen.findByRole('heading', { name: 'Događaj je objavljen.' })).toBeInTheDocument();
    expect(screen.getByTitle('https://zentia.test/e/koncert')).toBeInTheDocument();
  });
});
