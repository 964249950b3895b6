import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { SearchInput, SkeletonRow } from '../../core/components';
import { env } from '../../core/env';
import { useDebouncedSearch } from '../../core/hooks';
import { EventIcon } from '../components/EventIcon';
import { MIN_QUERY_LENGTH, PlaceSearchError, type GeoPoint } from './places.api';
import type { PlaceSuggestion } from './placeSuggestion';
import { venueQueries } from './venue.queries';

export const PLACE_SEARCH_DEBOUNCE_MS = 350;

export interface PlaceSearchProps {
  location: GeoPoint | null;
  onPick: (suggestion: PlaceSuggestion) => void;
}

function failureKey(error: unknown): string {
  if (error instanceof PlaceSearchError && error.message === 'network') return 'venue.search.offline';
  return 'venue.search.failed';
}

/** The search field and its results; picking one hands it up and empties the field. */
export function PlaceSearch({ location, onPick }: PlaceSearchProps) {
  const { t, i18n } = useTranslation();
  const [text, setText] = useState('');
  const applied = useDebouncedSearch(text, PLACE_SEARCH_DEBOUNCE_MS);
  const search = useQuery(venueQueries.search(applied, i18n.language, location));
  const long = applied.length >= MIN_QUERY_LENGTH;

  if (!env.placeSearchUrl) {
    return <p className="rounded-2xl bg-surface-secondary px-4 py-3 text-sm text-ink-secondary">{t('venue.search.unavailable')}</p>;
  }

  let results: React.ReactNode = null;
  if (long && search.isFetching && !search.data) {
    results = (
      <div role="status" aria-label={t('common.loading')} aria-busy="true">
        <SkeletonRow height={48} />
        <SkeletonRow height={48} />
      </div>
    );
  } else if (long && search.isError) {
    results = (
      <div role="alert" className="flex items-center gap-3 rounded-2xl bg-danger-tint px-4 py-3 text-sm text-ink">
        <EventIcon name="alert-triangle" size={18} className="shrink-0 text-danger" />
        <span className="min-w-0 flex-1">{t(failureKey(search.error))}</span>
        <button type="button" onClick={() => void search.refetch()} className="shrink-0 text-sm font-semibold text-primary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
          {t('common.retry')}
        </button>
      </div>
    );
  } else if (long && search.data) {
    const { suggestions, withoutPoint } = search.data;
    results = (
      <>
        {suggestions.length === 0 && <p className="px-1 py-2 text-sm text-ink-secondary">{t('venue.noResults')}</p>}
        {suggestions.length > 0 && (
          <ul aria-label={t('venue.section.search')} className="flex flex-col divide-y divide-line overflow-hidden rounded-2xl bg-surface-secondary">
            {suggestions.map((s) => (
              <li key={`${s.id}:${s.lat}:${s.lng}`}>
                <button
                  type="button"
                  onClick={() => {
                    onPick(s);
                    setText('');
                  }}
                  className="flex w-full items-center gap-3 px-4 py-3 text-left hover:bg-line/40 focus-visible:outline focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-primary"
                >
                  <span className="flex min-w-0 flex-1 flex-col">
                    <span className="truncate text-base text-ink">{s.mainText}</span>
                    {s.secondaryText && <span className="truncate text-sm text-ink-secondary">{s.secondaryText}</span>}
                  </span>
                  <EventIcon name="chevron-right" size={18} className="shrink-0 text-ink-tertiary" />
                </button>
              </li>
            ))}
          </ul>
        )}
        {withoutPoint > 0 && <p className="px-1 text-xs text-ink-secondary">{t('venue.search.withoutPoint', { count: withoutPoint })}</p>}
      </>
    );
  } else if (text.trim().length > 0 && text.trim().length < MIN_QUERY_LENGTH) {
    results = <p className="px-1 text-xs text-ink-secondary">{t('venue.search.tooShort')}</p>;
  }

  return (
    <div className="flex flex-col gap-2">
      <SearchInput value={text} onChangeText={setText} placeholder={t('venue.searchPlaceholder')} />
      {results}
    </div>
  );
}
