import type { StatusTone } from '../../core/components';
import type { CustomDomain } from './domain.api';

/** What the subdomain field keeps of a typed text: lower-case a to z, digits and hyphens. */
export function cleanSubdomain(typed: string): string {
  return typed.toLowerCase().replace(/[^a-z0-9-]/g, '');
}

/** Whether Save may send the field: a valid label that differs from the stored one. */
export function canSaveSubdomain(field: string, stored: string | null | undefined): boolean {
  const value = field.trim();
  return value.length >= 3 && value.length <= 63 && /^[a-z0-9-]+$/.test(value) && value !== (stored ?? '');
}

const STATUSES: Record<string, { labelKey: string; tone: StatusTone }> = {
  pending_dns: { labelKey: 'domainPage.statusPendingDns', tone: 'warning' },
  pending_ssl: { labelKey: 'domainPage.statusPendingSsl', tone: 'warning' },
  active: { labelKey: 'domainPage.statusActive', tone: 'success' },
  failed: { labelKey: 'domainPage.statusFailed', tone: 'danger' },
  disabled: { labelKey: 'domainPage.statusDisabled', tone: 'neutral' },
};

export function domainStatus(status: string): { labelKey: string; tone: StatusTone } {
  return STATUSES[status] ?? { labelKey: 'domainPage.statusUnknown', tone: 'warning' };
}

/** The DNS box shows while the record has one and the domain is not active yet. */
export function showsDnsBox(domain: CustomDomain): boolean {
  return Boolean(domain.dns) && domain.status !== 'active';
}

/** The action row's own verify button, for a pending or failed domain without a DNS box. */
export function showsRowVerify(domain: CustomDomain): boolean {
  return ['pending_dns', 'pending_ssl', 'failed'].includes(domain.status) && !domain.dns;
}

/** The one line "Copy record" puts on the clipboard. */
export function dnsRecordText(dns: { type: string; name: string; value: string }): string {
  return `${dns.type} ${dns.name} → ${dns.value}`;
}
