/**
 * Names of the paint marks the start-up bench reads: elements carrying `elementtiming` get a
 * PerformanceElementTiming entry when their text is first painted, so the moment a screen is
 * really on the glass can be read afterwards from the page's performance timeline.
 */
export const PAINT_MARKS = {
  /** The sign-in screen's heading. */
  signIn: 'sign-in',
  /** The home tab's figure cards, once the service has answered both figure reads. */
  homeFigures: 'home-figures',
  /** The first upcoming event on the home tab. */
  homeEvent: 'home-event',
} as const;

export type PaintMark = (typeof PAINT_MARKS)[keyof typeof PAINT_MARKS];
