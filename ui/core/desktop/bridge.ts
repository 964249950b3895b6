// The page's view of the Host bridge. The Host installs the bridge object into every page of
// its window before the page's scripts run; in a plain browser there is none.

export const BRIDGE_GLOBAL = '__ZENTIA_BRIDGE__';
/** Names that also mark the desktop Host: a public interface object and a flag. */
export const PUBLIC_GLOBAL = '__ZENTIA__';
export const FLAG_GLOBAL = '__ZENTIA_DESKTOP__';

export type InvokeArgs = Record<string, unknown>;

export interface DesktopBridge {
  invoke(cmd: string, args?: InvokeArgs): Promise<unknown>;
  /** Registers a function the Host can call later; returns its id. */
  transformCallback(fn: (payload: unknown) => void, once?: boolean): number;
  unregisterCallback(id: number): void;
  /** An ordered channel: messages reach `onMessage` in index order; returns the channel id. */
  channel(onMessage: (message: unknown) => void): number;
}

/** An error the Host answered with: `code` is "permission_denied", "unknown_command", ... */
export interface HostError extends Error {
  code?: string;
}

type BridgeWindow = Window & { [BRIDGE_GLOBAL]?: DesktopBridge };

export function getBridge(): DesktopBridge {
  const bridge = typeof window === 'undefined' ? undefined : (window as BridgeWindow)[BRIDGE_GLOBAL];
  if (!bridge) throw new Error('The desktop bridge is not available outside the desktop app');
  return bridge;
}

export function invoke<T = unknown>(cmd: string, args?: InvokeArgs): Promise<T> {
  try {
    return getBridge().invoke(cmd, args) as Promise<T>;
  } catch (error) {
    return Promise.reject(error);
  }
}
