import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useNetwork } from './useNetwork';

describe('useNetwork', () => {
  it('reads the state once and follows its changes', () => {
    let online = false;
    vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => online);
    const { result } = renderHook(() => useNetwork());
    expect(result.current).toEqual({ isOnline: false, isLoading: false });
    online = true;
    act(() => void window.dispatchEvent(new Event('online')));
    expect(result.current.isOnline).toBe(true);
    online = false;
    act(() => void window.dispatchEvent(new Event('offline')));
    expect(result.current.isOnline).toBe(false);
  });

  it('counts as online when the first reading fails', () => {
    vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => {
      throw new Error('no network service');
    });
    const { result } = renderHook(() => useNetwork());
    expect(result.current).toEqual({ isOnline: true, isLoading: false });
  });
});
