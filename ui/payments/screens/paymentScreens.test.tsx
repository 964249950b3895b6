import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderApp } from '../../tooling/renderApp';
import { signedInScreenTests } from '../../tooling/signedInTests';

const { server, api } = signedInScreenTests({ width: 1280 });

const PROFILE = {
  id: 7,
  legal_name: 'Acme d.o.o.',
  country_id: 1,
  country: { name: 'Serbia' },
  default_currency_id: 3,
  currency: { code: 'RSD' },
  vat_applicable: false,
  vat_payer: false,
  computed_status: 'needs_docs',
  connections_summary: { active: 1 },
  pages_summary: { completed: 0, total: 3 },
  missing_pages: ['offer', 'refund', 'privacy'],
  updated_at: '2026-12-01T10:00:00Z',
};
const CARDS = {
  id: 1,
  name: 'card_gateway',
  title: { en: 'Bank cards' },
  description: null,
  is_connected: true,
  connection: { is_active: true },
  connection_fields: [
    { key: 'merchant_id', label: 'Merchant ID', required: true, placeholder: null, type: 'text', help: null },
    { key: 'api_secret', label: 'API secret', required: false, placeholder: null, type: 'password', help: 'From the <b>portal</b>' },
  ],
};

describe('payments screens', () => {
  it('a never-written document opens as an empty form; an empty save says what is missing and sends nothing', async () => {
    const saved: unknown[] = [];
    server.use(
      http.get(api('/payment-profiles/7/pages/offer'), () => HttpResponse.json({ success: false, message: 'Not written yet.' }, { status: 404 })),
      http.put(api('/payment-profiles/7/pages/offer'), async ({ request }) => {
        const body = await request.json();
        saved.push(body);
        return HttpResponse.json({ success: true, data: { title: 'Offer Agreement', content: (body as { content: unknown }).content, has_content: true } });
      }),
    );
    await renderApp('/payments/profiles/7/documents/offer');
    expect(await screen.findByLabelText('Document title *')).toHaveValue('Offer Agreement');
    expect(screen.queryByRole('button', { name: 'Delete document?' })).toBeNull();
    // The editor is fetched on demand: its first load in a test run takes a while.
    const paragraph = await screen.findByRole('textbox', { name: 'Text' }, { timeout: 15_000 });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText(/Write the document's text before saving/)).toBeInTheDocument();
    expect(saved).toEqual([]);

    fireEvent.change(paragraph, { target: { value: 'Terms of sale' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(saved).toHaveLength(1));
    expect(saved[0]).toMatchObject({ title: 'Offer Agreement', content: { blocks: [{ type: 'paragraph', data: { text: 'Terms of sale' } }] } });
  }, 30_000);

  it('a document type that does not exist loads nothing', async () => {
    let asked = false;
    server.use(http.get(api('/payment-profiles/7/pages/terms'), () => ((asked = true), HttpResponse.json({}))));
    await renderApp('/payments/profiles/7/documents/terms');
    expect(await screen.findByText('Profile not found')).toBeInTheDocument();
    expect(asked).toBe(false);
  }, 20_000);

  it('a connected method saved with its fields left empty changes only its switch; stored values are never shown', async () => {
    const updates: unknown[] = [];
    server.use(
      http.get(api('/payment-profiles/7/methods'), () => HttpResponse.json({ success: true, data: [CARDS] })),
      http.put(api('/payment-profiles/7/methods/1'), async ({ request }) => {
        updates.push(await request.json());
        return HttpResponse.json({ success: true, data: null });
      }),
    );
    await renderApp('/payments/profiles/7/methods/1');
    expect(await screen.findByRole('heading', { name: 'Edit Connection' })).toBeInTheDocument();
    expect(screen.getByLabelText('API secret')).toHaveValue('');
    expect(screen.getByText('From the portal')).toBeInTheDocument();
    // A required field typed as blanks is refused; left untouched it keeps its stored value.
    fireEvent.change(screen.getByLabelText('Merchant ID *'), { target: { value: '  ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('This field is required')).toBeInTheDocument();
    expect(updates).toEqual([]);

    fireEvent.change(screen.getByLabelText('Merchant ID *'), { target: { value: '' } });
    expect(screen.queryByText('This field is required')).toBeNull();
    fireEvent.click(screen.getByRole('switch', { name: 'Active' }));
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(updates).toHaveLength(1));
    expect(updates[0]).toEqual({ is_active: false });
  }, 20_000);

  it('deleting a profile an event sells through shows the service reason and keeps the profile', async () => {
    server.use(
      http.get(api('/payment-profiles/7'), () => HttpResponse.json({ success: true, data: PROFILE })),
      http.get(api('/payment-profiles/7/methods'), () => HttpResponse.json({ success: true, data: [] })),
      http.delete(api('/payment-profiles/7'), () =>
        HttpResponse.json({ success: false, message: 'This payment profile cannot be deleted: "Jazz" sells tickets through it.' }, { status: 409 }),
      ),
    );
    await renderApp('/payments/profiles/7');
    fireEvent.click(await screen.findByRole('button', { name: 'Delete payment profile?' }));
    const dialog = await screen.findByRole('alertdialog');
    expect(within(dialog).getByText(/Are you sure you want to delete profile "Acme d.o.o."/)).toBeInTheDocument();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Delete' }));
    expect(await screen.findByText(/cannot be deleted: "Jazz" sells tickets/)).toBeInTheDocument();
    expect(screen.getByText('Serbia · RSD')).toBeInTheDocument();
  }, 20_000);
});
