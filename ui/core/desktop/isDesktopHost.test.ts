import { afterEach, describe, expect, it } from 'vitest';
import { isDesktopHost } from './isDesktopHost';

const scope = window as unknown as Record<string, unknown>;
const names = ['__ZENTIA_BRIDGE__', '__ZENTIA__', '__ZENTIA_DESKTOP__'];

afterEach(() => names.forEach((n) => delete scope[n]));

describe('isDesktopHost', () => {
  it.each([
    ['a plain browser', {}, false],
    ['the bridge object', { __ZENTIA_BRIDGE__: {} }, true],
    ['the public interface object', { __ZENTIA__: {} }, true],
    ['the flag set to true', { __ZENTIA_DESKTOP__: true }, true],
    ['the flag set to a truthy non-boolean', { __ZENTIA_DESKTOP__: 'true' }, false],
    ['the flag set to 1', { __ZENTIA_DESKTOP__: 1 }, false],
    ['a bridge name holding null', { __ZENTIA_BRIDGE__: null }, false],
  ])('%s', (_name, globals, expected) => {
    Object.assign(scope, globals);
    expect(isDesktopHost()).toBe(expected);
  });

  it('is not cached: it follows the page as it changes', () => {
    expect(isDesktopHost()).toBe(false);
    scope.__ZENTIA_BRIDGE__ = {};
    expect(isDesktopHost()).toBe(true);
    delete scope.__ZENTIA_BRIDGE__;
    expect(isDesktopHost()).toBe(false);
  });
});
