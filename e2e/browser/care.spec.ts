import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { e2eEnv, ONE_SHOT, sandboxUrl } from '../support/env';

// Reviews, support and the team against the sandbox's demo organizer, and its member
// account that may not manage the team.
const api = () => `${sandboxUrl()}/api/organizer/v1`;
const shot = (name: string) => path.join(e2eEnv.artifacts, `care-${name}.png`);
const DEMO_PASSWORD = 'demo12345';

interface Session {
  access_token: string;
  expires_in: number;
  user: object;
  organizer: object;
}

async function signIn(request: APIRequestContext, email: string): Promise<Session> {
  const answer = await request.post(`${api()}/auth/login`, { headers: ONE_SHOT, data: { email, password: DEMO_PASSWORD } });
  expect(answer.ok(), `sign-in of ${email}`).toBe(true);
  return (await answer.json()).data as Session;
}

async function openSignedIn(page: Page, session: Session, route: string) {
  await page.addInitScript((s) => {
    localStorage.setItem('zentia.secure.zentia.auth.access_token', s.access_token);
    localStorage.setItem('zentia.secure.zentia.auth.expires_at', String(Date.now() + s.expires_in * 1000));
    localStorage.setItem('zentia.app.zentia.auth.user', JSON.stringify(s.user));
    localStorage.setItem('zentia.app.zentia.auth.organizer', JSON.stringify(s.organizer));
  }, session);
  await page.goto(route);
}

async function get<T>(request: APIRequestContext, session: Session, pathAndQuery: string): Promise<T> {
  const answer = await request.get(`${api()}${pathAndQuery}`, { headers: { ...ONE_SHOT, Authorization: `Bearer ${session.access_token}` } });
  expect(answer.ok(), `${pathAndQuery}: ${answer.status()}`).toBe(true);
  return ((await answer.json()) as { data: T }).data;
}

/** Fails the test on any content-security-policy violation the page reports. */
function watchConsole(page: Page): string[] {
  const violations: string[] = [];
  page.on('console', (msg) => {
    if (/Content Security Policy|Refused to/i.test(msg.text())) violations.push(msg.text());
  });
  return violations;
}

interface ReviewRow {
  id: number;
  status: string;
  rejection_reason: string | null;
  organizer_response: string | null;
  customer: { name: string | null } | null;
}

let owner: Session;

test.describe('reviews, support and team in Chromium', () => {
  test.skip(!fs.existsSync(e2eEnv.sandboxBin), 'no sandbox executable built');

  test.beforeAll(async ({ request }) => {
    owner = await signIn(request, 'demo@zentia.test');
  });

  test('reject a review with a reason and answer another', async ({ page, request }) => {
    const csp = watchConsole(page);
    const before = await get<{ pending: number; need_response: number }>(request, owner, '/reviews/stats');
    await openSignedIn(page, owner, '/reviews');
    await expect(page.getByRole('heading', { name: 'Reviews', level: 1 })).toBeVisible();
    await expect(page.getByTestId('reviews-stats')).toContainText('Average rating');
    await page.getByRole('group', { name: 'Reviews' }).getByRole('button', { name: /^Pending/ }).click();
    await expect(page.getByTestId('reviews-summary')).toHaveText(`${before.pending} reviews`);
    await page.screenshot({ path: shot('reviews-list') });

    // The first pending review: rejected as off-topic, with a comment.
    await page.getByTestId('review-card').first().click();
    await expect(page.getByRole('heading', { name: 'Review', level: 1 })).toBeVisible();
    const id = Number(new URL(page.url()).pathname.split('/').pop());
    await page.getByTestId('review-moderation').getByRole('button', { name: 'Reject' }).click();
    const sheet = page.getByRole('dialog', { name: 'Reject review' });
    const submit = sheet.getByRole('button', { name: 'Reject review' });
    await expect(submit).toBeDisabled();
    await sheet.getByText('Off-topic').click();
    await sheet.getByPlaceholder('E.g. inappropriate language…').fill('  Written about another event.  ');
    await page.screenshot({ path: shot('review-reject') });
    await submit.click();
    await expect(page.getByText('Review rejected').first()).toBeVisible();
    await expect(sheet).toBeHidden();
    await expect(page.getByTestId('review-rejection')).toContainText('Off-topic');
    await expect(page.getByRole('button', { name: 'Publish anyway' })).toBeVisible();
    const rejected = await get<ReviewRow>(request, owner, `/reviews/${id}`);
    expect(rejected).toMatchObject({ status: 'rejected', rejection_reason: 'not_related', rejection_comment: 'Written about another event.' });

    // Back on the list, the pill counts moved; then a published review still waiting for a reply.
    await page.getByRole('button', { name: 'Back' }).click();
    await expect(page.getByRole('group', { name: 'Reviews' }).getByRole('button', { name: `Pending ${before.pending - 1}` })).toBeVisible();
    await page.getByRole('group', { name: 'Reviews' }).getByRole('button', { name: /^All/ }).click();
    await page.getByRole('switch', { name: /Needs reply only/ }).click();
    await expect(page.getByTestId('reviews-summary')).toHaveText(`${before.need_response} reviews`);
    await page.getByTestId('review-card').first().click();
    const answeredId = Number(new URL(page.url()).pathname.split('/').pop());
    await page.getByPlaceholder('Write a polite reply to the reviewer…').fill('Thank you for coming — see you next time!');
    await page.getByRole('button', { name: 'Send reply' }).click();
    await expect(page.getByText('Reply saved')).toBeVisible();
    await expect(page.getByTestId('review-response')).toContainText('Thank you for coming');
    await page.screenshot({ path: shot('review-answered') });
    const answered = await get<ReviewRow>(request, owner, `/reviews/${answeredId}`);
    expect(answered.organizer_response).toBe('Thank you for coming — see you next time!');
    const after = await get<{ pending: number; need_response: number }>(request, owner, '/reviews/stats');
    expect(after).toMatchObject({ pending: before.pending - 1, need_response: before.need_response - 1 });
    expect(csp).toEqual([]);
  });

  test('open a support ticket and see the reply arrive', async ({ page, request }) => {
    const csp = watchConsole(page);
    // The demo's one unread answer is read first, so the count below is the new ticket's alone.
    const open = await get<{ tickets: { uuid: string; unread_staff_count: number }[] }>(request, owner, '/support/tickets?status=open');
    for (const ticket of open.tickets.filter((t) => t.unread_staff_count > 0)) await get(request, owner, `/support/tickets/${ticket.uuid}`);
    expect((await get<{ unread_count: number }>(request, owner, '/support/unread-count')).unread_count).toBe(0);

    await openSignedIn(page, owner, '/support');
    await expect(page.getByRole('heading', { name: 'Support', level: 1 })).toBeVisible();
    await page.getByRole('button', { name: 'New ticket' }).first().click();
    await expect(page.getByRole('heading', { name: 'New ticket', level: 1 })).toBeVisible();
    // Submitting empty shows both errors and sends nothing.
    await page.getByRole('button', { name: 'Submit' }).click();
    await expect(page.getByText('Enter a subject')).toBeVisible();
    await expect(page.getByText('Enter a message')).toBeVisible();
    await page.getByLabel('Subject').fill('Refund for a cancelled date');
    await page.getByPlaceholder(/Describe the issue/).fill('A buyer asks how the refund reaches them.');
    await page.getByRole('button', { name: 'Submit' }).click();
    await expect(page.getByText('Ticket created')).toBeVisible();
    await expect(page).toHaveURL(/\/support\/[0-9a-f-]{36}$/);
    const uuid = new URL(page.url()).pathname.split('/').pop()!;
    await expect(page.locator('[data-sender="organizer"]')).toContainText('A buyer asks how the refund reaches them.');

    // The staff's first answer arrives after the sandbox's short delay.
    await expect.poll(async () => (await get<{ unread_count: number }>(request, owner, '/support/unread-count')).unread_count, { timeout: 15_000 }).toBe(1);
    await page.getByRole('button', { name: 'Back' }).click();
    const card = page.getByTestId('support-ticket').filter({ hasText: 'Refund for a cancelled date' });
    await expect(card).toHaveAttribute('data-unread', 'true');
    await expect(card).toContainText('Support: «Hello!');
    await page.screenshot({ path: shot('support-list') });
    await card.click();
    await expect(page.locator('[data-sender="staff"]')).toContainText('a support specialist is already looking into it');
    await page.screenshot({ path: shot('support-thread') });
    expect((await get<{ unread_count: number }>(request, owner, '/support/unread-count')).unread_count).toBe(0);

    // Closing and writing again reopens the ticket.
    await page.getByRole('button', { name: 'Close ticket' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Close' }).click();
    await expect(page.getByText('Ticket closed')).toBeVisible();
    await page.getByPlaceholder('Type a message').fill('One more question.');
    await page.getByRole('button', { name: 'Send', exact: true }).click();
    await expect(page.getByText('Ticket reopened')).toBeVisible();
    const detail = await get<{ ticket: { status: string } }>(request, owner, `/support/tickets/${uuid}`);
    expect(detail.ticket.status).toBe('open');
    expect(csp).toEqual([]);
  });

  test('invite a member and remove them; a member sees the team read-only', async ({ page, request, browser }) => {
    const csp = watchConsole(page);
    await openSignedIn(page, owner, '/team');
    await expect(page.getByRole('heading', { name: 'Team & access', level: 1 })).toBeVisible();
    await expect(page.getByTestId('team-member')).toHaveCount(6);
    await expect(page.getByTestId('team-read-only')).toHaveCount(0);
    await page.getByRole('button', { name: 'Invite' }).last().click();
    await expect(page.getByRole('heading', { name: 'Invite to team', level: 1 })).toBeVisible();
    // Ownership cannot be handed out: the admin row is offered, the owner row never.
    await page.getByLabel('Email').fill('new.door@example.com');
    await page.getByLabel('Name (optional)').fill('Petar Door');
    await page.getByText('Door staff').click();
    await page.screenshot({ path: shot('team-invite') });
    await page.getByRole('button', { name: 'Send invite' }).click();
    await expect(page.getByText('Invite sent')).toBeVisible();
    const card = page.locator('[data-testid="team-member"][data-email="new.door@example.com"]');
    await expect(card).toContainText('Door staff');
    await page.screenshot({ path: shot('team-list') });

    // An address already in the team is refused with the service's words.
    await page.getByRole('button', { name: 'Invite' }).last().click();
    await page.getByLabel('Email').fill('new.door@example.com');
    await page.getByRole('button', { name: 'Send invite' }).click();
    await expect(page.getByText('This address is already a member of the team.')).toBeVisible();
    await page.getByRole('button', { name: 'Back' }).click();

    await card.getByRole('button', { name: 'Remove' }).click();
    const confirm = page.getByRole('alertdialog');
    await expect(confirm).toContainText('Petar Door will lose access to this workspace.');
    await confirm.getByRole('button', { name: 'Remove' }).click();
    await expect(page.getByText('Member removed')).toBeVisible();
    await expect(card).toHaveCount(0);
    expect(csp).toEqual([]);

    // The member account: no invite, a bin only on its own card, and the service refuses anyway.
    const member = await signIn(request, 'member@zentia.test');
    const context = await browser.newContext();
    const memberPage = await context.newPage();
    await openSignedIn(memberPage, member, '/team');
    await expect(memberPage.getByTestId('team-read-only')).toBeVisible();
    await expect(memberPage.getByRole('button', { name: 'Invite' })).toHaveCount(0);
    await expect(memberPage.getByRole('button', { name: 'Remove' })).toHaveCount(1);
    await expect(memberPage.locator('[data-testid="team-member"][data-email="member@zentia.test"]').getByRole('button', { name: 'Remove' })).toBeVisible();
    await memberPage.screenshot({ path: shot('team-member-view') });
    const refused = await request.post(`${api()}/team/members`, {
      headers: { ...ONE_SHOT, Authorization: `Bearer ${member.access_token}` },
      data: { email: 'sneaky@example.com', role: 'member' },
    });
    expect(refused.status()).toBe(403);
    await context.close();
  });
});
