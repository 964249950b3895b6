export { BrandMark, type BrandMarkProps } from './BrandMark';
export { FullPage, useBackOr, type FullPageProps } from './FullPage';
export { MainLayout } from './MainLayout';
export { avatarInitials, isFullWidthPath, isNavItemActive, NAV_ITEMS } from './navItems';
export { NotFoundScreen } from './NotFoundScreen';
export { FullScreenSpinner } from './Spinner';
export { DESKTOP_BREAKPOINT, SPLIT_BREAKPOINT, useResponsiveLayout, type ResponsiveLayout } from './useResponsiveLayout';
export { ScreenPlaceholder } from './ScreenPlaceholder';
export { useDarkScrollbars } from './useDarkScrollbars';
