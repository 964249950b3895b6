import { useBlocker } from '@tanstack/react-router';
import { useCallback, useRef, type ReactElement } from 'react';
import { useTranslation } from 'react-i18next';
import { ConfirmDialog } from '../../core/components';

/**
 * Asks before unsaved changes are left behind: inside the app (links, the back arrow, the
 * browser's back) with a dialog, and on closing or reloading the window with the browser's own
 * question. `allowNextLeave` lets a leave the screen itself starts after saving pass unasked.
 */
export function useLeaveGuard(dirty: boolean): { dialog: ReactElement; allowNextLeave: () => void } {
  const { t } = useTranslation();
  const allowed = useRef(false);
  // The dialog reports its closing before the pressed button's action: a close not followed
  // by "discard" in the same turn means stay.
  const closing = useRef(false);
  const blocker = useBlocker({
    shouldBlockFn: () => dirty && !allowed.current,
    enableBeforeUnload: () => dirty && !allowed.current,
    withResolver: true,
  });
  const allowNextLeave = useCallback(() => {
    allowed.current = true;
  }, []);
  const open = blocker.status === 'blocked';
  const dialog = (
    <ConfirmDialog
      request={
        open
          ? {
              title: t('eventEdit.leave.title'),
              message: t('eventEdit.leave.body'),
              buttons: [
                { text: t('eventEdit.leave.stay'), style: 'cancel', onPress: () => blocker.reset?.() },
                {
                  text: t('eventEdit.leave.discard'),
                  style: 'destructive',
                  onPress: () => {
                    closing.current = false;
                    allowed.current = true;
                    blocker.proceed?.();
                  },
                },
              ],
            }
          : null
      }
      onClose={() => {
        closing.current = true;
        queueMicrotask(() => {
          if (closing.current && blocker.status === 'blocked') blocker.reset?.();
          closing.current = false;
        });
      }}
    />
  );
  return { dialog, allowNextLeave };
}
