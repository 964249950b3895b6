import '@testing-library/jest-dom/vitest';
import { serviceReachability } from '../core/api/reachability';
import { loadBuiltInTable } from '../core/i18n';
import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';

afterEach(() => {
  cleanup();
  window.localStorage.clear();
  // A test whose requests got no answer must not leave the next one offline, or probing.
  serviceReachability.reset();
});

// jsdom has no scrolling; the router restores scroll positions on navigation.
window.scrollTo = () => {};

// The app loads the whole English table before its first render and the Russian and Serbian
// ones when it switches to them; tests find them all there.
await Promise.all([loadBuiltInTable('en'), loadBuiltInTable('ru'), loadBuiltInTable('sr')]);
