import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../core/api';
import { Input, SectionState, Spinner, useConfirmDialog } from '../../core/components';
import { openInSystemBrowser } from '../../core/desktop';
import { env } from '../../core/env';
import { FullPage, useBackOr } from '../../core/layout';
import { toast } from '../../core/toast';
import { EventIcon } from '../components/EventIcon';
import { FormSection } from '../components/FormSection';
import { useFailureLine } from '../edit/useFailureLine';
import type { Event } from '../events.records';
import { useUpdateEvent } from '../events.mutations';
import { useEventDetail } from '../events.queries';
import type { Axis } from './coordinates';
import { CoordinateInput } from './CoordinateInput';
import { mapSearchUrl } from './mapLink';
import { PlaceSearch } from './PlaceSearch';
import { useUserLocation } from './useUserLocation';
import { VenueMap } from './VenueMap';
import { applyAddress, applyMapPoint, applySuggestion, applyText, draftFromVenue, draftProblem, venueBody, type DraftTextMember, type VenueDraft } from './venueDraft';

export interface VenueScreenProps {
  uuid: string;
}

/** The venue screen: finds the place, pins the point, takes the address by hand, and saves or clears. */
export function VenueScreen({ uuid }: VenueScreenProps) {
  const { t } = useTranslation();
  const detail = useEventDetail(uuid);
  const update = useUpdateEvent(uuid);
  const [draft, setDraft] = useState<VenueDraft | null>(null);
  const [coordinateProblems, setCoordinateProblems] = useState<Record<Axis, boolean>>({ lat: false, lng: false });
  const back = useBackOr(`/events/${encodeURIComponent(uuid)}/edit`);
  const goneOrRefusal = useFailureLine();
  // The service's own words for a refused save (a 422 carries them outside the envelope path too).
  const failureLine = (error: unknown) => goneOrRefusal(error) ?? (errorText(error, '') || undefined);
  const { confirm, dialog } = useConfirmDialog();

  // The draft is made once from the first event that arrives; later refreshes leave it alone.
  if (draft === null && detail.data) setDraft(draftFromVenue(detail.data.venue));

  const save = () => {
    if (!draft || update.isPending) return;
    if (coordinateProblems.lat || coordinateProblems.lng) {
      toast.show({ type: 'error', text1: t('venue.error.coordinateFormat') });
      return;
    }
    const problem = draftProblem(draft);
    if (problem) {
      toast.show({ type: 'error', text1: t(problem === 'empty' ? 'venue.error.empty' : 'venue.error.halfPoint') });
      return;
    }
    update.mutate(
      { venue: venueBody(draft) },
      {
        onSuccess: () => {
          toast.show({ type: 'success', text1: t('venue.toast.saved') });
          back();
        },
        onError: (error) => toast.show({ type: 'error', text1: t('venue.toast.saveFailed'), text2: failureLine(error) }),
      },
    );
  };

  const clear = () =>
    confirm({
      title: t('venue.clearConfirmTitle'),
      message: t('venue.clearConfirmBody'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('venue.clearConfirmAction'),
          style: 'destructive',
          onPress: () =>
            update.mutate(
              { venue: null },
              {
                onSuccess: () => {
                  toast.show({ type: 'success', text1: t('venue.toast.cleared') });
                  back();
                },
                onError: (error) => toast.show({ type: 'error', text1: t('venue.toast.saveFailed'), text2: failureLine(error) }),
              },
            ),
        },
      ],
    });

  const saveButton = (
    <button
      type="button"
      onClick={save}
      disabled={update.isPending || !detail.data}
      className="flex h-10 items-center gap-2 rounded-full bg-primary px-5 text-sm font-semibold text-white disabled:opacity-50 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary"
    >
      {update.isPending && <Spinner size={16} tone="light" />}
      {t('common.save')}
    </button>
  );

  let body: React.ReactNode;
  if (!detail.data && detail.isError) {
    body = (
      <div className="mx-auto w-full max-w-[760px] px-6 pt-6">
        <SectionState icon="alert-triangle" title={t('common.error')} description={t('venue.toast.detailsFailed')} actionLabel={t('common.retry')} onActionPress={() => void detail.refetch()} />
      </div>
    );
  } else if (!detail.data || !draft) {
    body = (
      <div className="flex h-64 items-center justify-center">
        <Spinner size={28} label={t('common.loading')} />
      </div>
    );
  } else {
    body = <VenueForm event={detail.data} draft={draft} setDraft={setDraft} onCoordinateProblem={setCoordinateProblems} onClear={clear} busy={update.isPending} />;
  }

  return (
    <FullPage title={t('venue.title')} fallback={`/events/${encodeURIComponent(uuid)}/edit`} actions={saveButton}>
      {body}
      {dialog}
    </FullPage>
  );
}

interface VenueFormProps {
  event: Event;
  draft: VenueDraft;
  setDraft: React.Dispatch<React.SetStateAction<VenueDraft | null>>;
  onCoordinateProblem: React.Dispatch<React.SetStateAction<Record<Axis, boolean>>>;
  onClear: () => void;
  busy: boolean;
}

function VenueForm({ draft, setDraft, onCoordinateProblem, onClear, busy }: VenueFormProps) {
  const { t } = useTranslation();
  const location = useUserLocation();
  const change = useCallback((next: (d: VenueDraft) => VenueDraft) => setDraft((d) => (d ? next(d) : d)), [setDraft]);
  const typed = (axis: Axis) => (value: number | null, refused: boolean) => {
    onCoordinateProblem((p) => (p[axis] === refused ? p : { ...p, [axis]: refused }));
    change((d) => ({ ...d, [axis]: value }));
  };
  // A point from the map or a picked place replaces whatever the coordinate fields held.
  const fromElsewhere = (next: (d: VenueDraft) => VenueDraft) => {
    onCoordinateProblem({ lat: false, lng: false });
    change(next);
  };

  const text = (member: DraftTextMember, key: string) => (
    <Input label={t(`venue.field.${key}`)} placeholder={t(`venue.field.${key}Placeholder`)} value={draft[member] ?? ''} onChange={(e) => change((d) => applyText(d, member, e.target.value))} />
  );

  const link = draft.lat !== null && draft.lng !== null ? mapSearchUrl(env.mapLinkHost, draft.lat, draft.lng) : null;

  return (
    <div className="mx-auto flex w-full max-w-[760px] flex-col gap-5 px-6 pb-10 pt-6">
      <div>
        <h2 className="text-xl font-semibold text-ink">{t('venue.heading')}</h2>
        <p className="mt-1 text-sm text-ink-secondary">{t('venue.subtitle')}</p>
      </div>

      {link && (
        <button
          type="button"
          onClick={() => void openInSystemBrowser(link).catch(() => toast.show({ type: 'error', text1: t('venue.openInMapsFailed') }))}
          className="flex w-full items-center gap-3 rounded-2xl bg-surface-secondary px-4 py-3 text-left focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <EventIcon name="map-pin" size={20} className="shrink-0 text-primary" />
          <span className="flex min-w-0 flex-1 flex-col">
            <span className="truncate text-base font-medium text-ink" data-testid="venue-card-title">
              {draft.name?.trim() || draft.formatted_address?.trim() || `${draft.lat}, ${draft.lng}`}
            </span>
            <span className="text-sm text-primary">{t('venue.openInMaps')}</span>
          </span>
          <EventIcon name="external-link" size={18} className="shrink-0 text-ink-tertiary" />
        </button>
      )}

      <FormSection title={t('venue.section.search')}>
        <PlaceSearch
          location={location.point}
          onPick={(s) => {
            fromElsewhere((d) => applySuggestion(d, s));
            toast.show({ type: 'success', text1: t('venue.toast.picked') });
          }}
        />
      </FormSection>

      <FormSection title={t('venue.section.manual')}>
        {text('name', 'name')}
        <Input label={t('venue.field.address')} placeholder={t('venue.field.addressPlaceholder')} value={draft.formatted_address ?? ''} onChange={(e) => change((d) => applyAddress(d, e.target.value))} />
        <div className="grid grid-cols-2 gap-3">
          {text('city', 'city')}
          {text('region', 'region')}
        </div>
        <div className="grid grid-cols-2 gap-3">
          {text('country', 'country')}
          {text('postal_code', 'postalCode')}
        </div>
        <VenueMap lat={draft.lat} lng={draft.lng} onLocationChange={(lat, lng) => fromElsewhere((d) => applyMapPoint(d, lat, lng))} />
        <div className="grid grid-cols-2 gap-3">
          <CoordinateInput axis="lat" label={t('venue.field.lat')} value={draft.lat} onChange={typed('lat')} />
          <CoordinateInput axis="lng" label={t('venue.field.lng')} value={draft.lng} onChange={typed('lng')} />
        </div>
        <Input
          label={t('venue.field.meetingPoint')}
          placeholder={t('venue.field.meetingPointPlaceholder')}
          multiline
          numberOfLines={3}
          value={draft.meeting_point_note ?? ''}
          onChange={(e) => change((d) => applyText(d, 'meeting_point_note', e.target.value))}
        />
      </FormSection>

      <button
        type="button"
        onClick={onClear}
        disabled={busy}
        className="flex h-12 items-center justify-center gap-2 rounded-2xl border border-danger px-4 text-base font-semibold text-danger disabled:opacity-50 focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-danger"
      >
        <EventIcon name="x" size={18} />
        {t('venue.clearAction')}
      </button>
    </div>
  );
}
