import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { renderApp } from '../../../tooling/renderApp';
import type * as EnvModule from '../../env';

// A dev build carries the sandbox's demo sign-in; test and release builds never do.
vi.mock('../../env', async (importOriginal) => {
  const actual = await importOriginal<typeof EnvModule>();
  return { env: { ...actual.env, demoSignIn: { email: 'demo@zentia.test', password: 'demo12345' } } };
});

describe('sign-in screen of a dev build', () => {
  it('shows the demo account under the form and fills it in on request', async () => {
    await renderApp('/login');
    expect(await screen.findByText('Demo account: demo@zentia.test · demo12345')).toBeVisible();
    await userEvent.click(screen.getByRole('button', { name: 'Use the demo account' }));
    const email = screen.getByRole('textbox', { name: /email/i }) as HTMLInputElement;
    const password = document.querySelector('input[autocomplete="current-password"]') as HTMLInputElement;
    await waitFor(() => expect([email.value, password.value]).toEqual(['demo@zentia.test', 'demo12345']));
  });
});
