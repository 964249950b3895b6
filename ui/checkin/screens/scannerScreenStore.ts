import { create } from 'zustand';
import { useAuthStore } from '../../core/auth';
import type { ScannerEvent, ScanResult } from '../checkin.records';
import type { ScannerMode } from './scannerRules';

/**
 * What the scanner keeps while the organizer visits other tabs: the mode, the picked event,
 * the result on screen and the camera permission, so coming back needs no new permission check.
 */
export interface ScannerScreenState {
  mode: ScannerMode;
  picked: ScannerEvent | null;
  result: ScanResult | null;
  /** null until the first permission check has finished. */
  cameraGranted: boolean | null;
  setMode: (mode: ScannerMode) => void;
  pick: (event: ScannerEvent | null) => void;
  setResult: (result: ScanResult | null) => void;
  setCameraGranted: (granted: boolean) => void;
  reset: () => void;
}

const initial = { mode: 'camera' as ScannerMode, picked: null, result: null, cameraGranted: null };

export const useScannerScreenStore = create<ScannerScreenState>()((set) => ({
  ...initial,
  setMode: (mode) => set({ mode }),
  pick: (picked) => set({ picked }),
  setResult: (result) => set({ result }),
  setCameraGranted: (cameraGranted) => set({ cameraGranted }),
  reset: () => set(initial),
}));

// Another organizer signing in on this computer must not inherit the last one's event.
useAuthStore.subscribe((state, previous) => {
  if (state.status === 'guest' && previous.status !== 'guest') useScannerScreenStore.getState().reset();
});
