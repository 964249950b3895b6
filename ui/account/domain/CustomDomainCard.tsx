import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../core/api';
import { Button, Input, SkeletonRow, StatusBadge, useConfirmDialog } from '../../core/components';
import { toast } from '../../core/toast';
import {
  useChangeCustomDomain,
  useConnectCustomDomain,
  useCustomDomain,
  useDisableCustomDomain,
  useVerifyCustomDomain,
  type CustomDomain,
} from './domain.api';
import { dnsRecordText, domainStatus, showsDnsBox, showsRowVerify } from './domainRules';
import { openSite } from './SubdomainCard';

const MAX_DOMAIN = 253;

function useVerify() {
  const { t } = useTranslation();
  const verify = useVerifyCustomDomain();
  const run = () => {
    if (verify.isPending) return;
    verify.mutate(undefined, {
      onSuccess: (answer) => {
        if (answer.dns_still_propagating) toast.show({ type: 'info', text1: t('domainPage.dnsNotYet') });
      },
      onError: (error) =>
        toast.show({ type: 'error', text1: t('domainPage.errorVerify'), text2: errorText(error, t('domainPage.errorVerify')) }),
    });
  };
  return { run, pending: verify.isPending };
}

function DnsBox({ dns, verify }: { dns: NonNullable<CustomDomain['dns']>; verify: ReturnType<typeof useVerify> }) {
  const { t } = useTranslation();
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(dnsRecordText(dns));
      toast.show({ type: 'success', text1: t('domainPage.copied') });
    } catch {
      toast.show({ type: 'error', text1: t('common.error') });
    }
  };
  const value = (labelKey: string, text: string, wrap = false) => (
    <div>
      <p className="text-xs text-ink-secondary">{t(labelKey)}</p>
      <p className={`select-text font-mono text-sm text-ink ${wrap ? 'break-all' : 'truncate'}`}>{text}</p>
    </div>
  );
  return (
    <div className="flex flex-col gap-3 rounded-xl bg-surface-secondary p-4" data-testid="dns-box">
      <p className="text-base font-semibold text-ink">{t('domainPage.dnsTitle')}</p>
      <p className="text-sm text-ink-secondary">{t('domainPage.dnsBody')}</p>
      {value('domainPage.dnsType', dns.type)}
      {value('domainPage.dnsName', dns.name)}
      {value('domainPage.dnsValue', dns.value, true)}
      <p className="text-xs text-ink-secondary">{t('domainPage.dnsApexHint')}</p>
      <div className="flex flex-wrap gap-2">
        <Button variant="outline" className="!h-11 !w-auto" label={t('domainPage.copyRecord')} onPress={() => void copy()} />
        <Button className="!h-11 !w-auto" label={t('domainPage.verify')} onPress={verify.run} loading={verify.pending} />
      </div>
    </div>
  );
}

function DomainField({ value, onChange, label }: { value: string; onChange: (v: string) => void; label?: string }) {
  const { t } = useTranslation();
  return (
    <Input
      label={label}
      value={value}
      onChange={(e) => onChange(e.target.value)}
      placeholder={t('domainPage.placeholder')}
      inputMode="url"
      autoCapitalize="none"
      autoCorrect="off"
      spellCheck={false}
      maxLength={MAX_DOMAIN}
    />
  );
}

function ConnectedDomain({ domain, publicHost }: { domain: CustomDomain; publicHost: string }) {
  const { t } = useTranslation();
  const verify = useVerify();
  const change = useChangeCustomDomain();
  const disable = useDisableCustomDomain();
  const { confirm, dialog } = useConfirmDialog();
  const [changing, setChanging] = useState(false);
  const [field, setField] = useState('');
  const status = domainStatus(domain.status);

  const sendChange = () =>
    change.mutate(field.trim(), {
      onSuccess: () => setChanging(false),
      onError: (error) =>
        toast.show({ type: 'error', text1: t('domainPage.errorChange'), text2: errorText(error, t('domainPage.errorChange')) }),
    });
  const sendDisable = () =>
    disable.mutate(undefined, {
      onError: (error) =>
        toast.show({ type: 'error', text1: t('domainPage.errorDisable'), text2: errorText(error, t('domainPage.errorDisable')) }),
    });

  return (
    <div className="flex flex-col gap-4">
      <div>
        <p className="text-xs text-ink-secondary">{t('domainPage.yourDomain')}</p>
        <p className="truncate text-base font-medium text-ink" data-testid="custom-domain">
          {domain.domain}
        </p>
      </div>
      <div className="flex items-center gap-3">
        <p className="text-xs text-ink-secondary">{t('domainPage.statusLabel')}</p>
        <StatusBadge tone={status.tone} label={t(status.labelKey)} />
      </div>
      {domain.verification_error && <p className="text-sm text-danger">{domain.verification_error}</p>}
      {domain.status === 'active' && (
        <Button variant="outline" className="!h-11 !w-auto self-start" label={t('domainPage.openSite')} onPress={() => void openSite(`https://${domain.domain}/`, t('common.error'))} />
      )}
      {showsDnsBox(domain) && domain.dns && <DnsBox dns={domain.dns} verify={verify} />}
      {changing ? (
        <div className="flex flex-col gap-3 rounded-xl border border-line p-4">
          <p className="text-base font-semibold text-ink">{t('domainPage.changeConfirmTitle')}</p>
          <p className="text-sm text-ink-secondary">{t('domainPage.changeConfirmBody')}</p>
          <DomainField value={field} onChange={setField} />
          <div className="flex flex-wrap gap-2">
            <Button variant="outline" className="!h-11 !w-auto" label={t('common.cancel')} onPress={() => setChanging(false)} />
            <Button
              className="!h-11 !w-auto"
              label={t('domainPage.changeSubmit')}
              disabled={field.trim() === ''}
              loading={change.isPending}
              onPress={() =>
                confirm({
                  title: t('domainPage.changeConfirmTitle'),
                  message: t('domainPage.changeConfirmBody'),
                  buttons: [
                    { text: t('common.cancel'), style: 'cancel' },
                    { text: t('domainPage.changeSubmit'), style: 'default', onPress: sendChange },
                  ],
                })
              }
            />
          </div>
        </div>
      ) : (
        <div className="flex flex-wrap gap-2">
          {showsRowVerify(domain) && <Button className="!h-11 !w-auto" label={t('domainPage.verify')} onPress={verify.run} loading={verify.pending} />}
          <Button
            variant="outline"
            className="!h-11 !w-auto"
            icon="edit-2"
            iconColor="#1B1A17"
            label={t('domainPage.change')}
            onPress={() => {
              setField(domain.domain);
              setChanging(true);
            }}
          />
          {domain.status === 'active' && (
            <Button
              variant="danger-outline"
              className="!h-11 !w-auto"
              icon="trash"
              iconColor="#C4372B"
              label={t('domainPage.disable')}
              loading={disable.isPending}
              onPress={() =>
                confirm({
                  title: t('domainPage.disableConfirmTitle'),
                  message: t('domainPage.disableConfirmBody', { host: publicHost }),
                  buttons: [
                    { text: t('common.cancel'), style: 'cancel' },
                    { text: t('domainPage.disableConfirm'), style: 'destructive', onPress: sendDisable },
                  ],
                })
              }
            />
          )}
        </div>
      )}
      {dialog}
    </div>
  );
}

function ConnectForm({ cnameTarget }: { cnameTarget: string | null }) {
  const { t } = useTranslation();
  const connect = useConnectCustomDomain();
  const [field, setField] = useState('');
  const submit = () => {
    if (connect.isPending || field.trim() === '') return;
    connect.mutate(field.trim(), {
      onSuccess: () => setField(''),
      onError: (error) =>
        toast.show({ type: 'error', text1: t('domainPage.errorConnect'), text2: errorText(error, t('domainPage.errorConnect')) }),
    });
  };
  return (
    <form
      className="flex flex-col gap-3"
      onSubmit={(e) => {
        e.preventDefault();
        submit();
      }}
    >
      <p className="text-sm text-ink-secondary">{t('domainPage.intro')}</p>
      {cnameTarget && <p className="font-mono text-sm text-ink">CNAME → {cnameTarget}</p>}
      <DomainField label={t('domainPage.fieldLabel')} value={field} onChange={setField} />
      <Button type="submit" label={t('domainPage.connect')} disabled={field.trim() === ''} loading={connect.isPending} />
    </form>
  );
}

/** A domain of the organizer's own, from connecting through the DNS check to disconnecting. */
export function CustomDomainCard({ publicHost }: { publicHost: string }) {
  const { t } = useTranslation();
  const answer = useCustomDomain();
  const data = answer.data;
  return (
    <section className="flex flex-col gap-3 rounded-2xl border border-line p-5">
      <h2 className="text-lg font-semibold text-ink">{t(data?.domain ? 'domainPage.connectionTitle' : 'domainPage.title')}</h2>
      {!data && answer.isError ? (
        <p className="text-sm text-danger">{t('domainPage.loadError')}</p>
      ) : !data ? (
        <div>
          <SkeletonRow height={56} />
          <SkeletonRow height={120} />
        </div>
      ) : data.domain ? (
        <ConnectedDomain domain={data.domain} publicHost={publicHost} />
      ) : (
        <ConnectForm cnameTarget={data.cnameTarget} />
      )}
    </section>
  );
}
