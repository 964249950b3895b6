/**
 * The guest's sign-in screen rendered at build time, in each built-in language, so the Host can
 * serve a page whose first paint does not wait for the start-up script. Built by Vite for Node
 * (scripts/build-ui) and run once after the page's own build; never part of the page.
 */
import { createMemoryHistory, createRootRoute, createRouter, RouterProvider } from '@tanstack/react-router';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { StrictMode } from 'react';
import { renderToString } from 'react-dom/server';
import { SIGN_IN_PATH } from '../../core/auth/gate';
import { AuthFrame } from '../../core/auth/screens/AuthFrame';
import { LoginScreen } from '../../core/auth/screens/LoginScreen';
import { BUNDLED_LOCALES, type BundledLocale } from '../../core/i18n/available';
import { FALLBACK_LANGUAGE, i18n, loadBuiltInTable } from '../../core/i18n/instance';
import { AppFrame } from '../../core/layout/AppFrame';

export { signInDocument, signInDocumentName, signInStylesName } from './signInDocument';

export const PRERENDERED_LANGUAGES: readonly BundledLocale[] = BUNDLED_LOCALES;

/**
 * The sign-in screen in the frames the live page draws around it for a guest. The gate and the
 * session are left out: the Host serves this only when it knows no session is stored, and the
 * page's own gate decides again once its script runs.
 */
function SignInPage() {
  return (
    <AppFrame>
      <AuthFrame>
        <LoginScreen />
      </AuthFrame>
    </AppFrame>
  );
}

/** The markup of the page's root at the sign-in screen, in `language`. */
export async function renderSignIn(language: BundledLocale): Promise<string> {
  await Promise.all([loadBuiltInTable(FALLBACK_LANGUAGE), loadBuiltInTable(language)]);
  await i18n.changeLanguage(language);
  const router = createRouter({
    routeTree: createRootRoute({ component: SignInPage }),
    history: createMemoryHistory({ initialEntries: [SIGN_IN_PATH] }),
  });
  await router.load();
  return renderToString(
    <StrictMode>
      <QueryClientProvider client={new QueryClient()}>
        <RouterProvider router={router} />
      </QueryClientProvider>
    </StrictMode>,
  );
}
