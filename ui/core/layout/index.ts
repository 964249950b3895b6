export { BrandMark, type BrandMarkProps } from './BrandMark';
export { MainLayout } from './MainLayout';
export { avatarInitials, isFullWidthPath, isNavItemActive, NAV_ITEMS } from './navItems';
export { FullScreenSpinner } from './Spinner';
export { DESKTOP_BREAKPOINT, SPLIT_BREAKPOINT, useResponsiveLayout, type ResponsiveLayout } from './useResponsiveLayout';
export { ScreenPlaceholder } from './ScreenPlaceholder';
export { useDarkScrollbars } from './useDarkScrollbars';
