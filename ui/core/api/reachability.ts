/**
 * Whether the service answers at all. The browser's own network flag only knows about the
 * local link: a stopped service, a dead route or a hanging proxy leave it "online" while every
 * request fails. So the client reports each exchange here: any answer, whatever its status,
 * proves the service is there; a request that got no answer (refused, unresolved, timed out)
 * proves the contrary at once. While the service is unreachable a cheap probe asks again, a
 * little less often each time, so its return is noticed within seconds without waiting for the
 * next real request.
 */

export interface ReachabilityState {
  reachable: boolean;
  /** Probes that went unanswered since the service was last reached; sets the next delay. */
  failedProbes: number;
}

export type ReachabilityEvent = 'answer' | 'no-answer' | 'probe-unanswered';

export const REACHABLE: ReachabilityState = Object.freeze({ reachable: true, failedProbes: 0 });

/** Delays between probes: 1, 2, 4, 8 s, then every 10 s. */
export const PROBE_FIRST_DELAY_MS = 1000;
export const PROBE_MAX_DELAY_MS = 10_000;

export function probeDelay(failedProbes: number): number {
  return Math.min(PROBE_MAX_DELAY_MS, PROBE_FIRST_DELAY_MS * 2 ** Math.min(failedProbes, 10));
}

/** The next state after an exchange or a probe. */
export function nextReachability(state: ReachabilityState, event: ReachabilityEvent): ReachabilityState {
  switch (event) {
    case 'answer':
      return REACHABLE;
    case 'no-answer':
      // A failing real request while already unreachable keeps the probe's back-off.
      return state.reachable ? { reachable: false, failedProbes: 0 } : state;
    case 'probe-unanswered':
      // A probe that lost the race with an answer changes nothing.
      return state.reachable ? state : { reachable: false, failedProbes: state.failedProbes + 1 };
  }
}

/** Resolves true when the service answered (any status), false when it did not. */
export type Probe = () => Promise<boolean>;

export interface Timers {
  setTimeout: (run: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
}

const realTimers: Timers = {
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export class Reachability {
  private state: ReachabilityState = REACHABLE;
  private readonly listeners = new Set<() => void>();
  private timer: unknown = null;
  private probing = false;
  private probe: Probe | null = null;

  constructor(private readonly timers: Timers = realTimers) {}

  /** The probe runs only once one is set (the API client sets it). */
  setProbe(probe: Probe | null): void {
    this.probe = probe;
    this.schedule();
  }

  isReachable = (): boolean => this.state.reachable;

  snapshot(): ReachabilityState {
    return this.state;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  reportAnswer(): void {
    this.apply('answer');
  }

  reportNoAnswer(): void {
    this.apply('no-answer');
  }

  /** Asks at once instead of waiting for the next turn (the browser says the link is back). */
  probeNow(): void {
    if (this.state.reachable) return;
    this.cancelTimer();
    void this.runProbe();
  }

  /** Back to reachable, nothing scheduled; for tests and sign-out. */
  reset(): void {
    this.cancelTimer();
    this.state = REACHABLE;
    this.notify();
  }

  private apply(event: ReachabilityEvent): void {
    const next = nextReachability(this.state, event);
    if (next === this.state) return;
    const changed = next.reachable !== this.state.reachable;
    this.state = next;
    if (next.reachable) this.cancelTimer();
    else this.schedule();
    if (changed) this.notify();
  }

  private schedule(): void {
    if (this.state.reachable || !this.probe || this.timer !== null || this.probing) return;
    this.timer = this.timers.setTimeout(() => {
      this.timer = null;
      void this.runProbe();
    }, probeDelay(this.state.failedProbes));
  }

  private async runProbe(): Promise<void> {
    const probe = this.probe;
    if (!probe || this.probing) return;
    this.probing = true;
    let answered = false;
    try {
      answered = await probe();
    } catch {
      answered = false;
    } finally {
      this.probing = false;
    }
    this.apply(answered ? 'answer' : 'probe-unanswered');
  }

  private cancelTimer(): void {
    if (this.timer === null) return;
    this.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }
}

/** The one record of the service's reachability, fed by the API client. */
export const serviceReachability = new Reachability();
