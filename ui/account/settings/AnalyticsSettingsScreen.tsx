import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText, fieldErrorsOf } from '../../core/api';
import { Input, SectionState, SkeletonRow } from '../../core/components';
import { FullPage } from '../../core/layout';
import { toast } from '../../core/toast';
import { HeaderSaveButton, useTouchedErrors } from '../me';
import {
  analyticsFormChanged,
  analyticsFormFrom,
  analyticsSaveBody,
  trackerProblem,
  TRACKERS,
  useAnalyticsSettings,
  useUpdateAnalyticsSettings,
  type AnalyticsForm,
  type TrackerField,
} from './analyticsSettings';

/** The identifiers of the counters and pixels the service puts on the organizer's public pages. */
export function AnalyticsSettingsScreen() {
  const { t } = useTranslation();
  const settings = useAnalyticsSettings();
  const update = useUpdateAnalyticsSettings();
  const [saved, setSaved] = useState<AnalyticsForm | null>(null);
  const [form, setForm] = useState<AnalyticsForm>(() => analyticsFormFrom(undefined));
  const [serverErrors, setServerErrors] = useState<Partial<Record<TrackerField, string>>>({});

  // Filled once from the first answer; later refetches leave the organizer's edits alone.
  if (!saved && settings.data) {
    const loaded = analyticsFormFrom(settings.data);
    setSaved(loaded);
    setForm(loaded);
  }

  const problems = useMemo(() => {
    const out: Partial<Record<TrackerField, string>> = {};
    for (const { field, service } of TRACKERS) {
      const problem = trackerProblem(field, form[field]);
      if (problem?.kind === 'pattern') out[field] = t(`analyticsSettings.${service}.help`);
      if (problem?.kind === 'tooLong') out[field] = t('analyticsSettings.tooLong', { max: problem.max });
    }
    return out;
  }, [form, t]);
  const errors = useTouchedErrors(problems);
  const changed = saved !== null && analyticsFormChanged(form, saved);

  const save = () => {
    if (update.isPending || !changed) return;
    errors.touchAll();
    if (!errors.valid) return;
    update.mutate(analyticsSaveBody(form), {
      onSuccess: (answer) => {
        const next = analyticsFormFrom(answer);
        setSaved(next);
        setForm(next);
        setServerErrors({});
        errors.reset();
        toast.show({ type: 'success', text1: t('analyticsSettings.saved') });
      },
      onError: (error) => {
        const fields = fieldErrorsOf(error) ?? {};
        const fromServer: Partial<Record<TrackerField, string>> = {};
        for (const { field } of TRACKERS) if (fields[field]?.[0]) fromServer[field] = fields[field][0];
        setServerErrors(fromServer);
        toast.show({ type: 'error', text1: t('analyticsSettings.errorSave'), text2: errorText(error, t('analyticsSettings.errorSave')) });
      },
    });
  };

  const failed = settings.isError && !settings.data;
  const firstLoad = settings.isPending && !settings.data;

  return (
    <FullPage
      title={t('analyticsSettings.title')}
      fallback="/settings"
      actions={<HeaderSaveButton label={t('common.save')} onPress={save} disabled={!changed} saving={update.isPending} />}
    >
      <div className="mx-auto flex w-full max-w-[640px] flex-col gap-4 px-6 py-6">
        <p className="text-sm text-ink-secondary">{t('analyticsSettings.description')}</p>
        {failed ? (
          <SectionState
            icon="alert-triangle"
            title={t('common.error')}
            description={t('analyticsSettings.loadError')}
            actionLabel={t('common.retry')}
            onActionPress={() => void settings.refetch()}
          />
        ) : firstLoad ? (
          <div>
            {TRACKERS.map((tracker) => (
              <SkeletonRow key={tracker.field} height={72} />
            ))}
          </div>
        ) : (
          <form
            className="flex flex-col gap-5"
            noValidate
            onSubmit={(e) => {
              e.preventDefault();
              save();
            }}
          >
            <h2 className="text-xs font-semibold uppercase tracking-wide text-ink-secondary">{t('analyticsSettings.cardTitle')}</h2>
            {TRACKERS.map(({ field, service, placeholder }) => {
              const error = errors.shown[field] ?? serverErrors[field];
              return (
                <div key={field} className="flex flex-col gap-1">
                  <Input
                    label={t(`analyticsSettings.${service}.label`)}
                    placeholder={placeholder}
                    className="font-mono text-[15px]"
                    autoCapitalize="none"
                    autoCorrect="off"
                    spellCheck={false}
                    value={form[field]}
                    onChange={(e) => {
                      const value = e.target.value;
                      setForm((f) => ({ ...f, [field]: value }));
                      setServerErrors((s) => ({ ...s, [field]: undefined }));
                    }}
                    onBlur={() => errors.touch(field)}
                    error={error}
                  />
                  {!error && (
                    <p className="text-xs text-ink-secondary">
                      {t(`analyticsSettings.${service}.help`)} {t(`analyticsSettings.${service}.example`)}
                    </p>
                  )}
                </div>
              );
            })}
            <button type="submit" hidden />
          </form>
        )}
      </div>
    </FullPage>
  );
}
