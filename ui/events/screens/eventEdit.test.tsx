import { fireEvent, screen, waitFor } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderApp } from '../../tooling/renderApp';
import { signedInScreenTests } from '../../tooling/signedInTests';
import type { Event } from '../events.records';

const { server, api } = signedInScreenTests();

const EVENT: Event = { uuid: 'ev1', name: 'Jazz ', organizer_publish_status: true, contacts: { email: 'a@b.co' }, timezone: 'Europe/Belgrade' };

/** The event and its lookups; `onUpdate` answers the save and sees its body. */
function service(onUpdate: (body: unknown) => Response) {
  const sent: unknown[] = [];
  server.use(
    http.get(api('/events/ev1'), () => HttpResponse.json({ success: true, data: EVENT })),
    http.get(api('/events/metadata'), () => HttpResponse.json({ success: true, data: { currencies: [{ id: 1, code: 'EUR' }], languages: [{ id: 1, code: 'en', name: 'English' }] } })),
    http.put(api('/events/ev1'), async ({ request }) => {
      const body = await request.json();
      sent.push(body);
      return onUpdate(body);
    }),
  );
  return sent;
}

async function openForm() {
  await renderApp('/events/ev1/edit');
  const title = await screen.findByLabelText('Title', {}, { timeout: 5000 });
  return title as HTMLInputElement;
}

describe('event edit form against the service', { timeout: 20_000 }, () => {
  it('sends only the changed title, trimmed', async () => {
    const sent = service(() => HttpResponse.json({ success: true, data: { ...EVENT, name: 'Blues' } }));
    const title = await openForm();
    fireEvent.change(title, { target: { value: '  Blues ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(sent).toEqual([{ name: 'Blues' }]), { timeout: 5000 });
  });

  it('a title equal once trimmed sends nothing and says so', async () => {
    const sent = service(() => HttpResponse.json({ success: true, data: EVENT }));
    const title = await openForm();
    fireEvent.change(title, { target: { value: 'Jazz' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('Nothing to save')).toBeInTheDocument();
    expect(sent).toEqual([]);
  });

  it("shows the service's field refusals under their fields and keeps what was typed", async () => {
    service(() =>
      HttpResponse.json(
        { success: false, message: 'The given data was invalid.', errors: { name: ['That title is taken.'], 'contacts.email': ['That mailbox does not exist.'] } },
        { status: 422 },
      ),
    );
    const title = await openForm();
    fireEvent.change(title, { target: { value: 'Blues' } });
    fireEvent.change(screen.getByLabelText('Email'), { target: { value: 'x@y.zz' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('That title is taken.')).toBeInTheDocument();
    expect(screen.getByText('That mailbox does not exist.')).toBeInTheDocument();
    expect(title).toHaveAttribute('aria-invalid', 'true');
    expect(title.value).toBe('Blues');
    expect((screen.getByLabelText('Email') as HTMLInputElement).value).toBe('x@y.zz');
  });

  it.each([
    ['deleted meanwhile', 404, { success: false, message: 'Event not found.' }, 'This event no longer exists'],
    ['archived meanwhile', 409, { success: false, code: 'event_archived', message: 'archived' }, 'This event has been archived'],
  ])('an event %s gives a clear message and keeps the form', async (_case, status, body, text) => {
    service(() => HttpResponse.json(body, { status }));
    const title = await openForm();
    fireEvent.change(title, { target: { value: 'Blues' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(title.value).toBe('Blues');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Save' })).toBeDisabled());
  });
});

describe('schedule screen', { timeout: 20_000 }, () => {
  it('shows slot times in the event zone and opens a slot with paid orders read-only', async () => {
    server.use(
      http.get(api('/events/ev1'), () => HttpResponse.json({ success: true, data: EVENT })),
      http.get(api('/events/ev1/schedule'), () =>
        HttpResponse.json({
          success: true,
          data: [
            { id: 2, name: 'Late', date_start: '2027-03-16T18:00:00Z', date_end: '2027-03-16T20:00:00Z', visible: false, capacity: 1 },
            { id: 1, name: 'Sold', date_start: '2027-03-15T18:00:00Z', date_end: '2027-03-15T20:00:00Z', has_paid_orders: true, capacity: null },
          ],
        }),
      ),
    );
    await renderApp('/events/ev1/schedule');
    const sold = await screen.findByText('Sold', {}, { timeout: 5000 });
    const cards = screen.getAllByRole('listitem');
    // Earliest first, in Belgrade's time whatever the machine's zone.
    expect(cards[0]).toHaveTextContent('Sold');
    expect(cards[0]).toHaveTextContent('7:00 PM – 9:00 PM');
    expect(cards[0]).toHaveTextContent('Has paid orders');
    expect(cards[1]).toHaveTextContent('1 seat');
    expect(cards[1]).toHaveTextContent('Hidden');
    fireEvent.click(sold);
    const editor = await screen.findByRole('dialog', { name: 'Schedule slot' });
    expect(editor).toHaveTextContent('This slot has paid orders');
    expect(screen.queryByRole('button', { name: 'Save' })).not.toBeInTheDocument();
    expect(screen.getByLabelText('Slot name')).toBeDisabled();
  });
});
