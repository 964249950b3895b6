import { expect, type APIRequestContext, type Page } from '@playwright/test';
import { ONE_SHOT, sandboxUrl } from './env';

/** What the event-editing journeys share: a signed-in page and direct calls to the sandbox. */
export const api = () => `${sandboxUrl()}/api/organizer/v1`;

export interface Session {
  access_token: string;
  expires_in: number;
  user: object;
  organizer: object;
}

export async function signIn(request: APIRequestContext): Promise<Session> {
  const answer = await request.post(`${api()}/auth/login`, { headers: ONE_SHOT, data: { email: 'demo@zentia.test', password: 'demo12345' } });
  expect(answer.ok()).toBe(true);
  return (await answer.json()).data as Session;
}

export async function openSignedIn(page: Page, session: Session, route: string) {
  await page.addInitScript((s) => {
    localStorage.setItem('zentia.secure.zentia.auth.access_token', s.access_token);
    localStorage.setItem('zentia.secure.zentia.auth.expires_at', String(Date.now() + s.expires_in * 1000));
    localStorage.setItem('zentia.app.zentia.auth.user', JSON.stringify(s.user));
    localStorage.setItem('zentia.app.zentia.auth.organizer', JSON.stringify(s.organizer));
  }, session);
  await page.goto(route);
}

/** One call to the organizer API as the signed-in organizer; fails the test on a refusal. */
export async function callApi<T = unknown>(session: Session, method: string, path: string, body?: unknown): Promise<T> {
  const answer = await fetch(`${api()}${path}`, {
    method,
    headers: { 'Content-Type': 'application/json', Accept: 'application/json', Authorization: `Bearer ${session.access_token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await answer.text();
  expect(answer.ok, `${method} ${path}: ${text}`).toBe(true);
  return (text ? JSON.parse(text).data : null) as T;
}

/** A fresh draft event (the organizer's zone, Europe/Belgrade in the demo); its uuid. */
export async function createEvent(session: Session, name: string): Promise<string> {
  const event = await callApi<{ uuid: string }>(session, 'POST', '/events', { name, currency_id: 1, ticket_price: 0, ticket_type: 'free', publish: true });
  return event.uuid;
}
