import { useTranslation } from 'react-i18next';
import { errorText } from '../core/api';
import { toast } from '../core/toast';

/** The error toast of a failed call: the service's words when it gave any, else "Error". */
export function useFailureToast(): (error: unknown, fallbackKey?: string) => void {
  const { t } = useTranslation();
  return (error, fallbackKey = 'common.error') => toast.show({ type: 'error', text1: errorText(error, t(fallbackKey)) });
}

/** A route parameter read as a positive id; 0 for anything else, which loads nothing. */
export function routeId(value: string | undefined): number {
  const id = Number(value);
  return Number.isFinite(id) && id > 0 && Number.isInteger(id) ? id : 0;
}
