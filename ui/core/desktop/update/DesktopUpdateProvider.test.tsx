import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../auth';
import { installFakeBridge, type FakeBridge } from '../fakeBridge';
import type { DesktopUpdate } from './checkDesktopUpdate';
import { DesktopUpdateProvider } from './DesktopUpdateProvider';
import type { DownloadProgress } from './progress';

let bridge: FakeBridge | undefined;
afterEach(() => {
  bridge?.remove();
  bridge = undefined;
  act(() => useAuthStore.setState({ status: 'unknown' }));
});

function offer(install: DesktopUpdate['install'] = () => new Promise(() => undefined), notes: string | null = 'Faster scanning'): DesktopUpdate {
  return { version: '1.0.1', notes, date: null, install };
}

describe('DesktopUpdateProvider', () => {
  it('shows nothing and checks nothing in a plain browser', async () => {
    const check = vi.fn(async () => offer());
    const heartbeat = vi.fn(async () => undefined);
    render(<DesktopUpdateProvider check={check} heartbeat={heartbeat} />);
    act(() => useAuthStore.setState({ status: 'authenticated' }));
    await new Promise((r) => setTimeout(r, 0));
    expect(check).not.toHaveBeenCalled();
    expect(heartbeat).not.toHaveBeenCalled();
    expect(screen.queryByTestId('desktop-update-dialog')).toBeNull();
  });

  it('offers the update; Later closes it for the rest of this start', async () => {
    bridge = installFakeBridge();
    const check = vi.fn(async () => offer(undefined, null));
    const view = render(<DesktopUpdateProvider check={check} heartbeat={async () => undefined} />);
    expect(await screen.findByText('Update available 1.0.1')).toBeInTheDocument();
    expect(screen.getByText('A new version of the desktop app is ready to install.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Later' }));
    expect(screen.queryByTestId('desktop-update-dialog')).toBeNull();
    view.rerender(<DesktopUpdateProvider check={check} heartbeat={async () => undefined} />);
    expect(check).toHaveBeenCalledTimes(1);
    expect(screen.queryByTestId('desktop-update-dialog')).toBeNull();
  });

  it('Escape closes the offer like Later', async () => {
    bridge = installFakeBridge();
    render(<DesktopUpdateProvider check={async () => offer()} heartbeat={async () => undefined} />);
    const dialog = await screen.findByTestId('desktop-update-dialog');
    fireEvent.keyDown(dialog, { key: 'Escape' });
    expect(screen.queryByTestId('desktop-update-dialog')).toBeNull();
  });

  it('shows the download percentage, then the error with Retry that installs again', async () => {
    bridge = installFakeBridge();
    let report: (p: DownloadProgress) => void = () => undefined;
    let fail: (e: Error) => void = () => undefined;
    const install = vi.fn(
      (onProgress: (p: DownloadProgress) => void) =>
        new Promise<void>((_resolve, reject) => {
          report = onProgress;
          fail = reject;
        }),
    );
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(<DesktopUpdateProvider check={async () => offer(install)} heartbeat={async () => undefined} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Update now' }));
    expect(screen.getByText('Downloading update…')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Later' })).toBeNull();
    expect(screen.getByRole('button', { busy: true })).toBeDisabled();

    act(() => report({ downloaded: 50, total: 200 }));
    expect(screen.getByText('Downloading… 25%')).toBeInTheDocument();
    fireEvent.keyDown(screen.getByTestId('desktop-update-dialog'), { key: 'Escape' });
    expect(screen.getByTestId('desktop-update-dialog')).toBeInTheDocument();

    await act(async () => fail(new Error("the package's signature does not match it")));
    expect(screen.getByRole('alert')).toHaveTextContent('Failed to update. Please try again later.');
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(install).toHaveBeenCalledTimes(2);
    expect(screen.getByText('Downloading update…')).toBeInTheDocument();
  });

  it('sends a heartbeat each time the session becomes signed in', async () => {
    bridge = installFakeBridge();
    const heartbeat = vi.fn(async () => undefined);
    render(<DesktopUpdateProvider check={async () => null} heartbeat={heartbeat} />);
    expect(heartbeat).not.toHaveBeenCalled();
    act(() => useAuthStore.setState({ status: 'authenticated' }));
    await waitFor(() => expect(heartbeat).toHaveBeenCalledTimes(1));
    act(() => useAuthStore.setState({ status: 'guest' }));
    act(() => useAuthStore.setState({ status: 'authenticated' }));
    await waitFor(() => expect(heartbeat).toHaveBeenCalledTimes(2));
  });
});
