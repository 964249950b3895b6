import { useNavigate } from '@tanstack/react-router';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Input } from '../../../core/components';
import { errorText } from '../../../core/api';
import { FullPage } from '../../../core/layout';
import { toast } from '../../../core/toast';
import { useCreateSupportTicket } from '../support.queries';
import { MAX_TICKET_MESSAGE, MAX_TICKET_SUBJECT, validateTicket } from '../supportThread';

type Field = 'subject' | 'body';

export function NewTicketScreen() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const create = useCreateSupportTicket();
  const [subject, setSubject] = useState('');
  const [body, setBody] = useState('');
  const [touched, setTouched] = useState<Partial<Record<Field, boolean>>>({});
  const problems = validateTicket(subject, body);
  const errorOf = (field: Field) => {
    const key = problems[field];
    if (!touched[field] || !key) return null;
    return t(`support.errors.${key}`, { max: field === 'subject' ? MAX_TICKET_SUBJECT : MAX_TICKET_MESSAGE });
  };
  const bodyError = errorOf('body');

  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    setTouched({ subject: true, body: true });
    if (problems.subject || problems.body || create.isPending) return;
    create.mutate(
      { subject: subject.trim(), body: body.trim() },
      {
        onSuccess: ({ uuid }) => {
          toast.show({ type: 'success', text1: t('support.toast.createdTitle'), text2: t('support.toast.createdBody') });
          void navigate({ to: '/support/$uuid', params: { uuid }, replace: true });
        },
        onError: (error) => toast.show({ type: 'error', text1: t('support.toast.createFailedTitle'), text2: errorText(error, t('support.toast.createFailedBody')) }),
      },
    );
  };

  return (
    <FullPage title={t('support.new.title')} fallback="/support">
      <form onSubmit={submit} noValidate className="flex h-full min-h-0 flex-col">
        <div className="min-h-0 flex-1 overflow-y-auto">
          <div className="mx-auto flex w-full max-w-xl flex-col gap-4 p-6">
            <p className="text-sm text-ink-secondary">{t('support.new.subtitle')}</p>
            <Input
              label={t('support.new.subjectLabel')}
              placeholder={t('support.new.subjectPlaceholder')}
              maxLength={MAX_TICKET_SUBJECT}
              autoCapitalize="sentences"
              value={subject}
              onChange={(e) => setSubject(e.target.value)}
              onBlur={() => setTouched((v) => ({ ...v, subject: true }))}
              error={errorOf('subject')}
            />
            <label className="flex flex-col gap-1">
              <span className="text-sm font-semibold text-ink">{t('support.new.bodyLabel')}</span>
              <textarea
                value={body}
                maxLength={MAX_TICKET_MESSAGE}
                onChange={(e) => setBody(e.target.value)}
                onBlur={() => setTouched((v) => ({ ...v, body: true }))}
                placeholder={t('support.new.bodyPlaceholder')}
                aria-invalid={bodyError ? true : undefined}
                className={`min-h-[140px] rounded-2xl border px-4 py-3 text-sm text-ink focus:outline-none ${
                  bodyError ? 'border-danger bg-danger-tint' : 'border-transparent bg-surface-secondary focus:border-primary'
                }`}
              />
              <span className={`text-xs ${bodyError ? 'text-danger' : 'text-ink-secondary'}`}>{bodyError ?? t('support.new.bodyHint')}</span>
            </label>
          </div>
        </div>
        <div className="border-t border-line bg-surface px-6 py-3">
          <div className="mx-auto max-w-xl">
            <Button type="submit" label={t('support.new.submit')} loading={create.isPending} />
          </div>
        </div>
      </form>
    </FullPage>
  );
}
