import { useCallback, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { FilterPills, SearchInput, SectionState, Spinner } from '../../../core/components';
import { loadClient } from '../../../core/desktop';
import { formatNumber } from '../../../core/format';
import { useDebouncedSearch } from '../../../core/hooks';
import { FullPage } from '../../../core/layout';
import { PagedList } from '../../../core/list';
import { logError } from '../../../core/logError';
import { toast } from '../../../core/toast';
import { useEventParticipants } from '../../events.queries';
import { participantPageSchema, type Participant, type ParticipantsEntered } from '../../events.records';
import { ParticipantCard } from '../components/ParticipantCard';
import { ParticipantIcon } from '../components/ParticipantIcon';
import { useParticipantsExport, type ExportState } from '../useParticipantsExport';

type EnteredChoice = 'all' | ParticipantsEntered;

function ExportButton({ state, onPress }: { state: ExportState; onPress: () => void }) {
  const { t } = useTranslation();
  const running = state.phase === 'running';
  const label = running && state.percent !== null ? t('participants.export.progress', { percent: state.percent }) : t('participants.export.button');
  return (
    <button
      type="button"
      onClick={onPress}
      disabled={running}
      aria-busy={running}
      className="inline-flex items-center gap-2 rounded-full bg-surface-secondary px-4 py-2 text-sm font-semibold text-ink hover:bg-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary disabled:opacity-60"
    >
      {running ? <Spinner size={16} /> : <ParticipantIcon name="download" size={16} />}
      {label}
    </button>
  );
}

/** The file's own name: the Host may have numbered it, "x (1).xlsx", beside an older one. */
const savedName = (path: string) => path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);

function SavedNote({ fileName, path, onClose }: { fileName: string; path: string | null; onClose: () => void }) {
  const { t } = useTranslation();
  const showInFolder = () => {
    if (!path) return;
    loadClient('downloads')
      .then((downloads) => downloads.showInFolder(path))
      .catch((error: unknown) => {
        logError('showing the exported file', error);
        toast.show({ type: 'error', text1: t('participants.export.showFailed') });
      });
  };
  return (
    <div role="status" className="mx-6 flex items-center gap-3 rounded-2xl bg-primary-tint px-4 py-3 text-sm text-ink">
      <ParticipantIcon name="check-circle" size={18} />
      <span className="min-w-0 flex-1 break-all">{path ? t('participants.export.saved', { name: savedName(path) }) : t('participants.export.savedBrowser', { name: fileName })}</span>
      {path && (
        <button type="button" onClick={showInFolder} className="inline-flex shrink-0 items-center gap-1.5 rounded-full bg-surface px-3 py-1.5 font-semibold text-primary hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
          <ParticipantIcon name="folder" size={16} />
          {t('participants.export.showInFolder')}
        </button>
      )}
      <button type="button" onClick={onClose} aria-label={t('participants.export.dismiss')} className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full hover:bg-surface focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
        <ParticipantIcon name="x" size={16} />
      </button>
    </div>
  );
}

/** The buyers of one event: search, the check-in filter with its counts, the endless list, and its export. */
export function ParticipantsScreen({ uuid, eventName: routeName }: { uuid: string; eventName?: string }) {
  const { t } = useTranslation();
  const [searchText, setSearchText] = useState('');
  const search = useDebouncedSearch(searchText);
  const [choice, setChoice] = useState<EnteredChoice>('all');
  const entered = choice === 'all' ? null : choice;
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(() => new Set());
  const query = useEventParticipants(uuid, search, entered);
  const firstMeta = query.data?.pages[0]?.meta;
  // The paged list keeps the common page fields; the first page's own ones (counts, event) were
  // checked when it arrived, and are read back here in their own shape.
  const first = useMemo(() => {
    const parsed = participantPageSchema.shape.meta.safeParse(firstMeta);
    return parsed.success ? parsed.data : undefined;
  }, [firstMeta]);
  const eventName = first?.event?.name?.trim() || routeName?.trim() || '';
  const counts = first?.counts;

  const onFailed = useCallback(() => toast.show({ type: 'error', text1: t('participants.export.errorTitle'), text2: t('participants.export.errorBody') }), [t]);
  const exporter = useParticipantsExport(onFailed);

  const toggle = useCallback((key: string) => {
    setExpanded((open) => {
      const next = new Set(open);
      if (!next.delete(key)) next.add(key);
      return next;
    });
  }, []);

  const empty =
    search === '' ? (
      <SectionState iconElement={<ParticipantIcon name="users" size={22} className="mb-1 text-ink-secondary" />} title={t('participants.empty.title')} description={t('participants.empty.description')} />
    ) : (
      <SectionState iconElement={<ParticipantIcon name="users" size={22} className="mb-1 text-ink-secondary" />} title={t('participants.empty.searchTitle')} description={t('participants.empty.searchDescription', { query: search })} />
    );

  const actions = (
    <ExportButton
      state={exporter.state}
      onPress={() => void exporter.start({ uuid, search, entered, eventName: first?.event?.name, routeName })}
    />
  );

  return (
    <FullPage title={t('participants.title')} fallback={`/events/${encodeURIComponent(uuid)}`} actions={actions}>
      <div className="flex h-full min-h-0 flex-col gap-3 pt-4">
        {eventName && <p className="line-clamp-2 px-6 text-sm text-ink-secondary">{eventName}</p>}
        <div className="px-6">
          <SearchInput value={searchText} onChangeText={setSearchText} placeholder={t('participants.searchPlaceholder')} />
        </div>
        <FilterPills<EnteredChoice>
          value={choice}
          onChange={setChoice}
          label={t('participants.filter.label')}
          options={[
            { id: 'all', label: t('participants.filter.all'), count: counts?.total ?? null },
            { id: 'yes', label: t('participants.filter.entered'), count: counts?.entered ?? null },
            { id: 'no', label: t('participants.filter.notEntered'), count: counts?.not_entered ?? null },
          ]}
        />
        {first && <p className="px-6 text-sm text-ink-secondary">{t('participants.summary', { count: first.total, formatted: formatNumber(first.total) })}</p>}
        {exporter.state.phase === 'saved' && <SavedNote fileName={exporter.state.fileName} path={exporter.state.path} onClose={exporter.dismiss} />}
        <div className="min-h-0 flex-1">
          {query.data === undefined && query.isError ? (
            <div className="px-6">
              <SectionState icon="alert-triangle" title={t('common.error')} description={t('participants.error.description')} actionLabel={t('common.retry')} onActionPress={() => void query.refetch()} />
            </div>
          ) : (
            <PagedList<Participant>
              query={query}
              rowKey={(p) => p.participant_key}
              renderRow={(p) => (
                <div className="pb-2.5">
                  <ParticipantCard participant={p} expanded={expanded.has(p.participant_key)} onToggle={toggle} />
                </div>
              )}
              empty={<div className="px-6">{empty}</div>}
              estimateRowHeight={96}
              skeletonRows={4}
              skeletonHeight={88}
              label={t('participants.title')}
              className="px-6 pb-10"
            />
          )}
        </div>
      </div>
    </FullPage>
  );
}
