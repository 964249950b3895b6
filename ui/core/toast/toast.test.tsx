import { act, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { ModalShell } from '../components/ModalShell';
import { describe, expect, it } from 'vitest';
import { toast } from './toast';
import { ToastHost } from './ToastHost';

// The host loads after the first render; the toast library replays toasts still active when its
// host subscribes, so nothing raised during start-up is lost. This guards that behaviour.
describe('toasts', () => {
  it('a toast raised before the host loaded is shown once it is there, and later ones at once', async () => {
    toast.show({ type: 'error', text1: 'Raised early', text2: 'before the host' });
    const host = render(<ToastHost />);
    expect(await screen.findByText('Raised early')).toBeInTheDocument();
    expect(screen.getByText('before the host')).toBeInTheDocument();
    act(() => toast.show({ type: 'success', text1: 'Raised later' }));
    expect(await screen.findByText('Raised later')).toBeInTheDocument();
    host.unmount();
  });
});

/** Two modals that open and close on demand, beside the toasts. */
function Screen() {
  const [open, setOpen] = useState({ a: false, b: false });
  return (
    <>
      <button type="button" onClick={() => setOpen((o) => ({ ...o, a: !o.a }))}>
        toggle a
      </button>
      <button type="button" onClick={() => setOpen((o) => ({ ...o, b: !o.b }))}>
        toggle b
      </button>
      {open.a && (
        <ModalShell label="a" onClose={() => setOpen((o) => ({ ...o, a: false }))}>
          <button type="button">in a</button>
        </ModalShell>
      )}
      {open.b && (
        <ModalShell label="b" onClose={() => setOpen((o) => ({ ...o, b: false }))}>
          <button type="button">in b</button>
        </ModalShell>
      )}
      <ToastHost />
    </>
  );
}

describe('toast placement', () => {
  const edge = () => document.querySelector('[data-sonner-toaster]')?.getAttribute('data-y-position');

  it('toasts leave the bottom edge, where sheets keep their buttons, while any modal is open', async () => {
    const view = render(<Screen />);
    act(() => toast.show({ type: 'info', text1: 'Hello' }));
    await screen.findByText('Hello');
    expect(edge()).toBe('bottom');
    act(() => screen.getByText('toggle a').click());
    expect(edge()).toBe('top');
    act(() => screen.getByText('toggle b').click());
    act(() => screen.getByText('toggle a').click());
    // One modal is still open.
    expect(edge()).toBe('top');
    act(() => screen.getByText('toggle b').click());
    expect(edge()).toBe('bottom');
    view.unmount();
  });
});
