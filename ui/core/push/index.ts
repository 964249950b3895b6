export { notificationTarget, type NotificationTarget } from './deepLinkTarget';
export { PushNotificationsProvider, type NotificationTapSource } from './PushNotificationsProvider';
