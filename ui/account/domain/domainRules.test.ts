import { describe, expect, it } from 'vitest';
import { canSaveSubdomain, cleanSubdomain, dnsRecordText, domainStatus, showsDnsBox, showsRowVerify } from './domainRules';

describe('cleanSubdomain', () => {
  it.each<[string, string, string]>([
    ['capitals, underscore and punctuation', 'My_Brand!', 'mybrand'],
    ['hyphens and digits stay', 'fest-2026', 'fest-2026'],
    ['blanks go', ' my brand ', 'mybrand'],
    ['letters outside a to z go', 'čačak-fest', 'aak-fest'],
    ['dots go', 'shop.example', 'shopexample'],
    ['nothing left', '!!!', ''],
  ])('%s', (_case, typed, expected) => {
    expect(cleanSubdomain(typed)).toBe(expected);
  });
});

describe('canSaveSubdomain', () => {
  it.each<[string, string, string | null | undefined, boolean]>([
    ['two characters', 'ab', null, false],
    ['three characters', 'abc', null, true],
    ['equal to the stored one', 'zentia-demo', 'zentia-demo', false],
    ['a new one', 'my-brand', 'zentia-demo', true],
    ['empty with nothing stored', '', undefined, false],
    ['64 characters', 'a'.repeat(64), null, false],
    ['63 characters', 'a'.repeat(63), null, true],
  ])('%s', (_case, field, stored, expected) => {
    expect(canSaveSubdomain(field, stored)).toBe(expected);
  });
});

describe('custom domain card', () => {
  const dns = { type: 'TXT', name: '_zentia-challenge.a.example', value: 'zentia-verify=x' };
  it.each<[string, string, boolean, boolean, boolean]>([
    // status, has dns, DNS box, row verify
    ['pending with a record', 'pending_dns', true, true, false],
    ['pending without a record', 'pending_dns', false, false, true],
    ['issuing the certificate without a record', 'pending_ssl', false, false, true],
    ['failed with a record', 'failed', true, true, false],
    ['active', 'active', true, false, false],
    ['disabled with a record', 'disabled', true, true, false],
    ['disabled without a record', 'disabled', false, false, false],
  ])('%s', (_case, status, hasDns, box, rowVerify) => {
    const domain = { domain: 'a.example', status, dns: hasDns ? dns : null };
    expect([showsDnsBox(domain), showsRowVerify(domain)]).toEqual([box, rowVerify]);
  });

  it('labels an unknown status as unknown, in the warning tone', () => {
    expect(domainStatus('migrating')).toEqual({ labelKey: 'domainPage.statusUnknown', tone: 'warning' });
    expect(domainStatus('active').tone).toBe('success');
  });

  it('copies the record as one line with nothing around it', () => {
    expect(dnsRecordText(dns)).toBe('TXT _zentia-challenge.a.example → zentia-verify=x');
  });
});
