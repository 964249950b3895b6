import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import '../i18n';
import { BottomSheetPicker } from './BottomSheetPicker';
import { filterOptions, groupRows, toggleSelection, type PickerId, type PickerOption } from './pickerRows';

const opt = (id: string, group?: string, extra: Partial<PickerOption> = {}): PickerOption => ({ id, label: id, group, ...extra });

describe('picker rows', () => {
  it.each<[string, PickerOption[], string[]]>([
    ['groups A, A, none, A give two captions A', [opt('1', 'A'), opt('2', 'A'), opt('3'), opt('4', 'A')], ['[A]', '1', '2', '3', '[A]', '4']],
    ['a new group starts a caption', [opt('1', 'A'), opt('2', 'B'), opt('3', 'B')], ['[A]', '1', '[B]', '2', '3']],
    ['no groups, no captions', [opt('1'), opt('2')], ['1', '2']],
    ['an empty group name is no group', [opt('1', ''), opt('2', 'A')], ['1', '[A]', '2']],
  ])('%s', (_case, options, expected) => {
    expect(groupRows(options).map((r) => (r.kind === 'caption' ? `[${r.group}]` : String(r.option.id)))).toEqual(expected);
  });

  const cities = [
    { id: 1, label: 'Beograd', hint: 'Srbija' },
    { id: 2, label: 'Novi Sad', hint: 'Vojvodina' },
    { id: 3, label: 'Москва' },
  ];
  it.each<[string, string, number[]]>([
    ['a blank query lists every option', '   ', [1, 2, 3]],
    ['case-insensitive on the label, trimmed', '  NOVI ', [2]],
    ['matches the hint too', 'srb', [1]],
    ['Cyrillic lower-casing', 'МОСК', [3]],
    ['nothing matches', 'zzz', []],
  ])('search: %s', (_case, query, ids) => {
    expect(filterOptions(cities, query).map((o) => o.id)).toEqual(ids);
  });

  it.each<[string, PickerId[], PickerId, number | undefined, PickerId[]]>([
    ['adds at the end', ['a'], 'b', undefined, ['a', 'b']],
    ['removes a chosen one', ['a', 'b'], 'a', undefined, ['b']],
    ['ignores a fourth choice at the limit of 3', ['a', 'b', 'c'], 'd', 3, ['a', 'b', 'c']],
    ['still removes at the limit', ['a', 'b', 'c'], 'b', 3, ['a', 'c']],
  ])('selection: %s', (_case, selection, id, max, expected) => {
    expect(toggleSelection(selection, id, max)).toEqual(expected);
  });
});

const OPTIONS: PickerOption[] = [
  { id: 'eur', label: 'Euro', hint: 'EUR', group: 'Popular' },
  { id: 'usd', label: 'Dollar', hint: 'USD', group: 'Popular' },
  { id: 'rsd', label: 'Dinar', hint: 'RSD', disabled: true },
  { id: 'pln', label: 'Złoty', hint: 'PLN' },
];

function SinglePicker({ onChange, allowClear = false }: { onChange: (id: PickerId | null) => void; allowClear?: boolean }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        open
      </button>
      <BottomSheetPicker visible={open} title="Currency" options={OPTIONS} value="usd" onChange={onChange} onClose={() => setOpen(false)} searchable allowClear={allowClear} />
    </>
  );
}

describe('BottomSheetPicker, single', () => {
  it('renders nothing while hidden', () => {
    render(<BottomSheetPicker visible={false} title="T" options={OPTIONS} value={null} onChange={() => {}} onClose={() => {}} />);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('choosing reports the id and closes; focus returns to the opener', async () => {
    const onChange = vi.fn();
    const user = userEvent.setup();
    render(<SinglePicker onChange={onChange} />);
    await user.click(screen.getByRole('button', { name: 'open' }));
    const dialog = screen.getByRole('dialog', { name: 'Currency' });
    expect(within(dialog).getByText('Popular')).toBeInTheDocument();
    expect(within(dialog).getByRole('option', { name: /Dollar/ })).toHaveAttribute('aria-selected', 'true');
    await user.click(within(dialog).getByRole('option', { name: /Euro/ }));
    expect(onChange).toHaveBeenCalledWith('eur');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('button', { name: 'open' })).toHaveFocus();
  });

  it('a disabled option ignores presses', async () => {
    const onChange = vi.fn();
    const user = userEvent.setup();
    render(<SinglePicker onChange={onChange} />);
    await user.click(screen.getByRole('button', { name: 'open' }));
    await user.click(screen.getByRole('option', { name: /Dinar/ }));
    expect(onChange).not.toHaveBeenCalled();
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });

  it('the keyboard: search, arrows skip disabled options, Enter chooses', async () => {
    const onChange = vi.fn();
    const user = userEvent.setup();
    render(<SinglePicker onChange={onChange} />);
    await user.click(screen.getByRole('button', { name: 'open' }));
    const search = screen.getByRole('combobox');
    expect(search).toHaveFocus();
    await user.keyboard('{ArrowDown}{ArrowDown}{ArrowDown}');
    expect(search).toHaveAttribute('aria-activedescendant', screen.getByRole('option', { name: /Złoty/ }).id);
    await user.keyboard('{ArrowUp}{Enter}');
    expect(onChange).toHaveBeenCalledWith('usd');
  });

  it('the search narrows the list and shows the empty text', async () => {
    const user = userEvent.setup();
    render(<SinglePicker onChange={() => {}} />);
    await user.click(screen.getByRole('button', { name: 'open' }));
    await user.type(screen.getByRole('combobox'), 'usd');
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(['DollarUSD']);
    await user.type(screen.getByRole('combobox'), 'x');
    expect(screen.getByText('Nothing found')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Clear' }));
    expect(screen.getAllByRole('option')).toHaveLength(4);
  });

  it('the clear row reports null', async () => {
    const onChange = vi.fn();
    const user = userEvent.setup();
    render(<SinglePicker onChange={onChange} allowClear />);
    await user.click(screen.getByRole('button', { name: 'open' }));
    await user.click(screen.getByRole('option', { name: 'Not selected' }));
    expect(onChange).toHaveBeenCalledWith(null);
  });

  it.each<[string, (user: ReturnType<typeof userEvent.setup>) => Promise<void>]>([
    ['Escape', (user) => user.keyboard('{Escape}')],
    ['the backdrop', (user) => user.click(screen.getByTestId('modal-backdrop'))],
    ['Close', (user) => user.click(screen.getByRole('button', { name: 'Close' }))],
  ])('%s closes without a choice', async (_case, close) => {
    const onChange = vi.fn();
    const user = userEvent.setup();
    render(<SinglePicker onChange={onChange} />);
    await user.click(screen.getByRole('button', { name: 'open' }));
    await close(user);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(onChange).not.toHaveBeenCalled();
  });
});

describe('BottomSheetPicker, multi', () => {
  const five = ['a', 'b', 'c', 'd', 'e'].map((id) => ({ id, label: id.toUpperCase() }));

  function setUp(value: PickerId[] = []) {
    const onChange = vi.fn();
    const onClose = vi.fn();
    render(<BottomSheetPicker mode="multi" visible title="Languages" options={five} value={value} onChange={onChange} onClose={onClose} maxSelected={3} />);
    return { onChange, onClose, user: userEvent.setup() };
  }

  it('keeps a fourth choice out at maxSelected 3; removing one frees a place; Done reports the order', async () => {
    const { onChange, onClose, user } = setUp(['a']);
    for (const name of ['B', 'C', 'D']) await user.click(screen.getByRole('option', { name }));
    expect(screen.getByRole('option', { name: 'D' })).toHaveAttribute('aria-selected', 'false');
    await user.click(screen.getByRole('option', { name: 'A' }));
    await user.click(screen.getByRole('option', { name: 'E' }));
    expect(onChange).not.toHaveBeenCalled();
    await user.click(screen.getByRole('button', { name: 'Done' }));
    expect(onChange).toHaveBeenCalledWith(['b', 'c', 'e']);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('Cancel leaves the screen’s value unchanged', async () => {
    const { onChange, onClose, user } = setUp(['a']);
    await user.click(screen.getByRole('option', { name: 'B' }));
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onChange).not.toHaveBeenCalled();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('Enter toggles the active option without closing', async () => {
    const { onChange, user } = setUp();
    expect(screen.getByRole('listbox')).toHaveFocus();
    await user.keyboard('{ArrowDown}{ArrowDown}{Enter}{End}{Enter}');
    await user.click(screen.getByRole('button', { name: 'Done' }));
    expect(onChange).toHaveBeenCalledWith(['b', 'e']);
  });
});

describe('BottomSheetPicker, option ids', () => {
  // Ids that collide once turned into text, or that are no valid DOM id as they are.
  it.each<[string, PickerOption[], PickerId, string, string]>([
    ['1 and "1" stay apart', [{ id: 1, label: 'Number one' }, { id: '1', label: 'Text one' }], '1', '{ArrowDown}{ArrowDown}', 'Text one'],
    ['1 and "1" stay apart, the other way round', [{ id: '1', label: 'Text one' }, { id: 1, label: 'Number one' }], 1, '{ArrowDown}{ArrowDown}', 'Number one'],
    ['an id with spaces', [{ id: 'new york', label: 'New York' }, { id: 'san jose', label: 'San Jose' }], 'new york', '{ArrowDown}{ArrowDown}', 'San Jose'],
  ])('%s', async (_case, options, value, keys, activeLabel) => {
    const user = userEvent.setup();
    render(<BottomSheetPicker visible title="Pick" options={options} value={value} onChange={() => {}} onClose={() => {}} />);
    const rows = screen.getAllByRole('option');
    const ids = rows.map((row) => row.id);
    expect(new Set(ids).size).toBe(rows.length);
    for (const id of ids) expect(id).toMatch(/^\S+$/);

    const chosen = options.find((o) => o.id === value)!;
    expect(rows.filter((row) => row.getAttribute('aria-selected') === 'true').map((row) => row.textContent)).toEqual([chosen.label]);

    await user.keyboard(keys);
    const listbox = screen.getByRole('listbox');
    const active = listbox.getAttribute('aria-activedescendant') ?? '';
    expect(active).toMatch(/^\S+$/);
    expect(document.getElementById(active)).toBe(screen.getByRole('option', { name: activeLabel }));
  });

  it('choosing between 1 and "1" reports the id with its type', async () => {
    const onChange = vi.fn();
    const user = userEvent.setup();
    const options = [{ id: 1, label: 'Number one' }, { id: '1', label: 'Text one' }];
    render(<BottomSheetPicker visible title="Pick" options={options} value={null} onChange={onChange} onClose={() => {}} />);
    await user.keyboard('{ArrowDown}{ArrowDown}{Enter}');
    expect(onChange).toHaveBeenCalledWith('1');
  });
});
