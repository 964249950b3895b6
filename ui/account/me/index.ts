export { AccountIcon, type AccountIconName } from './accountIcons';
export {
  DEFAULT_GRACE_DAYS,
  mobileApi,
  useAccountDeletionGraceDays,
  useCancelAccountDeletion,
  useIdentity,
  useMe,
  useRequestAccountDeletion,
} from './me.queries';
export { useTouchedErrors, type FieldMessages } from './useTouchedErrors';
export { HeaderSaveButton } from './HeaderSaveButton';
