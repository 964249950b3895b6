import { screen, within } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderApp } from '../../../tooling/renderApp';
import { signedInScreenTests } from '../../../tooling/signedInTests';

const { server, api } = signedInScreenTests({ width: 1000 });

// The session's user has id 1.
const members = (selfRole: string) => [
  { user_id: 7, name: 'Demo Organizer', email: 'demo@zentia.test', role: 'owner' },
  { user_id: 1, name: 'Ana', email: 'ana@zentia.test', role: selfRole },
  { user_id: 3, name: 'Stefan', email: 'stefan@zentia.test', role: 'member' },
  { user_id: 4, name: null, email: 'door@zentia.test', role: 'controller' },
];

describe('the team screen follows the rights the service reports', () => {
  // own role, can_manage -> emails of the cards with a bin, invite shown, read-only hint shown
  it.each<[string, boolean, string[], boolean]>([
    ['admin', true, ['ana@zentia.test', 'stefan@zentia.test', 'door@zentia.test'], true],
    ['member', false, ['ana@zentia.test'], false],
    ['controller', false, ['ana@zentia.test'], false],
  ])('%s (can_manage %s)', async (role, canManage, bins, invite) => {
    server.use(http.get(api('/team/members'), () => HttpResponse.json({ success: true, data: { members: members(role), can_manage: canManage } })));
    await renderApp('/team');
    const cards = await screen.findAllByTestId('team-member');
    expect(cards).toHaveLength(4);
    const withBin = cards.filter((c) => within(c).queryByRole('button', { name: 'Remove' })).map((c) => c.dataset.email);
    expect(withBin).toEqual(bins);
    expect(screen.queryAllByRole('button', { name: 'Invite' }).length > 0).toBe(invite);
    expect(screen.queryByTestId('team-read-only') !== null).toBe(!invite);
    expect(within(cards[1]!).getByText('(you)')).toBeInTheDocument();
  }, 20_000);
});
