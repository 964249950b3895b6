import { act, render, screen } from '@testing-library/react';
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
