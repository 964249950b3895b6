import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { serviceReachability } from '../api/reachability';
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

  it.each<[string, boolean, 'answer' | 'no-answer', boolean]>([
    ['connected and the service answers', true, 'answer', true],
    ['connected but the service does not answer', true, 'no-answer', false],
    ['not connected although the service answered last', false, 'answer', false],
    ['neither', false, 'no-answer', false],
  ])('%s: online is %s', (_case, connected, lastExchange, online) => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(connected);
    const { result } = renderHook(() => useNetwork());
    act(() => (lastExchange === 'answer' ? serviceReachability.reportAnswer() : serviceReachability.reportNoAnswer()));
    expect(result.current.isOnline).toBe(online);
  });

  it('follows the service going away and coming back', () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
    const { result } = renderHook(() => useNetwork());
    expect(result.current.isOnline).toBe(true);
    act(() => serviceReachability.reportNoAnswer());
    expect(result.current.isOnline).toBe(false);
    act(() => serviceReachability.reportAnswer());
    expect(result.current.isOnline).toBe(true);
  });

  it('asks the service at once when the browser reports the link is back', () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
    const probeNow = vi.spyOn(serviceReachability, 'probeNow').mockImplementation(() => {});
    renderHook(() => useNetwork());
    act(() => void window.dispatchEvent(new Event('online')));
    expect(probeNow).toHaveBeenCalledTimes(1);
  });
});
