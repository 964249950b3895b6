import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { loadCheckinTexts } from '../testFixtures';
import { OfflineStatusBar, updatedAgo, type OfflineStatusBarProps } from './OfflineStatusBar';

beforeAll(loadCheckinTexts);

const base: OfflineStatusBarProps = {
  hasManifest: true,
  syncedAt: null,
  ticketCount: 1200,
  pendingCount: 0,
  isOnline: true,
  isDownloading: false,
  isSyncing: false,
  onSync: () => {},
  onDownload: () => {},
};

describe('OfflineStatusBar', () => {
  it.each<[string, Partial<OfflineStatusBarProps>, { title: string; hint: string; button: string; icon: string; disabled: boolean; network: string }]>([
    ['no manifest', { hasManifest: false }, { title: 'Offline not ready', hint: 'Download tickets to scan without internet', button: 'Download', icon: 'download-cloud', disabled: false, network: 'Online' }],
    ['a manifest an update removed', { hasManifest: false, manifestRemoved: true }, { title: 'Offline not ready', hint: 'Tickets saved by an earlier version were removed to protect attendee data. Download them again.', button: 'Download', icon: 'download-cloud', disabled: false, network: 'Online' }],
    ['no manifest offline', { hasManifest: false, isOnline: false }, { title: 'Offline not ready', hint: 'Download tickets to scan without internet', button: 'Download', icon: 'download-cloud', disabled: true, network: 'Offline' }],
    ['ready without a sync time', {}, { title: 'Offline ready · 1200 tickets', hint: 'You can scan without internet', button: 'Refresh', icon: 'wifi-off', disabled: false, network: 'Online' }],
    ['ready with one ticket', { ticketCount: 1 }, { title: 'Offline ready · 1 ticket', hint: 'You can scan without internet', button: 'Refresh', icon: 'wifi-off', disabled: false, network: 'Online' }],
    ['one pending online', { pendingCount: 1 }, { title: '1 scan pending', hint: 'Tap «Sync» to upload', button: 'Sync', icon: 'wifi-off', disabled: false, network: 'Online' }],
    ['pending offline keeps Sync enabled', { pendingCount: 3, isOnline: false }, { title: '3 scans pending', hint: "Will upload once you're back online", button: 'Sync', icon: 'wifi-off', disabled: false, network: 'Offline' }],
  ])('%s', (_case, props, expected) => {
    const { container } = render(<OfflineStatusBar {...base} {...props} />);
    const bar = screen.getByRole('status');
    expect(bar).toHaveAttribute('aria-live', 'polite');
    expect(bar).toHaveTextContent(expected.title);
    expect(bar).toHaveTextContent(expected.hint);
    expect(bar).toHaveTextContent(expected.network);
    const button = screen.getByRole('button', { name: expected.button });
    expect(button.hasAttribute('disabled')).toBe(expected.disabled);
    expect(container.querySelector('svg')?.getAttribute('data-icon')).toBe(expected.icon);
  });

  it.each<[string, Partial<OfflineStatusBarProps>]>([
    ['a download', { isDownloading: true }],
    ['an upload', { pendingCount: 2, isSyncing: true }],
  ])('shows a spinner and ignores presses while %s runs', async (_case, props) => {
    render(<OfflineStatusBar {...base} {...props} />);
    const button = screen.getByRole('button');
    expect(button).toBeDisabled();
    expect(screen.getByRole('progressbar')).toBeInTheDocument();
  });

  it.each<[string, Partial<OfflineStatusBarProps>, 'onSync' | 'onDownload']>([
    ['with a queue the button syncs', { pendingCount: 2 }, 'onSync'],
    ['without a queue the button downloads', {}, 'onDownload'],
  ])('%s', async (_case, props, action) => {
    const onSync = vi.fn();
    const onDownload = vi.fn();
    render(<OfflineStatusBar {...base} {...props} onSync={onSync} onDownload={onDownload} />);
    await userEvent.click(screen.getByRole('button'));
    expect({ onSync, onDownload }[action]).toHaveBeenCalledTimes(1);
  });

  it.each<[string, OfflineStatusBarProps['downloadProgress'], string, string | null]>([
    ['a sized answer in percent', { phase: 'downloading', loaded: 450, total: 1000 }, 'Downloading… 45%', '45'],
    ['an unsized answer in megabytes', { phase: 'downloading', loaded: 3 * 1_048_576, total: null }, 'Downloading… 3.0 MB', null],
    ['a compressed answer past its size in megabytes', { phase: 'downloading', loaded: 2_200_000, total: 1_000_000 }, 'Downloading… 2.1 MB', null],
    ['storing the tickets', { phase: 'storing', stored: 40_000, total: 100_000 }, 'Encrypting and saving tickets… 40%', '40'],
  ])('shows the progress of a download: %s', (_case, downloadProgress, hint, percent) => {
    render(<OfflineStatusBar {...base} isDownloading downloadProgress={downloadProgress} />);
    expect(screen.getByRole('status')).toHaveTextContent(hint);
    const bar = screen.getByRole('progressbar', { name: hint });
    expect(bar.getAttribute('aria-valuenow')).toBe(percent);
  });

  it('offers the conflicts of earlier uploads while there are any', async () => {
    const onShowConflicts = vi.fn();
    const { rerender } = render(<OfflineStatusBar {...base} conflictCount={0} onShowConflicts={onShowConflicts} />);
    expect(screen.queryByRole('button', { name: 'Show conflicts' })).toBeNull();
    rerender(<OfflineStatusBar {...base} conflictCount={2} onShowConflicts={onShowConflicts} />);
    await userEvent.click(screen.getByRole('button', { name: 'Show conflicts' }));
    expect(onShowConflicts).toHaveBeenCalledTimes(1);
  });

  it('says when the manifest was built', () => {
    const now = new Date('2025-03-01T18:00:00Z');
    expect(updatedAgo('2025-03-01T17:55:00Z', 'en', now)).toBe('5 minutes ago');
    expect(updatedAgo('2025-03-01T17:55:00Z', 'ru-RU', now)).toBe('5 минут назад');
    expect(updatedAgo('2025-03-01T17:55:00Z', 'sr', now)).toBe('5 minutes ago');
    expect(updatedAgo('not a date', 'en', now)).toBe('');
  });
});
