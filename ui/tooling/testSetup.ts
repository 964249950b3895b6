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

// The app loads the Russian and Serbian tables when it switches to them; tests that switch
// languages directly find them already there.
await Promise.all([loadBuiltInTable('ru'), loadBuiltInTable('sr')]);
