// A stand-in for the Host's bridge object in unit tests: records invokes, answers them through
// a handler, and lets tests call registered callbacks as the Host would.
import { BRIDGE_GLOBAL, type DesktopBridge, type InvokeArgs } from './bridge';

export interface FakeBridge extends DesktopBridge {
  calls: Array<{ cmd: string; args: InvokeArgs | undefined }>;
  callbacks: Map<number, (payload: unknown) => void>;
  fire(callback: number, payload: unknown): void;
  remove(): void;
}

export function installFakeBridge(answer: (cmd: string, args: InvokeArgs | undefined) => unknown = () => null): FakeBridge {
  let next = 1;
  const callbacks = new Map<number, (payload: unknown) => void>();
  const calls: FakeBridge['calls'] = [];
  const fake: FakeBridge = {
    calls,
    callbacks,
    invoke: (cmd, args) => {
      calls.push({ cmd, args });
      try {
        return Promise.resolve(answer(cmd, args));
      } catch (error) {
        return Promise.reject(error);
      }
    },
    transformCallback: (fn) => {
      const id = next++;
      callbacks.set(id, fn);
      return id;
    },
    unregisterCallback: (id) => void callbacks.delete(id),
    channel: (fn) => fake.transformCallback(fn),
    fire: (id, payload) => callbacks.get(id)?.(payload),
    remove: () => void delete (window as unknown as Record<string, unknown>)[BRIDGE_GLOBAL],
  };
  Object.defineProperty(window, BRIDGE_GLOBAL, { value: fake, configurable: true, writable: false });
  return fake;
}
