import { useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from './Icon';
import { ModalShell } from './ModalShell';
import { filterOptions, groupRows, toggleSelection, type PickerId, type PickerOption } from './pickerRows';
import { SearchInput } from './SearchInput';

interface CommonProps {
  visible: boolean;
  title: string;
  options: readonly PickerOption[];
  onClose: () => void;
  searchable?: boolean;
  searchPlaceholder?: string;
  emptyText?: string;
}

export interface SinglePickerProps extends CommonProps {
  mode?: 'single';
  value: PickerId | null;
  onChange: (id: PickerId | null) => void;
  allowClear?: boolean;
  clearLabel?: string;
}

export interface MultiPickerProps extends CommonProps {
  mode: 'multi';
  value: readonly PickerId[];
  onChange: (ids: PickerId[]) => void;
  maxSelected?: number;
}

export type BottomSheetPickerProps = SinglePickerProps | MultiPickerProps;

/** What a keyboard or pointer can choose: the clear row (id null) or an enabled option. */
type Choice = { clear: true } | { clear: false; option: PickerOption };

/**
 * A modal list that slides up from the bottom: single choice (closes on choosing) or several
 * (kept in a working copy until Done). Arrow keys move through the options, Enter chooses,
 * Escape closes.
 */
export function BottomSheetPicker(props: BottomSheetPickerProps) {
  // Mounted only while visible, so each opening starts from the screen's value and an empty search.
  if (!props.visible) return null;
  return <Sheet {...props} />;
}

function Sheet(props: BottomSheetPickerProps) {
  const { title, options, onClose, searchable, searchPlaceholder, emptyText } = props;
  const { t } = useTranslation();
  const multi = props.mode === 'multi';
  const listId = useId();
  const titleId = useId();
  const search = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const [query, setQuery] = useState('');
  // The working copy of a multiple choice; nothing reaches the screen until Done.
  const [working, setWorking] = useState<PickerId[]>(() => (props.mode === 'multi' ? [...props.value] : []));
  const [activeRaw, setActive] = useState(-1);

  const listed = useMemo(() => filterOptions(options, searchable ? query : ''), [options, query, searchable]);
  const rows = useMemo(() => groupRows(listed), [listed]);
  const allowClear = !multi && Boolean((props as SinglePickerProps).allowClear);
  const choices = useMemo<Choice[]>(() => {
    const list: Choice[] = allowClear ? [{ clear: true }] : [];
    for (const option of listed) if (!option.disabled) list.push({ clear: false, option });
    return list;
  }, [listed, allowClear]);
  const active = Math.min(activeRaw, choices.length - 1);

  const isSelected = (id: PickerId) =>
    multi ? working.includes(id) : (props as SinglePickerProps).value === id;

  const choose = (choice: Choice) => {
    if (multi) {
      if (choice.clear) return;
      setWorking((w) => toggleSelection(w, choice.option.id, (props as MultiPickerProps).maxSelected));
      return;
    }
    const single = props as SinglePickerProps;
    single.onChange(choice.clear ? null : choice.option.id);
    onClose();
  };

  const done = () => {
    (props as MultiPickerProps).onChange([...working]);
    onClose();
  };

  // DOM ids come from the option's place in the list: a raw id may hold spaces (no valid id
  // then) or equal another id once turned into text (1 and "1").
  const places = useMemo(() => new Map(options.map((option, index) => [option, index])), [options]);
  const rowDomId = (option: PickerOption) => `${listId}-option-${places.get(option) ?? -1}`;
  const optionDomId = (choice: Choice) => (choice.clear ? `${listId}-clear` : rowDomId(choice.option));
  const activeChoice = active >= 0 ? choices[active] : undefined;

  const onListKeys = (event: KeyboardEvent<HTMLElement>) => {
    const last = choices.length - 1;
    if (last < 0) return;
    let next: number | null = null;
    if (event.key === 'ArrowDown') next = active < last ? active + 1 : last;
    else if (event.key === 'ArrowUp') next = active > 0 ? active - 1 : 0;
    else if (event.key === 'Home') next = 0;
    else if (event.key === 'End') next = last;
    else if (event.key === 'Enter' && activeChoice) {
      event.preventDefault();
      choose(activeChoice);
      return;
    }
    if (next === null) return;
    event.preventDefault();
    setActive(next);
    document.getElementById(optionDomId(choices[next]!))?.scrollIntoView?.({ block: 'nearest' });
  };

  const checkMark = <Icon name="check" size={20} className="shrink-0 text-primary" />;
  const clearRow = allowClear ? choices[0] : undefined;
  const singleValue = multi ? undefined : (props as SinglePickerProps).value;

  return (
    <ModalShell
      onClose={onClose}
      labelledBy={titleId}
      initialFocus={searchable ? search : list}
      className="flex max-w-[640px] flex-col pb-4"
      style={{ maxHeight: '85vh', minHeight: 240 }}
    >
      <div className="flex items-center gap-2 px-4 py-3">
        <button type="button" onClick={onClose} className="w-14 shrink-0 rounded text-left text-sm text-primary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
          {t(multi ? 'common.cancel' : 'common.close')}
        </button>
        <h2 id={titleId} className="min-w-0 flex-1 truncate text-center text-base font-semibold text-ink">
          {title}
        </h2>
        {multi ? (
          <button type="button" onClick={done} className="w-14 shrink-0 rounded text-right text-sm font-semibold text-primary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
            {t('common.done')}
          </button>
        ) : (
          <span className="w-14 shrink-0" />
        )}
      </div>
      {searchable && (
        <div className="px-4 pb-2">
          <SearchInput
            ref={search}
            value={query}
            onChangeText={(text) => {
              setQuery(text);
              setActive(-1);
            }}
            placeholder={searchPlaceholder ?? t('common.searchPlaceholder')}
            onKeyDown={onListKeys}
            aria-controls={listId}
            aria-activedescendant={activeChoice ? optionDomId(activeChoice) : undefined}
          />
        </div>
      )}
      <div
        ref={list}
        id={listId}
        role="listbox"
        aria-labelledby={titleId}
        aria-multiselectable={multi || undefined}
        aria-activedescendant={activeChoice ? optionDomId(activeChoice) : undefined}
        tabIndex={0}
        onKeyDown={onListKeys}
        className="min-h-0 flex-1 overflow-y-auto px-2 focus:outline-none"
      >
        {clearRow && (
          <Row
            id={optionDomId(clearRow)}
            label={(props as SinglePickerProps).clearLabel ?? t('common.notSelected')}
            selected={singleValue === null}
            active={active === 0}
            onPress={() => choose(clearRow)}
            check={checkMark}
          />
        )}
        {rows.map((row) =>
          row.kind === 'caption' ? (
            <div key={row.key} role="presentation" className="px-3 pb-1 pt-3 text-xs font-medium uppercase tracking-wider text-ink-tertiary">
              {row.group}
            </div>
          ) : (
            <Row
              key={rowDomId(row.option)}
              id={rowDomId(row.option)}
              label={row.option.label}
              hint={row.option.hint}
              disabled={row.option.disabled}
              selected={isSelected(row.option.id)}
              active={activeChoice !== undefined && !activeChoice.clear && activeChoice.option.id === row.option.id}
              onPress={() => {
                if (!row.option.disabled) choose({ clear: false, option: row.option });
              }}
              check={checkMark}
            />
          ),
        )}
        {listed.length === 0 && <p className="px-3 py-8 text-center text-sm text-ink-secondary">{emptyText ?? t('common.nothingFound')}</p>}
      </div>
    </ModalShell>
  );
}

function Row(props: {
  id: string;
  label: string;
  hint?: string | null;
  disabled?: boolean;
  selected: boolean;
  active: boolean;
  onPress: () => void;
  check: JSX.Element;
}) {
  return (
    <div
      id={props.id}
      role="option"
      aria-selected={props.selected}
      aria-disabled={props.disabled || undefined}
      onClick={props.onPress}
      className={`flex cursor-pointer items-center gap-3 rounded-xl px-3 py-3 ${props.disabled ? 'cursor-default opacity-50' : 'hover:bg-surface-secondary'} ${
        props.active ? 'bg-surface-secondary outline outline-2 -outline-offset-2 outline-primary' : ''
      }`}
    >
      <span className="min-w-0 flex-1">
        <span className="block truncate text-base text-ink">{props.label}</span>
        {props.hint && <span className="block truncate text-sm text-ink-secondary">{props.hint}</span>}
      </span>
      {props.selected && props.check}
    </div>
  );
}
