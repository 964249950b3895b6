import { afterEach, describe, expect, it, vi } from 'vitest';
import { nextReachability, probeDelay, Reachability, REACHABLE, type ReachabilityEvent, type ReachabilityState } from './reachability';

const down = (failedProbes: number): ReachabilityState => ({ reachable: false, failedProbes });

describe('reachability transitions', () => {
  it.each<[string, ReachabilityState, ReachabilityEvent, ReachabilityState]>([
    ['an answer while reachable keeps it', REACHABLE, 'answer', REACHABLE],
    ['a request without an answer makes it unreachable at once', REACHABLE, 'no-answer', down(0)],
    ['an answer of any kind brings it back', down(3), 'answer', REACHABLE],
    ['another failing request keeps the back-off', down(3), 'no-answer', down(3)],
    ['an unanswered probe backs off further', down(3), 'probe-unanswered', down(4)],
    ['a probe unanswered after the service came back changes nothing', REACHABLE, 'probe-unanswered', REACHABLE],
  ])('%s', (_case, state, event, expected) => {
    expect(nextReachability(state, event)).toEqual(expected);
  });

  it.each([
    [0, 1000],
    [1, 2000],
    [3, 8000],
    [4, 10_000],
    [50, 10_000],
  ])('after %i unanswered probes the next one waits %i ms', (failed, delay) => {
    expect(probeDelay(failed)).toBe(delay);
  });
});

/** A record driven by a fake clock and a probe whose answer the test sets. */
function harness() {
  vi.useFakeTimers();
  const record = new Reachability({ setTimeout: (run, ms) => setTimeout(run, ms), clearTimeout: (h) => clearTimeout(h as number) });
  let serviceUp = false;
  const probe = vi.fn(async () => serviceUp);
  record.setProbe(probe);
  const changes: boolean[] = [];
  record.subscribe(() => changes.push(record.isReachable()));
  return {
    record,
    probe,
    changes,
    setServiceUp: (up: boolean) => void (serviceUp = up),
    advance: (ms: number) => vi.advanceTimersByTimeAsync(ms),
  };
}

describe('probing while unreachable', () => {
  afterEach(() => void vi.useRealTimers());

  it('probes at 1, 2, 4, 8 and then every 10 s, and stops once the service answers', async () => {
    const h = harness();
    h.record.reportNoAnswer();
    expect(h.changes).toEqual([false]);
    await h.advance(999);
    expect(h.probe).toHaveBeenCalledTimes(0);
    await h.advance(1);
    expect(h.probe).toHaveBeenCalledTimes(1);
    await h.advance(2000 + 4000 + 8000);
    expect(h.probe).toHaveBeenCalledTimes(4);
    await h.advance(10_000);
    expect(h.probe).toHaveBeenCalledTimes(5);
    h.setServiceUp(true);
    await h.advance(10_000);
    expect(h.probe).toHaveBeenCalledTimes(6);
    expect(h.changes).toEqual([false, true]);
    await h.advance(60_000);
    expect(h.probe).toHaveBeenCalledTimes(6);
  });

  it('a real answer ends the probing; "probe now" asks at once', async () => {
    const h = harness();
    h.record.reportNoAnswer();
    h.record.reportAnswer();
    await h.advance(30_000);
    expect(h.probe).not.toHaveBeenCalled();
    expect(h.changes).toEqual([false, true]);

    h.record.reportNoAnswer();
    h.setServiceUp(true);
    h.record.probeNow();
    await h.advance(0);
    expect(h.probe).toHaveBeenCalledTimes(1);
    expect(h.record.isReachable()).toBe(true);
  });

  it('one probe at a time, however many requests fail meanwhile', async () => {
    const h = harness();
    let finish: (up: boolean) => void = () => {};
    h.probe.mockImplementation(() => new Promise<boolean>((resolve) => (finish = resolve)));
    h.record.reportNoAnswer();
    await h.advance(1000);
    h.record.reportNoAnswer();
    h.record.probeNow();
    await h.advance(5000);
    expect(h.probe).toHaveBeenCalledTimes(1);
    finish(false);
    await h.advance(0);
    expect(h.record.snapshot()).toEqual({ reachable: false, failedProbes: 1 });
    await h.advance(2000);
    expect(h.probe).toHaveBeenCalledTimes(2);
  });
});
