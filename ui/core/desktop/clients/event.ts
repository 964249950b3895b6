import { getBridge, invoke } from '../bridge';

export interface HostEvent<T> {
  event: string;
  id: number;
  payload: T;
}

export type UnlistenFn = () => void;
/** "any" window, or a window label such as "main". */
export type EventTarget = string;

export async function listen<T>(
  event: string,
  handler: (event: HostEvent<T>) => void,
  options: { target?: EventTarget } = {},
): Promise<UnlistenFn> {
  const bridge = getBridge();
  const callback = bridge.transformCallback((payload) => handler(payload as HostEvent<T>));
  let eventId: number;
  try {
    eventId = await invoke<number>('event.listen', { event, target: options.target ?? 'any', handler: callback });
  } catch (error) {
    bridge.unregisterCallback(callback);
    throw error;
  }
  let stopped = false;
  return () => {
    if (stopped) return;
    stopped = true;
    bridge.unregisterCallback(callback);
    void invoke('event.unlisten', { event, eventId }).catch(() => undefined);
  };
}

export async function once<T>(event: string, handler: (event: HostEvent<T>) => void, options: { target?: EventTarget } = {}) {
  const unlisten = await listen<T>(
    event,
    (e) => {
      unlisten();
      handler(e);
    },
    options,
  );
  return unlisten;
}

export function emit(event: string, payload?: unknown): Promise<void> {
  return invoke('event.emit', { event, payload: payload ?? null });
}

export function emitTo(target: EventTarget, event: string, payload?: unknown): Promise<void> {
  return invoke('event.emit_to', { target, event, payload: payload ?? null });
}
