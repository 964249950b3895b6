import { act, render, screen } from '@testing-library/react';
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

describe('toast placement', () => {
  it('toasts keep to the top edge, clear of the buttons sheets and the scanner keep at the bottom', async () => {
    const view = render(
      <>
        <ModalShell label="sheet" onClose={() => {}}>
          <button type="button">Continue</button>
        </ModalShell>
        <ToastHost />
      </>,
    );
    act(() => toast.show({ type: 'info', text1: 'Hello' }));
    await screen.findByText('Hello');
    expect(document.querySelector('[data-sonner-toaster]')?.getAttribute('data-y-position')).toBe('top');
    view.unmount();
  });
});
