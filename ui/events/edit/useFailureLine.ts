import { useTranslation } from 'react-i18next';
import { refusalText } from '../../core/api';
import { eventGoneReason } from './editErrors';

/** A failed change's second toast line: why the event can no longer change, else the service's words. */
export function useFailureLine(): (error: unknown) => string | undefined {
  const { t } = useTranslation();
  return (error: unknown) => {
    const gone = eventGoneReason(error);
    return gone ? t(`eventEdit.gone.${gone}`) : refusalText(error, '') || undefined;
  };
}
