import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { logError } from '../logError';
import { toast } from '../toast';
import { isDesktopHost } from './isDesktopHost';
import { loadClient } from './loader';

/**
 * Inside the desktop Host: says "Couldn't open the link" when a link the Host took from the page
 * (a click on an outside link) could not be opened. Calls the screens make themselves reject
 * instead, and those screens say it.
 */
export function OpenerFailureToasts() {
  const { t } = useTranslation();
  useEffect(() => {
    if (!isDesktopHost()) return;
    let stop: (() => void) | undefined;
    let unmounted = false;
    loadClient('opener')
      .then((opener) => opener.onOpenFailed(() => toast.show({ type: 'error', text1: t('common.openLinkFailed') })))
      .then((unlisten) => {
        if (unmounted) unlisten();
        else stop = unlisten;
      })
      .catch((error: unknown) => logError('listening for links the Host could not open', error));
    return () => {
      unmounted = true;
      stop?.();
    };
  }, [t]);
  return null;
}

export default OpenerFailureToasts;
