import { act, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { ToastHost } from '../toast';
import { installFakeBridge, type FakeBridge } from './fakeBridge';
import { OpenerFailureToasts } from './OpenerFailureToasts';

let bridge: FakeBridge | undefined;
afterEach(() => {
  bridge?.remove();
  bridge = undefined;
});

describe('links the Host could not open', () => {
  it('an opener-failed event shows the toast; after unmount the listener is gone', async () => {
    bridge = installFakeBridge((cmd) => (cmd === 'event.listen' ? 3 : null));
    const view = render(
      <>
        <ToastHost />
        <OpenerFailureToasts />
      </>,
    );
    await waitFor(() => expect(bridge!.calls.map((c) => c.cmd)).toContain('event.listen'));
    const listen = bridge.calls.find((c) => c.cmd === 'event.listen')!;
    expect(listen.args).toMatchObject({ event: 'opener-failed', target: 'any' });
    const callback = (listen.args as { handler: number }).handler;

    act(() => bridge!.fire(callback, { event: 'opener-failed', id: 3, payload: { url: 'https://zentia.example/e/7' } }));
    expect(await screen.findByText("Couldn't open the link")).toBeInTheDocument();

    view.unmount();
    expect(bridge.callbacks.has(callback)).toBe(false);
    expect(bridge.calls.filter((c) => c.cmd === 'event.unlisten')).toEqual([{ cmd: 'event.unlisten', args: { event: 'opener-failed', eventId: 3 } }]);
  });
});
