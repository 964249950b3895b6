/**
 * Calls `onActive` each time the application comes back to the foreground (its window is
 * shown again after being hidden or minimised). Returns the function that ends the subscription.
 */
export function onAppActive(onActive: () => void): () => void {
  if (typeof document === 'undefined') return () => {};
  let hidden = document.visibilityState === 'hidden';
  const listener = () => {
    const nowHidden = document.visibilityState === 'hidden';
    if (hidden && !nowHidden) onActive();
    hidden = nowHidden;
  };
  document.addEventListener('visibilitychange', listener);
  return () => document.removeEventListener('visibilitychange', listener);
}
