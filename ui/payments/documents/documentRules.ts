import type { LegalDocumentSummary, LegalDocumentType } from '../payments.records';

export const DOCUMENT_LABEL_KEYS: Record<LegalDocumentType, string> = {
  offer: 'paymentProfiles.documents.offer',
  refund: 'paymentProfiles.documents.refund',
  privacy: 'paymentProfiles.documents.privacy',
};

export const DOCUMENT_HELP_KEYS: Record<LegalDocumentType, string> = {
  offer: 'paymentProfiles.documents.help.offer',
  refund: 'paymentProfiles.documents.help.refund',
  privacy: 'paymentProfiles.documents.help.privacy',
};

/** A document is complete when the service lists it with content. */
export function isDocumentComplete(summary: LegalDocumentSummary | undefined): boolean {
  return Boolean(summary?.has_content);
}

/** The listed documents by type; types the screens do not know are left out. */
export function indexDocuments(list: readonly LegalDocumentSummary[] | undefined): Partial<Record<LegalDocumentType, LegalDocumentSummary>> {
  const byType: Partial<Record<LegalDocumentType, LegalDocumentSummary>> = {};
  for (const summary of list ?? []) if (summary.page_type in DOCUMENT_LABEL_KEYS) byType[summary.page_type as LegalDocumentType] = summary;
  return byType;
}
