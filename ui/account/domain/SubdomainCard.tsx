import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../core/api';
import { Button, SkeletonRow } from '../../core/components';
import { openInSystemBrowser } from '../../core/desktop';
import { toast } from '../../core/toast';
import { AccountIcon } from '../me';
import { useUpdateZentiaSubdomain, useZentiaSubdomain } from './domain.api';
import { canSaveSubdomain, cleanSubdomain } from './domainRules';

export async function openSite(url: string, errorTitle: string): Promise<void> {
  try {
    await openInSystemBrowser(url);
  } catch {
    toast.show({ type: 'error', text1: errorTitle });
  }
}

/** The organizer's address under the service's domain, which the cabinet may set once. */
export function SubdomainCard() {
  const { t } = useTranslation();
  const record = useZentiaSubdomain();
  const update = useUpdateZentiaSubdomain();
  const [field, setField] = useState('');
  const [filled, setFilled] = useState(false);
  const data = record.data;
  if (!filled && data) {
    setField(data.subdomain ?? '');
    setFilled(true);
  }

  const save = () => {
    if (update.isPending || !data || !canSaveSubdomain(field, data.subdomain)) return;
    update.mutate(field.trim(), {
      onSuccess: (saved) => {
        setField(saved.subdomain ?? '');
        toast.show({ type: 'success', text1: t('zentiaSubdomain.saved') });
      },
      onError: (error) =>
        toast.show({ type: 'error', text1: t('zentiaSubdomain.errorSave'), text2: errorText(error, t('zentiaSubdomain.errorSave')) }),
    });
  };

  return (
    <section className="flex flex-col gap-3 rounded-2xl border border-line p-5">
      <h2 className="text-lg font-semibold text-ink">{t('zentiaSubdomain.title')}</h2>
      <p className="text-sm text-ink-secondary">{t('zentiaSubdomain.introPlain', { host: data?.public_host ?? '…' })}</p>
      {!data && record.isError ? (
        <p className="text-sm text-danger">{t('zentiaSubdomain.loadError')}</p>
      ) : !data ? (
        <div>
          <SkeletonRow height={24} />
          <SkeletonRow height={56} />
        </div>
      ) : (
        <>
          {data.full_url && (
            <div className="flex items-center gap-3 rounded-xl bg-surface-secondary p-3">
              <div className="min-w-0 flex-1">
                <p className="text-xs text-ink-secondary">{t('zentiaSubdomain.currentUrl')}</p>
                <p className="truncate text-base font-medium text-ink" data-testid="subdomain-url">
                  {data.full_url}
                </p>
              </div>
              <button
                type="button"
                onClick={() => void openSite(data.full_url!, t('common.error'))}
                className="flex shrink-0 items-center gap-1.5 rounded-xl border border-line px-3 py-1.5 text-sm font-semibold text-ink hover:bg-surface"
              >
                <AccountIcon name="external-link" size={16} />
                {t('zentiaSubdomain.openSite')}
              </button>
            </div>
          )}
          {data.can_change ? (
            <form
              className="flex flex-col gap-3"
              onSubmit={(e) => {
                e.preventDefault();
                save();
              }}
            >
              <p className="rounded-xl bg-[#FAEEDA] p-3 text-sm text-[#854F0B]">{t('zentiaSubdomain.changeOnceWarning')}</p>
              <label className="text-sm text-ink-secondary" htmlFor="zentia-subdomain">
                {t('zentiaSubdomain.label')}
              </label>
              <div className="flex h-14 items-center rounded-2xl bg-surface-secondary px-4 text-base focus-within:outline focus-within:outline-2 focus-within:outline-primary">
                <span className="text-ink-secondary">https://</span>
                <input
                  id="zentia-subdomain"
                  value={field}
                  onChange={(e) => setField(cleanSubdomain(e.target.value))}
                  placeholder={t('zentiaSubdomain.placeholder')}
                  autoCapitalize="none"
                  autoCorrect="off"
                  spellCheck={false}
                  maxLength={63}
                  className="min-w-0 flex-1 bg-transparent px-1 text-ink outline-none placeholder:text-ink-tertiary"
                />
                <span className="text-ink-secondary">.{data.public_host}</span>
              </div>
              <Button type="submit" label={t('zentiaSubdomain.save')} disabled={!canSaveSubdomain(field, data.subdomain)} loading={update.isPending} />
            </form>
          ) : (
            <p className="text-sm text-ink-secondary">{t('zentiaSubdomain.lockedHint')}</p>
          )}
        </>
      )}
    </section>
  );
}
